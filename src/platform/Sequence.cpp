/*
 * Runs coroutine sequences and delayed calls on the host's frames. Start takes over a coroutine's
 * frame, files it as a task in tasks_ and runs it to its first wait; BeginWait parks that wait in
 * pending_ under a rising key, and RunPass or RunEndOfFrame later takes it out and resumes it.
 * After a run, AfterRun frees a task that has finished or was stopped. A task's waitKey links it
 * to its parked entry, and its running flag decides who may destroy the frame. No lock guards this
 * state, so the calls belong on one thread.
 */
#include "platform/Sequence.h"

#include <string>
#include <vector>

#include "platform/Log.h"

namespace lumika {

namespace detail {

// One started sequence with everything it co_awaits. Shared so that a sequence that
// stops its own runner keeps its frame until it has suspended.
struct SequenceTask {
    Scheduler* scheduler = nullptr;
    uint64_t id = 0;
    uint64_t runner = 0;
    Sequence::Handle root;
    // Key of this task's entry in pending_. Keys are handed out from 1, which leaves 0 free.
    uint64_t waitKey = 0;  // 0: not waiting
    // Set while the coroutine or its condition is executing; StopRunner then leaves the frame
    // alone.
    bool running = false;
    bool stopped = false;
};

}  // namespace detail

namespace {

using detail::SequenceTask;
using detail::WaitKind;

// Six frames of 1/60 s add up to a hair under 0.1 s.
constexpr double kTimeEpsilon = 1e-9;

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void DestroyRoot(SequenceTask& task) {
    if (task.root) {
        // The handle is cleared before the frame is destroyed, so destructors that lead back here
        // find nothing to destroy twice.
        std::exchange(task.root, {}).destroy();
    }
}

}  // namespace

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle done) const noexcept {
    promise_type& promise = done.promise();
    // False for a root, and for an inner sequence that finished inside its parent's await_suspend;
    // control then returns to whoever called resume().
    if (promise.parentWaiting_) {
        return promise.parent_;
    }
    return std::noop_coroutine();
}

bool Sequence::Awaiter::await_suspend(Handle outer) {
    promise_type& inner = inner_.promise();
    inner.task_ = outer.promise().task_;
    inner.parent_ = outer;
    // Returning true leaves the outer sequence suspended with the inner one unstarted, so control
    // falls back to Resume, whose AfterRun destroys the stopped task.
    if (inner.task_ != nullptr && inner.task_->stopped) {
        return true;
    }
    // Run the inner sequence here rather than by transfer, so a loop over inner sequences
    // that finish at once does not grow the stack.
    inner_.resume();
    if (inner_.done()) {
        return false;
    }
    // Set only once the inner sequence has really suspended; from then on its final suspend must
    // transfer to the parent itself.
    inner.parentWaiting_ = true;
    return true;
}

void Sequence::Awaiter::await_resume() const {
    if (inner_ && inner_.promise().exception_) {
        // Rethrowing in the caller passes an error up level by level; one that nobody catches ends
        // in the root's promise, where AfterRun logs it.
        std::rethrow_exception(inner_.promise().exception_);
    }
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) {
        handle_.destroy();
    }
}

bool SequenceWait::await_suspend(Sequence::Handle waiting) {
    SequenceTask* task = waiting.promise().task_;
    return task->scheduler->BeginWait(*task, waiting, *this);
}

SequenceWait WaitSeconds(double seconds) {
    return {WaitKind::Seconds, seconds, {}};
}
SequenceWait WaitEndOfFrame() {
    return {WaitKind::EndOfFrame, 0.0, {}};
}
SequenceWait WaitUntil(std::function<bool()> condition) {
    return {WaitKind::Until, 0.0, std::move(condition)};
}
SequenceWait NextFrame() {
    return {WaitKind::NextFrame, 0.0, {}};
}

Scheduler::~Scheduler() {
    // The books are emptied before frames are destroyed, because destructors in a frame may call
    // back into the scheduler.
    auto tasks = std::move(tasks_);
    pending_.clear();
    for (auto& [id, task] : tasks) {
        task->stopped = true;
        if (!task->running) {
            DestroyRoot(*task);
        }
    }
}

void Scheduler::BeginFrame(double time, uint64_t frame) {
    now_ = time;
    frame_ = frame;
    ++framesBegun_;
    phase_ = Phase::InFrame;
}

void Scheduler::RunPass() {
    // Entries added while the pass runs began in this frame and are not due until a later one.
    const uint64_t passEnd = lastKey_;
    uint64_t next = 0;
    for (;;) {
        // Look the entry up again each time: what ran last may have changed the map.
        auto it = pending_.lower_bound(next);
        if (it == pending_.end() || it->first > passEnd) {
            break;
        }
        // Moving past the key even when the entry stays means an entry is looked at once per pass
        // at most.
        next = it->first + 1;
        const Pending& entry = it->second;
        // A wait begun at count 5 is skipped in frame 5's pass and becomes eligible in frame 6,
        // even if its time is already up.
        if (entry.kind == WaitKind::EndOfFrame || entry.begun >= framesBegun_) {
            continue;
        }
        if ((entry.kind == WaitKind::Seconds || entry.kind == WaitKind::Call) &&
            now_ + kTimeEpsilon < entry.due) {
            continue;
        }

        // Taken out before it runs, so a call that stops its own runner cannot destroy the
        // function being executed.
        auto node = pending_.extract(it);
        Pending& wait = node.mapped();
        if (wait.kind == WaitKind::Call) {
            try {
                wait.call();
            } catch (const std::exception& e) {
                Log::Line(std::string("delayed call failed: ") + e.what());
            } catch (...) {
                Log::Line("delayed call failed: unknown exception");
            }
            continue;
        }

        auto found = tasks_.find(wait.task);
        // A condition that stops its own runner when BeginWait first tests it can still leave an
        // entry behind. Its task is gone by now, so the entry is dropped and its stale handle is
        // never used.
        if (found == tasks_.end()) {
            continue;
        }
        // This reference keeps the task alive after Drop or StopRunner removes it from tasks_;
        // Resume still writes to it afterwards.
        std::shared_ptr<SequenceTask> task = found->second;
        if (wait.kind == WaitKind::Until && !TestCondition(task, wait)) {
            if (!task->stopped) {
                // The node goes back under its old key, so the wait keeps its place in the order
                // and waitKey stays valid.
                pending_.insert(std::move(node));
            }
            continue;
        }
        task->waitKey = 0;
        Resume(task, wait.resume);
    }
}

void Scheduler::RunEndOfFrame() {
    // Set before anything resumes, so a sequence that loops on WaitEndOfFrame is booked for the
    // next frame's end and not resumed twice here.
    phase_ = Phase::EndOfFrame;
    const uint64_t passEnd = lastKey_;
    uint64_t next = 0;
    for (;;) {
        auto it = pending_.lower_bound(next);
        if (it == pending_.end() || it->first > passEnd) {
            break;
        }
        next = it->first + 1;
        if (it->second.kind != WaitKind::EndOfFrame || it->second.begun > framesBegun_) {
            continue;
        }
        const Pending wait = std::move(pending_.extract(it).mapped());
        auto found = tasks_.find(wait.task);
        if (found == tasks_.end()) {
            continue;
        }
        std::shared_ptr<SequenceTask> task = found->second;
        task->waitKey = 0;
        Resume(task, wait.resume);
    }
    phase_ = Phase::BetweenFrames;
}

void Scheduler::Start(uint64_t runner, Sequence sequence) {
    const Sequence::Handle root = sequence.Release();
    if (!root || root.done()) {
        if (root) {
            root.destroy();
        }
        return;
    }
    auto task = std::make_shared<SequenceTask>();
    task->scheduler = this;
    task->id = ++lastTaskId_;
    task->runner = runner;
    task->root = root;
    root.promise().task_ = task.get();
    // Filed before the first run, so a sequence that stops its runner straight away is found by
    // StopRunner.
    tasks_.emplace(task->id, task);
    Resume(task, root);
}

void Scheduler::AddCall(uint64_t runner, std::function<void()> call, double seconds) {
    Pending entry;
    entry.kind = WaitKind::Call;
    // Even a delay of zero waits for a later frame, since RunPass skips entries begun in the
    // current one.
    entry.begun = framesBegun_;
    entry.due = now_ + seconds;
    entry.call = std::move(call);
    entry.runner = runner;
    pending_.emplace(++lastKey_, std::move(entry));
}

void Scheduler::StopRunner(uint64_t runner) {
    std::vector<std::shared_ptr<SequenceTask>> stopped;
    for (auto it = tasks_.begin(); it != tasks_.end();) {
        if (it->second->runner == runner) {
            stopped.push_back(std::move(it->second));
            it = tasks_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Only calls are matched here; the waits of sequences are removed through waitKey below.
        if (it->second.kind == WaitKind::Call && it->second.runner == runner) {
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& task : stopped) {
        task->stopped = true;
        if (task->waitKey != 0) {
            pending_.erase(std::exchange(task->waitKey, 0));
        }
    }
    // Destroying a frame runs the sequence's destructors; the books are already straight.
    // One that is running is destroyed by whoever resumed it, once it suspends.
    for (const auto& task : stopped) {
        if (!task->running) {
            DestroyRoot(*task);
        }
    }
}

bool Scheduler::BeginWait(SequenceTask& task, std::coroutine_handle<> waiting, SequenceWait& wait) {
    if (task.stopped) {
        // Suspends without an entry, so nothing will resume it; control returns to Resume, which
        // has the frame destroyed.
        return true;
    }
    // An exception thrown by this first test surfaces at the co_await, where the sequence can
    // catch it. One thrown in a later pass is logged by TestCondition and ends the sequence.
    if (wait.kind_ == WaitKind::Until && wait.condition_()) {
        return false;
    }
    Pending entry;
    entry.kind = wait.kind_;
    entry.task = task.id;
    entry.runner = task.runner;
    entry.resume = waiting;
    entry.condition = std::move(wait.condition_);
    if (wait.kind_ == WaitKind::EndOfFrame) {
        // With 5 frames begun, a wait made during the frame gets 5 and resumes at its end; one
        // made in the end-of-frame run or between frames gets 6.
        entry.begun = phase_ == Phase::InFrame ? framesBegun_ : framesBegun_ + 1;
    } else {
        entry.begun = framesBegun_;
        entry.due = now_ + wait.seconds_;
    }
    task.waitKey = ++lastKey_;
    pending_.emplace(task.waitKey, std::move(entry));
    return true;
}

bool Scheduler::TestCondition(const std::shared_ptr<SequenceTask>& task, Pending& wait) {
    // Marked running so a condition that stops the runner does not free the frame it reads.
    task->running = true;
    bool holds = false;
    std::exception_ptr error;
    try {
        holds = wait.condition();
    } catch (...) {
        error = std::current_exception();
    }
    task->running = false;
    if (error) {
        Log::Line("sequence failed: " + Describe(error));
        // Drop also marks the task stopped, which tells RunPass not to put the entry back.
        Drop(task);
        return false;
    }
    // The condition stopped its own runner; StopRunner skipped the frame because it was marked
    // running, so it is destroyed here.
    if (task->stopped) {
        DestroyRoot(*task);
        return false;
    }
    return holds;
}

void Scheduler::Resume(const std::shared_ptr<SequenceTask>& task, std::coroutine_handle<> at) {
    task->running = true;
    // This may be an inner sequence rather than the root. The call returns once the whole chain
    // has suspended again or the root has finished.
    at.resume();
    task->running = false;
    AfterRun(task);
}

void Scheduler::AfterRun(const std::shared_ptr<SequenceTask>& task) {
    // StopRunner has already cleared the books, so only the frame is left. An exception that
    // escaped after the stop is not logged.
    if (task->stopped) {
        DestroyRoot(*task);
        return;
    }
    if (!task->root.done()) {
        return;
    }
    // Copied out first, because Drop destroys the promise that holds it.
    const std::exception_ptr error = task->root.promise().exception_;
    Drop(task);
    if (error) {
        Log::Line("sequence failed: " + Describe(error));
    }
}

void Scheduler::Drop(const std::shared_ptr<SequenceTask>& task) {
    tasks_.erase(task->id);
    task->stopped = true;
    if (task->waitKey != 0) {
        // Erasing does nothing when RunPass has already extracted the entry, as it has during a
        // condition test.
        pending_.erase(std::exchange(task->waitKey, 0));
    }
    DestroyRoot(*task);
}

}  // namespace lumika
