// Clocks, deferred calls and routines: pausing with a time scale of 0 must hold everything on game time
// and let real-time waits go on.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/InvokeScheduler.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

using namespace engine;

namespace {
// Drives a real engine by frames or seconds of game time and checks what its clocks, named
// deferred calls, coroutine routines and tweens have done by then. The fixture holds the engine
// and one object whose component keeps counters; most tests arm calls or routines on it, advance
// time, then read the counters or the engine's running counts. The expected numbers rest on 60
// frames and 50 fixed steps to a second.
class Timed : public Behaviour {
    BR_COMPONENT(Timed)
public:
    int ticks = 0;
    int fixed = 0;
    std::vector<double> beepTimes;
    int gameWaits = 0, realWaits = 0;
    Timed() {
        // Invoke and its relatives take a string, so a method can be called by name only after it
        // is registered here.
        RegisterInvokable("Beep", &Timed::Beep);
        RegisterInvokable("Tick", &Timed::Tick);
    }
    void Beep() { beepTimes.push_back(Time::time()); }
    void Tick() { ++ticks; }
    void FixedUpdate() override { ++fixed; }
    Routine GameWait() {
        co_await WaitSeconds(1.0);
        ++gameWaits;
    }
    Routine RealWait() {
        co_await WaitRealSeconds(1.0);
        ++realWaits;
    }
    // The routine keeps the pointer across its waits, so the vector must live until the routine
    // ends or is stopped.
    Routine Steps(std::vector<int>* out) {
        out->push_back(1);  // runs at once
        co_await NextFrame();
        out->push_back(2);
        co_await Child(out);
        out->push_back(4);
    }
    Routine Child(std::vector<int>* out) {
        co_await WaitSeconds(0.1);
        out->push_back(3);
    }
};

class SchedulingTest : public ::testing::Test {
protected:
    Engine engine;
    // Must stay declared after the engine: members are built in this order, and CreateObject needs
    // a living engine though it takes none as an argument.
    Timed& timed = CreateObject("timer").AddComponent<Timed>();
};
}  // namespace

TEST_F(SchedulingTest, TimeScaleZeroHoldsGameTimeAndLetsRealTimeRun) {
    engine.Step();
    timed.InvokeRepeating("Tick", 0.5f, 0.5f);
    timed.StartRoutine(timed.GameWait());
    timed.StartRoutine(timed.RealWait());
    // Taken after the first Step, so the fixed updates of that frame don't count against the
    // paused stretch.
    const int fixedBefore = timed.fixed;
    const double unscaledBefore = Time::unscaledTime();
    Time::SetTimeScale(0);
    engine.RunFrames(120);  // two real seconds
    EXPECT_EQ(timed.fixed, fixedBefore);
    EXPECT_EQ(timed.ticks, 0);
    EXPECT_EQ(timed.gameWaits, 0);
    EXPECT_EQ(timed.realWaits, 1);
    EXPECT_NEAR(Time::unscaledTime() - unscaledBefore, 2.0, 1e-6);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);

    Time::SetTimeScale(1);
    engine.RunFrames(60);
    // 60 frames make one second of game time, which holds 50 fixed steps of 0.02 s. The repeating
    // call comes due at 0.5 and 1.0, hence two ticks, and the one-second wait ends too, all
    // counted from before the pause.
    EXPECT_EQ(timed.fixed, fixedBefore + 50);
    EXPECT_EQ(timed.ticks, 2);
    EXPECT_EQ(timed.gameWaits, 1);
}

TEST_F(SchedulingTest, InvokeRunsByNameAndCanBeCancelled) {
    timed.Invoke("Beep", 1.0f);
    EXPECT_TRUE(timed.IsInvoking("Beep"));
    engine.RunGameSeconds(1.5);
    ASSERT_EQ(timed.beepTimes.size(), 1u);
    // A call due at 1.0 runs in a frame, so it can come up to one frame (1/60 s) late; the 1e-9
    // covers rounding.
    EXPECT_NEAR(timed.beepTimes[0], 1.0, 1.0 / 60 + 1e-9);
    EXPECT_FALSE(timed.IsInvoking("Beep"));

    timed.InvokeRepeating("Tick", 0.1f, 0.1f);
    // Stops half way between the calls due at 0.5 and 0.6, so rounding of the frame times can't
    // decide whether the fifth one has run.
    engine.RunGameSeconds(0.55);
    timed.CancelInvoke("Tick");
    const int ticks = timed.ticks;
    engine.RunGameSeconds(1.0);
    EXPECT_EQ(timed.ticks, ticks);
    EXPECT_GE(ticks, 5);
}

TEST_F(SchedulingTest, UnknownNameIsALoggedErrorAndNothingRuns) {
    LogCapture log;
    // Keeps the expected error out of the test output; the capture still gets it. The switch is
    // static, so it has to be turned back on for the tests that follow.
    Log::SetStderrEnabled(false);
    timed.Invoke("NoSuchMethod", 0.0f);
    Log::SetStderrEnabled(true);
    EXPECT_FALSE(timed.IsInvoking("NoSuchMethod"));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
}

TEST_F(SchedulingTest, DeferredCallsKeepRunningOnAnInactiveObjectButRoutinesStop) {
    timed.InvokeRepeating("Tick", 0.0f, 0.1f);
    timed.StartRoutine(timed.GameWait());
    timed.gameObject().SetActive(false);
    engine.RunGameSeconds(1.5);
    EXPECT_GT(timed.ticks, 10);
    EXPECT_EQ(timed.gameWaits, 0);
    // The routine is dropped, not suspended: none is left that could go on if the object became
    // active again.
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(SchedulingTest, RoutineRunsToItsFirstWaitAtOnceAndAwaitsChildren) {
    std::vector<int> out;
    timed.StartRoutine(timed.Steps(&out));
    EXPECT_EQ(out, (std::vector<int>{1}));
    // One frame ends the NextFrame wait: 2 is added and Child starts, then stops at its own 0.1 s
    // wait before adding 3.
    engine.Step();
    EXPECT_EQ(out, (std::vector<int>{1, 2}));
    // 0.2 s outlasts Child's wait, so it adds 3 and finishes, which lets Steps go on and add 4.
    engine.RunGameSeconds(0.2);
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(SchedulingTest, DestroyingTheOwnerEndsItsRoutinesAndCalls) {
    std::vector<int> out;
    timed.StartRoutine(timed.Steps(&out));
    timed.InvokeRepeating("Tick", 0.0f, 0.1f);
    // From here on the test reads only its own vector and the engine, as the component goes with
    // its object.
    Destroy(timed.gameObject());
    engine.RunFrames(30);
    EXPECT_EQ(out, (std::vector<int>{1}));
    EXPECT_EQ(engine.routines().runningCount(), 0u);
    EXPECT_EQ(engine.invokes().pendingCount(), 0u);
}

TEST_F(SchedulingTest, AbsurdFrameTimesAreCapped) {
    engine.Frame(5.0);  // a hitch: at most maximumDeltaTime of game time
    EXPECT_NEAR(Time::time(), Time::maximumDeltaTime(), 1e-6);
    // Negative and NaN frame times must add nothing: the clock still shows the capped first frame.
    engine.Frame(-1.0);
    engine.Frame(std::numeric_limits<double>::quiet_NaN());
    EXPECT_NEAR(Time::time(), Time::maximumDeltaTime(), 1e-6);
}

TEST_F(SchedulingTest, LinearTweenEndsExactlyOnItsEndValue) {
    std::vector<float> values;
    Tween::Value(0.0f, 0.7f, 0.3f, [&](float v) { values.push_back(v); });
    engine.RunGameSeconds(1.0);
    ASSERT_GE(values.size(), 2u);
    EXPECT_EQ(values.back(), 0.7f);  // bit-exact, not approximately
    for (size_t i = 1; i < values.size(); ++i) EXPECT_GE(values[i], values[i - 1]);
}

TEST_F(SchedulingTest, UnscaledTweenRunsWhilePausedAndTransformTweensStopWithTheirObject) {
    // Starts outside the tween's range of 0 to 1, so a callback that never ran can't pass for a
    // value.
    float last = -1;
    Tween::Value(0.0f, 1.0f, 0.5f, [&](float v) { last = v; }).SetUnscaled();
    auto& box = CreateObject("box");
    Tween::Scale(box.transform(), Vector3(2, 2, 2), 1.0f);
    Time::SetTimeScale(0);
    engine.RunFrames(60);
    EXPECT_EQ(last, 1.0f);
    EXPECT_EQ(box.transform().localScale(), Vector3(1, 1, 1));  // scaled tween held
    Time::SetTimeScale(1);
    // Ten frames are a sixth of the one-second scale tween, so it is still under way when its
    // object is destroyed.
    engine.RunFrames(10);
    Destroy(box);
    engine.RunFrames(60);
    EXPECT_EQ(engine.tweens().runningCount(), 0u);
}

// A tween that moves one object and is owned by another (a panel fading in a button, say) stops with either of
// them, and never touches the moved object once it is gone.
TEST_F(SchedulingTest, OwnedTransformTweenStopsWithWhatItMovesAndWithItsOwner) {
    for (const bool destroyMoved : {true, false}) {
        SCOPED_TRACE(destroyMoved ? "moved object destroyed" : "owner destroyed");
        auto& owner = CreateObject("panel");
        auto& moved = CreateObject("button");
        const Tween tween = Tween::Move(moved.transform(), Vector3(10, 0, 0), 2.0f).SetOwner(owner);
        // 10 frames here and 30 below make about 0.67 s of a 2 s move, so a tween that has stopped
        // by then was ended by the destruction and did not simply finish.
        engine.RunFrames(10);
        EXPECT_GT(moved.transform().position().x, 0.0f);
        EXPECT_TRUE(Tween::IsTweening(owner));
        Destroy(destroyMoved ? moved : owner);
        engine.RunFrames(30);
        EXPECT_FALSE(tween.running());
        EXPECT_EQ(engine.tweens().runningCount(), 0u);
        // Removes the survivor too, so the second pass starts without objects of the first.
        Destroy(destroyMoved ? owner : moved);
        engine.RunFrames(1);
    }
}

TEST_F(SchedulingTest, RoutinesStartedOverAndOverAllocateNothingOnceWarm) {
    // A racer starting short manoeuvres again and again (waits, nested routines) in a long race.
    std::vector<int> steps;
    // Six rounds add 96 numbers in all, so the vector never grows while allocations are being
    // counted.
    steps.reserve(4096);
    auto round = [&] {
        for (int i = 0; i < 4; ++i) {
            timed.StartRoutine(timed.GameWait());
            timed.StartRoutine(timed.Steps(&steps));
        }
        // Longer than the one-second GameWait, so every routine of a round has ended and its
        // memory can be used again by the next.
        engine.RunGameSeconds(1.2);
    };
    round();  // warm: the frame pool and the routine records reach their working sizes
    testalloc::Scope allocations;
    for (int r = 0; r < 5; ++r) round();
    EXPECT_EQ(allocations.allocations(), 0u);
    // One warm round and five counted ones, with four of either routine in each: 6 * 4 = 24, and
    // every Steps adds four numbers.
    EXPECT_EQ(timed.gameWaits, 24);
    EXPECT_EQ(steps.size(), 24u * 4u);
}
