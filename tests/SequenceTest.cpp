/*
 * Drives coroutine sequences and delayed calls frame by frame on a fixed clock step, then compares
 * an exact log of what ran, in which frame and in which phase. Two runners share one scheduler, so
 * a test can stop or break the work of one and watch the other carry on. A frame goes through
 * update, pass and end of frame in that order, and work can also be started between frames. The
 * expected logs depend on that order and on the order in which the waits began.
 */
#include "platform/Sequence.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Effects.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace lumika {
namespace {

// Sets a flag when the sequence frame holding it is destroyed.
struct FrameGuard {
    // Shared with the test, which can still read the flag after the coroutine frame is gone.
    std::shared_ptr<bool> alive;
    ~FrameGuard() { *alive = false; }
};

// Drives the scheduler the way the engine does, at 60 frames a second, and notes what ran
// as "what@frame:phase".
class SequenceTest : public ::testing::Test {
protected:
    SequenceTest() { Log::SetRecorder(&recorder_); }
    // Detaches the log before the members are destroyed, since this body runs first and recorder_
    // would otherwise leave a dangling pointer behind.
    ~SequenceTest() override { Log::SetRecorder(nullptr); }

    // One frame; `update` runs where the components' updates run.
    void Frame(const std::function<void()>& update = {}) {
        // The clock moves first because BeginFrame takes the new time and frame count. The first
        // call therefore runs as frame 1, and work started before it is noted as frame 0.
        clock_.Advance(1.0 / 60.0);
        scheduler_.BeginFrame(clock_.Time(), clock_.FrameCount());
        phase_ = "update";
        if (update) {
            update();
        }
        phase_ = "pass";
        scheduler_.RunPass();
        phase_ = "end";
        scheduler_.RunEndOfFrame();
        // Anything a test starts after this point is labelled with the number of the frame just
        // ended, such as "@4:between".
        phase_ = "between";
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }

    std::string At(uint64_t frame, const std::string& phase) const {
        return "@" + std::to_string(frame) + ":" + phase;
    }
    void Note(const std::string& what) { log_.push_back(what + At(scheduler_.Frame(), phase_)); }

    // Matches a part of the text, so whatever else the logged line says does not matter.
    bool Logged(const std::string& part) const {
        for (const Effect& effect : recorder_.Recorded()) {
            if (effect.kind == "log" &&
                effect.fields.value("text", std::string()).find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // The name and the wait are taken by value: a coroutine keeps its own copies of such
    // parameters, while a reference to a caller's temporary would dangle once the sequence is
    // suspended.
    Sequence Waits(std::string name, SequenceWait wait) {
        Note(name + " begins");
        co_await wait;
        Note(name + " resumed");
    }
    // Waits before each note, so nothing is logged in the call that starts it; with 2 frames it
    // logs in the next two passes and then ends.
    Sequence EveryFrame(std::string name, int frames) {
        for (int i = 0; i < frames; ++i) {
            co_await NextFrame();
            Note(name);
        }
    }
    Sequence Guarded(std::shared_ptr<bool> alive, SequenceWait wait) {
        // The guard is a local of the coroutine, so the flag turns false both when the sequence
        // finishes and when it is destroyed while waiting. The note after the wait tells the two
        // apart.
        FrameGuard guard{std::move(alive)};
        co_await wait;
        Note("guarded resumed");
    }

    EffectRecorder recorder_;
    FrameClock clock_;
    Scheduler scheduler_;
    // Both runners are declared after scheduler_, which they are built on, so they are destroyed
    // before it.
    std::unique_ptr<SequenceRunner> runner_ = std::make_unique<SequenceRunner>(scheduler_);
    std::unique_ptr<SequenceRunner> other_ = std::make_unique<SequenceRunner>(scheduler_);
    std::string phase_ = "between";
    std::vector<std::string> log_;
};

TEST_F(SequenceTest, StartRunsTheSequenceAtOnceUpToItsFirstWait) {
    runner_->StartSequence(Waits("a", NextFrame()));
    EXPECT_EQ(log_, std::vector<std::string>{"a begins@0:between"});
    // The count covers suspended sequences too, and falls to 0 as soon as the body has run to its
    // end.
    EXPECT_EQ(scheduler_.LiveSequenceCount(), 1u);

    Frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"a begins@0:between", "a resumed@1:pass"}));
    EXPECT_EQ(scheduler_.LiveSequenceCount(), 0u);
}

// A condition that is true at the first test never suspends the sequence, so both notes carry
// frame 0 and no frame has to be driven.
TEST_F(SequenceTest, WaitThatAlreadyHoldsFinishesInsideStart) {
    runner_->StartSequence(Waits("a", WaitUntil([] { return true; })));
    EXPECT_EQ(log_, (std::vector<std::string>{"a begins@0:between", "a resumed@0:between"}));
    EXPECT_EQ(scheduler_.LiveSequenceCount(), 0u);
}

TEST_F(SequenceTest, ConditionIsTestedOnceInEachLaterFramesPass) {
    bool ready = false;
    auto condition = [&] {
        Note("test");
        return ready;
    };
    // The first test happens inside StartSequence, during the update of frame 1. The pass of that
    // same frame does not test again, which is why the log has one "test" for frame 1.
    Frame([&] { runner_->StartSequence(Waits("a", WaitUntil(condition))); });
    Frame();
    Frame([&] { ready = true; });
    // A frame after the condition held, to show that it is not tested any more.
    Frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"a begins@1:update", "test@1:update", "test@2:pass",
                                              "test@3:pass", "a resumed@3:pass"}));
}

// WaitSeconds and Invoke share one timing rule: the first later frame whose time reaches the
// frame time at which they began plus the delay.
TEST_F(SequenceTest, TimedWaitsResumeOnTheFirstLaterFrameThatReachesTheirTime) {
    enum class How { Wait, Invoke, NextFrame };
    struct Case {
        How how;
        double seconds;
        bool fromUpdate;
        // Counted from the frame that is current when the wait begins. At 60 frames a second 0.5 s
        // is 30 frames, while 0.51 s is 30.6 and so takes 31. Zero and negative delays still wait
        // for one later frame.
        uint64_t framesLater;
    };
    const std::vector<Case> cases = {
        {How::Wait, 0.0, true, 1},      {How::Wait, 0.0, false, 1},
        {How::Wait, -1.0, true, 1},     {How::Wait, 1.0 / 60.0, true, 1},
        {How::Wait, 0.1, true, 6},      {How::Wait, 0.1, false, 6},
        {How::Wait, 0.5, true, 30},     {How::Wait, 0.5, false, 30},
        {How::Wait, 0.51, true, 31},    {How::Invoke, 0.0, true, 1},
        {How::Invoke, 0.0, false, 1},   {How::Invoke, -1.0, false, 1},
        {How::Invoke, 0.1, false, 6},   {How::Invoke, 0.5, true, 30},
        {How::NextFrame, 0.0, true, 1}, {How::NextFrame, 0.0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "how " << static_cast<int>(c.how) << ", " << c.seconds
                                        << " s, from " << (c.fromUpdate ? "update" : "between"));
        // The clock runs on from case to case, so the same delay is tried from different start
        // times and the expected frame is worked out from startFrame.
        log_.clear();
        uint64_t startFrame = 0;
        auto begin = [&] {
            startFrame = scheduler_.Frame();
            switch (c.how) {
                case How::Wait:
                    runner_->StartSequence(Waits("w", WaitSeconds(c.seconds)));
                    break;
                case How::NextFrame:
                    runner_->StartSequence(Waits("w", NextFrame()));
                    break;
                case How::Invoke:
                    Note("w begins");
                    runner_->Invoke([&] { Note("w resumed"); }, c.seconds);
                    break;
            }
            // Only the "w begins" note may be there yet, even for a delay of zero or less.
            EXPECT_EQ(log_.size(), 1u) << "ran inside the call that began it";
        };
        if (c.fromUpdate) {
            Frame(begin);
        } else {
            begin();
        }
        // Two frames more than needed, so a second run of the same wait or call would show up as a
        // third entry.
        Frames(static_cast<int>(c.framesLater) + 2);
        ASSERT_EQ(log_.size(), 2u);
        EXPECT_EQ(log_[1], "w resumed" + At(startFrame + c.framesLater, "pass"));
    }
}

TEST_F(SequenceTest, EndOfFrameWaitResumesAtTheEndOfTheFrameItBeganIn) {
    // A lambda coroutine reads its captures from the lambda object, not from its own frame, so the
    // lambda has to be a named local that outlives each resumption.
    auto twice = [this]() -> Sequence {
        co_await WaitEndOfFrame();
        Note("first");
        co_await WaitEndOfFrame();  // began while the frame ends: the next frame's end
        Note("second");
        co_await NextFrame();
        co_await WaitEndOfFrame();  // began in a pass
        Note("third");
    };
    // Started in the update of frame 1, it reaches that frame's end. The second wait lands on the
    // end of frame 2, NextFrame resumes in the pass of frame 3, and the last wait still catches
    // the end of frame 3.
    Frame([&] { runner_->StartSequence(twice()); });
    Frames(3);
    EXPECT_EQ(log_, (std::vector<std::string>{"first@1:end", "second@2:end", "third@3:end"}));

    // Four frames have run by now, so the next end of frame is number 5.
    log_.clear();
    runner_->StartSequence(twice());  // between frames: the next frame's end
    Frames(1);
    EXPECT_EQ(log_, std::vector<std::string>{"first@5:end"});
}

TEST_F(SequenceTest, PassResumesInTheOrderTheWaitsBegan) {
    bool ready = false;
    auto spawner = [this]() -> Sequence {
        co_await NextFrame();
        Note("a");
        // Begun during the pass: not resumed in it.
        runner_->StartSequence(Waits("d", WaitSeconds(0)));
        runner_->Invoke([this] { Note("e"); }, 0);
    };
    // The four waits begin in the order spawner, call, b, c, across both runners. The pass follows
    // that one order and does not group the work by runner or by kind of wait.
    runner_->StartSequence(spawner());
    other_->Invoke([this] { Note("call"); }, 0);
    runner_->StartSequence(Waits("b", WaitSeconds(0)));
    other_->StartSequence(Waits("c", WaitUntil([&] { return ready; })));
    // Drops the "begins" notes of b and c, leaving what the passes log.
    log_.clear();

    // The condition becomes true before the pass, yet c still resumes last, in the place its wait
    // took.
    Frame([&] { ready = true; });
    Frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"a@1:pass", "d begins@1:pass", "call@1:pass",
                                              "b resumed@1:pass", "c resumed@1:pass",
                                              "d resumed@2:pass", "e@2:pass"}));
}

TEST_F(SequenceTest, LoopingSequencesTakeTurnsOncePerFrame) {
    runner_->StartSequence(EveryFrame("p", 2));
    other_->StartSequence(EveryFrame("q", 2));
    Frames(3);
    EXPECT_EQ(log_, (std::vector<std::string>{"p@1:pass", "q@1:pass", "p@2:pass", "q@2:pass"}));
    EXPECT_EQ(scheduler_.LiveSequenceCount(), 0u);
}

TEST_F(SequenceTest, AwaitedSequenceRunsAtOnceAndHandsBackWhenDone) {
    auto inner = [this](std::string name, int frames) -> Sequence {
        Note(name + " in");
        for (int i = 0; i < frames; ++i) {
            co_await NextFrame();
        }
        Note(name + " out");
    };
    auto outer = [this, inner]() -> Sequence {
        // With 0 frames the inner sequence never suspends, so the outer one goes straight on
        // within StartSequence.
        co_await inner("quick", 0);
        Note("after quick");
        co_await inner("slow", 2);
        Note("after slow");
    };
    runner_->StartSequence(outer());
    EXPECT_EQ(log_, (std::vector<std::string>{"quick in@0:between", "quick out@0:between",
                                              "after quick@0:between", "slow in@0:between"}));
    // The outer sequence and the one it awaits count as one.
    EXPECT_EQ(scheduler_.LiveSequenceCount(), 1u);

    log_.clear();
    Frames(3);
    // The slow sequence uses up the passes of frames 1 and 2. Its awaiter continues in the same
    // pass in which it ends, with no extra frame in between.
    EXPECT_EQ(log_, (std::vector<std::string>{"slow out@2:pass", "after slow@2:pass"}));
    EXPECT_EQ(scheduler_.LiveSequenceCount(), 0u);
}

TEST_F(SequenceTest, ManyAwaitedSequencesThatFinishAtOnceDoNotGrowTheStack) {
    int done = 0;
    auto step = [](int* counter) -> Sequence {
        ++*counter;
        co_return;
    };
    auto loop = [step](int* counter) -> Sequence {
        // Enough rounds that a few stack frames left behind by each await would overflow the
        // stack. No step suspends, so the whole loop runs inside StartSequence.
        for (int i = 0; i < 200000; ++i) {
            co_await step(counter);
        }
    };
    runner_->StartSequence(loop(&done));
    EXPECT_EQ(done, 200000);
    EXPECT_EQ(scheduler_.LiveSequenceCount(), 0u);
}

TEST_F(SequenceTest, ExceptionFromAnAwaitedSequenceReachesTheAwaiter) {
    auto thrower = []() -> Sequence {
        co_await NextFrame();
        throw std::runtime_error("inner failed");
    };
    auto outer = [this, thrower]() -> Sequence {
        try {
            co_await thrower();
        } catch (const std::runtime_error& e) {
            Note(e.what());
        }
        co_await NextFrame();
        Note("goes on");
    };
    runner_->StartSequence(outer());
    Frames(2);
    EXPECT_EQ(log_, (std::vector<std::string>{"inner failed@1:pass", "goes on@2:pass"}));
    // The awaiter caught the exception, so it must not be reported as an escaped one.
    EXPECT_FALSE(Logged("inner failed"));
}

TEST_F(SequenceTest, EscapingExceptionIsLoggedAndDropsOnlyThatSequence) {
    struct Case {
        const char* where;
        std::function<Sequence()> make;
    };
    const std::vector<Case> cases = {
        {"before the first wait",
         []() -> Sequence {
             throw std::runtime_error("boom");
             // Never reached, but it makes the lambda a coroutine. Without it the exception would
             // leave make() itself as an ordinary throw, before there was a sequence to start.
             co_return;
         }},
        {"after a wait",
         []() -> Sequence {
             co_await NextFrame();
             throw std::runtime_error("boom");
         }},
        {"in a condition tested at once",
         []() -> Sequence {
             co_await WaitUntil([]() -> bool { throw std::runtime_error("boom"); });
         }},
        {"in a condition tested in a pass",
         []() -> Sequence {
             int tests = 0;
             co_await WaitUntil([&tests]() -> bool {
                 // The first test runs inside StartSequence and returns false; the second, in the
                 // next pass, throws. The counter lives in the suspended coroutine, so the
                 // reference to it stays valid.
                 if (++tests > 1) {
                     throw std::runtime_error("boom");
                 }
                 return false;
             });
         }},
        {"in a nested sequence",
         []() -> Sequence {
             auto inner = []() -> Sequence {
                 // Makes the exception surface in the end-of-frame phase, outside the pass, and
                 // through an awaiter that does not catch it.
                 co_await WaitEndOfFrame();
                 throw std::runtime_error("boom");
             };
             co_await inner();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // The cases share one recorder and throw the same text, so it is drained to keep an
        // earlier "boom" from satisfying this case.
        recorder_.Drain();
        log_.clear();
        other_->StartSequence(EveryFrame("bystander", 2));
        EXPECT_NO_THROW(runner_->StartSequence(c.make()));
        EXPECT_NO_THROW(Frames(3));
        EXPECT_TRUE(Logged("boom"));
        EXPECT_EQ(scheduler_.LiveSequenceCount(), 0u);
        EXPECT_EQ(log_.size(), 2u) << "the bystander kept running";
    }
}

TEST_F(SequenceTest, EscapingExceptionFromADelayedCallIsLogged) {
    // Both calls are due in the same pass on the same runner, and the one that throws comes first,
    // so the second proves that the pass goes on.
    runner_->Invoke([] { throw std::runtime_error("call broke"); }, 0);
    runner_->Invoke([this] { Note("next call"); }, 0);
    EXPECT_NO_THROW(Frame());
    EXPECT_TRUE(Logged("call broke"));
    EXPECT_EQ(log_, std::vector<std::string>{"next call@1:pass"});
}

TEST_F(SequenceTest, DestroyedRunnerTakesItsWaitingSequencesAndCallsWithIt) {
    struct Case {
        const char* when;
        bool fromUpdate;
    };
    for (const Case& c : {Case{"between frames", false}, Case{"in an update", true}}) {
        SCOPED_TRACE(c.when);
        runner_ = std::make_unique<SequenceRunner>(scheduler_);
        log_.clear();
        std::vector<std::shared_ptr<bool>> alive;
        auto guarded = [&](SequenceWait wait) {
            alive.push_back(std::make_shared<bool>(true));
            runner_->StartSequence(Guarded(alive.back(), std::move(wait)));
        };
        // One sequence for each kind of wait, since a destroyed runner has to clear all of them.
        guarded(NextFrame());
        guarded(WaitSeconds(0.5));
        guarded(WaitUntil([] { return false; }));
        guarded(WaitEndOfFrame());
        auto nested = [this](std::shared_ptr<bool> flag) -> Sequence {
            // Here the guard sits in the inner sequence, so the flag turns false only if
            // destroying the outer one also destroys what it awaits.
            co_await Guarded(std::move(flag), WaitSeconds(1));
        };
        alive.push_back(std::make_shared<bool>(true));
        runner_->StartSequence(nested(alive.back()));
        runner_->Invoke([this] { Note("call"); }, 0);
        other_->StartSequence(Waits("other", NextFrame()));
        // Four guarded sequences, the nested pair counted as one, and the other runner's sequence
        // make 6. The delayed call is not counted.
        ASSERT_EQ(scheduler_.LiveSequenceCount(), 6u);

        const uint64_t startFrame = scheduler_.Frame();
        log_.clear();
        if (c.fromUpdate) {
            // The runner goes away in the update, just before the pass in which its NextFrame wait
            // and its call would have been due.
            Frame([&] { runner_.reset(); });
        } else {
            runner_.reset();
        }
        for (size_t i = 0; i < alive.size(); ++i) {
            EXPECT_FALSE(*alive[i]) << "sequence " << i << " was not destroyed";
        }
        // Goes past the longest wait, 1 s or 60 frames, so anything left behind would have had
        // time to run and be logged.
        Frames(61);
        EXPECT_EQ(log_, std::vector<std::string>{"other resumed" + At(startFrame + 1, "pass")});
        EXPECT_EQ(scheduler_.LiveSequenceCount(), 0u);
    }
}

TEST_F(SequenceTest, SequenceOrCallThatStopsItsOwnRunnerEndsTheRunnersOtherWork) {
    struct Case {
        const char* what;
        bool fromCall;
        bool destroy;
    };
    const std::vector<Case> cases = {
        {"sequence stops all", false, false},
        {"sequence destroys the runner", false, true},
        {"call stops all", true, false},
        {"call destroys the runner", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh runner for each case, because the one before may have been destroyed and left
        // runner_ null.
        runner_ = std::make_unique<SequenceRunner>(scheduler_);
        log_.clear();
        auto stop = [this, destroy = c.destroy] {
            if (destroy) {
                runner_.reset();
            } else {
                runner_->StopAll();
            }
        };
        auto alive = std::make_shared<bool>(true);
        auto stopper = [this, stop](std::shared_ptr<bool> flag) -> Sequence {
            FrameGuard guard{std::move(flag)};
            co_await NextFrame();
            // This stops the runner from inside one of its own sequences. The running coroutine
            // must survive until it suspends again, and is then destroyed without being resumed.
            stop();
            Note("runs on to its next wait");
            co_await NextFrame();
            Note("never");
        };
        if (c.fromCall) {
            // The stopping call is queued first, so it runs ahead of the runner's other work in
            // the pass. The guarded sequence stands in for the stopper here, to show that waiting
            // work is destroyed.
            runner_->Invoke(stop, 0);
            runner_->StartSequence(Guarded(alive, NextFrame()));
        } else {
            runner_->StartSequence(stopper(alive));
        }
        // Due later in the same pass: must not run once the runner is stopped.
        runner_->StartSequence(Waits("same runner", NextFrame()));
        runner_->Invoke([this] { Note("same runner call"); }, 0);
        other_->StartSequence(EveryFrame("other runner", 2));
        log_.clear();

        Frames(3);
        std::vector<std::string> expected;
        if (!c.fromCall) {
            // After three frames the current number minus 2 is the first of them, the pass in
            // which the stop happened. The stopper began its wait before the other runner's
            // sequence, so its note comes first.
            expected.push_back("runs on to its next wait" + At(scheduler_.Frame() - 2, "pass"));
        }
        expected.push_back("other runner" + At(scheduler_.Frame() - 2, "pass"));
        expected.push_back("other runner" + At(scheduler_.Frame() - 1, "pass"));
        EXPECT_EQ(log_, expected);
        EXPECT_FALSE(*alive);
        EXPECT_EQ(scheduler_.LiveSequenceCount(), 0u);

        // A destroyed runner has left runner_ null, so only StopAll can be followed by new work.
        // The two entries are the "begins" and "resumed" notes.
        if (!c.destroy) {
            log_.clear();
            runner_->StartSequence(Waits("restarted", NextFrame()));
            Frame();
            EXPECT_EQ(log_.size(), 2u) << "a stopped runner takes new work";
        }
    }
}

}  // namespace
}  // namespace lumika
