/*
 * Checks coroutines run by components: when they start, what resumes them and what stops them.
 * StartRoutine runs a body up to its first wait, and later frames resume it once that wait is
 * over. Host's routines write to its own log, so the order of entries shows when each part ran.
 * The fixture gives every test a fresh Host, and tests move time on with Step for frames or
 * Simulate for seconds. Delayed and repeating calls and the time scale are covered at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class Host : public Component {
  public:
    std::vector<std::string> log;

    Routine Seconds(float s) {
        log.push_back("begin");
        co_await WaitForSeconds(s);
        log.push_back("end");
    }
    Routine Realtime(float s) {
        co_await WaitForSecondsRealtime(s);
        log.push_back("real");
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            log.push_back("frame" + std::to_string(i));
            co_await NextFrame{};
        }
        log.push_back("done");
    }
    Routine Child() {
        log.push_back("child-begin");
        co_await NextFrame{};
        log.push_back("child-end");
    }
    Routine Parent() {
        log.push_back("parent-begin");
        // Awaiting a routine runs it inside this one: the child begins at once, and the parent
        // goes on only after the child's last line.
        co_await Child();
        log.push_back("parent-end");
    }
    // Takes a pointer because the body starts running before StartRoutine has returned the handle.
    // The handle is read only after the first wait, when the caller has stored it.
    Routine StopsItself(RoutineHandle* self) {
        log.push_back("a");
        co_await NextFrame{};
        // Stopping from inside does not cut the body off at this line; it runs on to the next wait
        // and is never resumed from there.
        self->Stop();
        co_await NextFrame{};
        log.push_back("never");
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame{};
        log.push_back("eof");
    }
    // The flag is passed by pointer so that each check reads its current value. It must stay alive
    // until the routine ends.
    Routine Until(const bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        log.push_back("until");
    }
    Routine While(const bool* flag) {
        co_await WaitWhile([flag] { return *flag; });
        log.push_back("while");
    }
};

// Starts a zero-second wait from its first Update and notes the frame it began and ended in.
class ZeroWaitInUpdate : public Component {
  public:
    int began = -1, ended = -1;

  protected:
    void Update() override {
        // Starts only one routine, because Wait sets began before StartRoutine returns and the
        // next Update then skips this.
        if (began < 0) StartRoutine(Wait());
    }

  private:
    Routine Wait() {
        began = Time::frameCount;
        co_await WaitForSeconds(0.f);
        ended = Time::frameCount;
    }
};

class Routines : public TestWorld {
  protected:
    Host* host = nullptr;
    void SetUp() override {
        TestWorld::SetUp();
        host = Make("host")->AddComponent<Host>();
    }
};

TEST_F(Routines, BodyRunsAtOnceThenResumesAfterTheWait) {
    auto h = host->StartRoutine(host->Seconds(0.5f));
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(h.status(), RoutineStatus::Waiting);
    // 0.45 s is short of the 0.5 s wait; the next 0.1 s brings the total to 0.55 s and ends it.
    Simulate(0.45f);
    EXPECT_EQ(host->log.size(), 1u);
    Simulate(0.1f);
    EXPECT_EQ(host->log.back(), "end");
    EXPECT_EQ(h.status(), RoutineStatus::Finished);
    EXPECT_FALSE(h.running());
}

TEST_F(Routines, ScaledWaitsFreezeAtTimeScaleZeroRealtimeWaitsGoOn) {
    host->StartRoutine(host->Seconds(0.2f));
    host->StartRoutine(host->Realtime(0.2f));
    Time::timeScale = 0.f;
    // One second passes in real time but none in scaled time, so the scaled wait still has its
    // full 0.2 s to go afterwards.
    Simulate(1.f);
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin", "real"}));
    Time::timeScale = 1.f;
    Simulate(0.25f);
    EXPECT_EQ(host->log.back(), "end");
}

TEST_F(Routines, NextFrameResumesOncePerFrame) {
    host->StartRoutine(host->Frames(3));
    // "frame0" is logged inside StartRoutine, before any frame. Three waits then take three
    // frames, and "done" comes in the third.
    EXPECT_EQ(host->log.size(), 1u);
    Step(1);
    EXPECT_EQ(host->log.size(), 2u);
    Step(2);
    EXPECT_EQ(host->log, (std::vector<std::string>{"frame0", "frame1", "frame2", "done"}));
}

TEST_F(Routines, AwaitingARoutineRunsItToItsEndFirst) {
    host->StartRoutine(host->Parent());
    // One frame is enough for both endings: the parent resumes in the same frame in which the
    // child finishes.
    Step(1);
    EXPECT_EQ(host->log,
              (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-end"}));
}

TEST_F(Routines, StopByHandleBeforeAndDuringTheWait) {
    auto h = host->StartRoutine(host->Seconds(0.1f));
    host->StopRoutine(h);
    Simulate(0.5f);
    // "begin" stays in the log because the body had already run to its wait when it was stopped.
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin"}));
    EXPECT_FALSE(h.running());

    host->log.clear();
    RoutineHandle self;
    self = host->StartRoutine(host->StopsItself(&self));
    Step(3);
    EXPECT_EQ(host->log, (std::vector<std::string>{"a"}));
    EXPECT_EQ(self.status(), RoutineStatus::Finished);  // freed: reads as no longer running
}

TEST_F(Routines, StoppedWithTheObjectButNotWithTheComponent) {
    auto* parent = Make("parent");
    // Host is placed under a parent so that the routine can be stopped by an ancestor while the
    // host's own active flag stays on.
    host->transform().SetParent(&parent->transform());
    auto kept = host->StartRoutine(host->Frames(10));
    host->SetEnabled(false);  // a disabled component keeps its routines
    Step(2);
    EXPECT_TRUE(kept.running());
    host->SetEnabled(true);
    parent->SetActive(false);  // deactivating an ancestor stops them
    EXPECT_FALSE(kept.running());
    size_t before = host->log.size();
    parent->SetActive(true);
    Step(3);
    // Reactivating does not bring the routine back; it would have to be started again.
    EXPECT_EQ(host->log.size(), before);
}

TEST_F(Routines, StartingOnAnInactiveObjectStartsNothingAndWarns) {
    // Must exist before the routine is started, so that it catches the warning.
    LogCapture capture;
    host->gameObject().SetActive(false);
    auto h = host->StartRoutine(host->Frames(1));
    EXPECT_FALSE(h.running());
    // Not even the first part of the body runs, or "frame0" would be here.
    EXPECT_TRUE(host->log.empty());
    EXPECT_TRUE(capture.Contains("inactive"));
}

TEST_F(Routines, EndOfFrameRunsInTheSameFrame) {
    host->StartRoutine(host->EndOfFrame());
    Step(1);
    EXPECT_EQ(host->log, (std::vector<std::string>{"eof"}));
}

TEST_F(Routines, ZeroSecondWaitStartedInUpdateResumesInTheNextFrame) {
    auto* z = Make("zero")->AddComponent<ZeroWaitInUpdate>();
    Step(1);
    ASSERT_GE(z->began, 0);
    EXPECT_EQ(z->ended, -1) << "resumed in the frame that started it";
    Step(1);
    // Even a wait of zero seconds gives up the rest of the current frame, so a loop of such waits
    // cannot spin within one frame.
    EXPECT_EQ(z->ended, z->began + 1);
}

TEST_F(Routines, PredicateWaitsEndOnTheRightTruthValue) {
    // WaitUntil waits while the flag is false, WaitWhile while it is true.
    bool until = false, whileFlag = true;
    host->StartRoutine(host->Until(&until));
    host->StartRoutine(host->While(&whileFlag));
    Step(3);
    EXPECT_TRUE(host->log.empty());
    until = true;
    Step(1);
    EXPECT_EQ(host->log, (std::vector<std::string>{"until"}));
    whileFlag = false;
    Step(1);
    EXPECT_EQ(host->log, (std::vector<std::string>{"until", "while"}));
    // A routine whose condition is met from the start does not wait for a change.
    host->log.clear();
    host->StartRoutine(host->Until(&until));
    host->StartRoutine(host->While(&whileFlag));
    Step(1);
    EXPECT_EQ(host->log, (std::vector<std::string>{"until", "while"}));
}

TEST_F(Routines, ScheduledCallsRepeatWhileInactiveAndEndWithTheComponent) {
    int calls = 0;
    host->InvokeRepeating([&] { ++calls; }, 0.f, 0.5f);
    Step(1);
    EXPECT_EQ(calls, 1);  // at once
    host->gameObject().SetActive(false);
    Simulate(1.05f);
    EXPECT_EQ(calls, 3);  // 0.5 and 1.0 while inactive
    int once = 0;
    // Scheduled while the object is inactive, and it still fires. One second is five times the
    // delay, so a count of 1 also shows that it does not repeat.
    host->Invoke([&] { ++once; }, 0.2f);
    Simulate(1.f);
    EXPECT_EQ(once, 1);
    Destroy(&host->gameObject());
    Step(1);
    // Read after the frame that carries out the destroy, so a call made during that frame is not
    // counted as a late one. A live repeat would add about four calls in the next 2 s.
    int after = calls;
    Simulate(2.f);
    EXPECT_EQ(calls, after);
}

TEST_F(Routines, TimeScaleZeroStopsFixedStepsAndScaledTime) {
    Time::timeScale = 0.f;
    Simulate(1.f);
    // Exact zeros rely on each test starting with its clocks at zero; only the unscaled clock
    // moves.
    EXPECT_FLOAT_EQ(Time::time, 0.f);
    EXPECT_FLOAT_EQ(Time::fixedTime, 0.f);
    EXPECT_NEAR(Time::unscaledTime, 1.f, 1e-3f);
}

}  // namespace
