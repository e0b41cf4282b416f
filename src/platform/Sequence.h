#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace lumika {

class Scheduler;

namespace detail {
struct SequenceTask;
enum class WaitKind { Seconds, NextFrame, Until, EndOfFrame, Call };
}  // namespace detail

// A timed sequence written as a coroutine:
//   Sequence Blink() { Show(); co_await WaitSeconds(0.5); Hide(); }
// It does nothing until a SequenceRunner starts it, or another sequence co_awaits it.
class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // Hands control back to the sequence that co_awaited this one, if it is waiting.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle done) const noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Sequence get_return_object() noexcept { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { exception_ = std::current_exception(); }

        detail::SequenceTask* task_ = nullptr;
        Handle parent_;
        bool parentWaiting_ = false;
        std::exception_ptr exception_;
    };

    // `co_await Inner()` runs Inner at once; the caller goes on when it finishes and
    // receives any exception it let escape.
    class Awaiter {
    public:
        explicit Awaiter(Handle inner) : inner_(inner) {}
        bool await_ready() const noexcept { return !inner_ || inner_.done(); }
        bool await_suspend(Handle outer);
        void await_resume() const;

    private:
        Handle inner_;
    };

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    Awaiter operator co_await() const noexcept { return Awaiter(handle_); }

private:
    friend class Scheduler;
    explicit Sequence(Handle handle) : handle_(handle) {}
    Handle Release() { return std::exchange(handle_, {}); }

    Handle handle_;
};

// What a sequence can co_await besides another sequence. Made by the functions below.
class SequenceWait {
public:
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Sequence::Handle waiting);
    void await_resume() const noexcept {}

private:
    friend class Scheduler;
    friend SequenceWait WaitSeconds(double seconds);
    friend SequenceWait WaitEndOfFrame();
    friend SequenceWait WaitUntil(std::function<bool()> condition);
    friend SequenceWait NextFrame();

    SequenceWait(detail::WaitKind kind, double seconds, std::function<bool()> condition)
        : kind_(kind), seconds_(seconds), condition_(std::move(condition)) {}

    detail::WaitKind kind_;
    double seconds_;
    std::function<bool()> condition_;
};

// Resumes in the scheduling pass of the first later frame whose time reaches now + seconds.
// Zero or less means the next frame.
[[nodiscard]] SequenceWait WaitSeconds(double seconds);
// Resumes at the end of the current frame, or of the next one when there is no current frame.
[[nodiscard]] SequenceWait WaitEndOfFrame();
// Goes on at once if the condition holds, else tests it in each later frame's pass.
[[nodiscard]] SequenceWait WaitUntil(std::function<bool()> condition);
// Resumes in the next frame's scheduling pass.
[[nodiscard]] SequenceWait NextFrame();

// One per engine; owns every running sequence and delayed call. It must outlive the
// runners made with it. Per frame the host calls BeginFrame, runs the component updates,
// then RunPass, and after drawing RunEndOfFrame.
class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    void BeginFrame(double time, uint64_t frame);
    // Resumes due sequences and runs due delayed calls, in the order they began waiting.
    void RunPass();
    void RunEndOfFrame();

    // The current frame's time, or the last frame's between frames.
    double Now() const { return now_; }
    uint64_t Frame() const { return frame_; }
    size_t LiveSequenceCount() const { return tasks_.size(); }

private:
    friend class SequenceRunner;
    friend class SequenceWait;

    enum class Phase { BetweenFrames, InFrame, EndOfFrame };

    struct Pending {
        detail::WaitKind kind;
        // Frames begun when the wait began; only later frames may resume it. For end of
        // frame waits: the frame (by that count) whose end resumes it.
        uint64_t begun = 0;
        double due = 0.0;
        std::function<bool()> condition;
        std::function<void()> call;
        uint64_t task = 0;
        uint64_t runner = 0;
        std::coroutine_handle<> resume;
    };

    uint64_t NewRunnerId() { return ++lastRunnerId_; }
    void Start(uint64_t runner, Sequence sequence);
    void AddCall(uint64_t runner, std::function<void()> call, double seconds);
    void StopRunner(uint64_t runner);

    // Returns false when the sequence goes on at once.
    bool BeginWait(detail::SequenceTask& task, std::coroutine_handle<> waiting, SequenceWait& wait);
    bool TestCondition(const std::shared_ptr<detail::SequenceTask>& task, Pending& wait);
    void Resume(const std::shared_ptr<detail::SequenceTask>& task, std::coroutine_handle<> at);
    void AfterRun(const std::shared_ptr<detail::SequenceTask>& task);
    void Drop(const std::shared_ptr<detail::SequenceTask>& task);

    double now_ = 0.0;
    uint64_t frame_ = 0;
    uint64_t framesBegun_ = 0;
    Phase phase_ = Phase::BetweenFrames;
    uint64_t lastKey_ = 0;
    uint64_t lastTaskId_ = 0;
    uint64_t lastRunnerId_ = 0;
    // Keyed by the order the waits began, which is the order they resume in.
    std::map<uint64_t, Pending> pending_;
    std::map<uint64_t, std::shared_ptr<detail::SequenceTask>> tasks_;
};

// One per component: the sequences and delayed calls it started die with it.
class SequenceRunner {
public:
    explicit SequenceRunner(Scheduler& scheduler)
        : scheduler_(scheduler), id_(scheduler.NewRunnerId()) {}
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;
    ~SequenceRunner() { StopAll(); }

    // Runs the sequence at once up to its first wait that does not already hold.
    void StartSequence(Sequence sequence) { scheduler_.Start(id_, std::move(sequence)); }
    // Calls `call` in the first later frame's pass whose time reaches now + seconds.
    void Invoke(std::function<void()> call, double seconds) {
        scheduler_.AddCall(id_, std::move(call), seconds);
    }
    // A sequence that stops its own runner runs on to its next wait and is destroyed there.
    void StopAll() { scheduler_.StopRunner(id_); }

private:
    Scheduler& scheduler_;
    uint64_t id_;
};

}  // namespace lumika
