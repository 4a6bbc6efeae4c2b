// Fingers, tilt and the window's text events as the game sees them, and a steady-state poll that allocates nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/input/WindowEvents.h"

using namespace engine;

namespace {

// The script calls only queue what a device would report; nothing reaches Input until Frames()
// runs the engine, so each test alternates between scripting and running frames.
struct TouchTest : ::testing::Test {
    Engine engine;
    // Members are initialised in declaration order, so this must stay below engine, which has to
    // be built before a back end can be installed in it.
    ScriptedInputBackend& script = InputSubsystem::InstallScripted(engine);
    void Frames(int n = 1) { engine.RunFrames(n); }
};
}  // namespace

TEST_F(TouchTest, FingerGoesThroughItsPhases) {
    // Device id 7 differs from the expected game id 0, so an id passed straight through would fail
    // the check below.
    script.TouchDown(7, {100, 200});
    Frames();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);  // the device's own ids are not the game's
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, glm::vec2(100, 200));
    EXPECT_EQ(t.deltaPosition, glm::vec2(0, 0));

    // With nothing new from the device the finger stays listed and goes from Began to Stationary.
    Frames();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    script.TouchMove(7, {110, 190});
    Frames();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    // The delta is the new position minus the last one: (110, 190) − (100, 200) = (10, −10).
    EXPECT_EQ(t.deltaPosition, glm::vec2(10, -10));

    script.TouchUp(7);
    // A lifted finger stays listed for one more frame so the game can see Ended; only the frame
    // after drops it.
    Frames();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frames();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchTest, TapBetweenFramesBeginsThenEnds) {
    script.TouchDown(1, {5, 5});
    script.TouchUp(1);
    // Down and up arrive within one frame, but only Began is shown; Ended is held back to the next
    // frame, so a game looking once per frame can't miss the tap.
    Frames();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frames();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frames();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchTest, FingerIdsAreReusedLowestFirstAndCancelIsItsOwnPhase) {
    script.TouchDown(10, {1, 1});
    script.TouchDown(11, {2, 2});
    Frames();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

    // Once the canceled touch is dropped, finger 11 moves from index 1 to index 0, so a touch must
    // be followed by its fingerId and not by its index.
    script.TouchCancel(10);
    Frames();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    Frames();
    ASSERT_EQ(Input::touchCount(), 1);

    script.TouchDown(12, {3, 3});
    Frames();
    ASSERT_EQ(Input::touchCount(), 2);
    // Id 0 was freed by device finger 10, while finger 11 still holds id 1. The newcomer takes 0
    // yet is listed second, so the list isn't sorted by id.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    EXPECT_EQ(Input::GetTouch(5).fingerId, -1);  // out of range: an error line, not a crash
}

TEST_F(TouchTest, AccelerationPassesThroughUnfiltered) {
    script.SetAcceleration({1.3f, -0.2f, -0.5f});  // a shake can exceed one g
    Frames();
    // This vector is about 1.41 long, so clamping or normalising it to one g would change the
    // numbers.
    EXPECT_EQ(Input::acceleration(), glm::vec3(1.3f, -0.2f, -0.5f));
    EXPECT_FALSE(Input::emulatedTiltActive());
}

TEST_F(TouchTest, TextAndEditKeysLastOneFrame) {
    script.TypeText("Ab");
    script.TapKey(Key::Backspace);
    script.TapKey(Key::Return);
    Frames();
    EXPECT_EQ(WindowEvents::textInput(), "Ab");
    EXPECT_EQ(WindowEvents::backspaceCount(), 1);
    EXPECT_TRUE(WindowEvents::returnPressed());
    Frames();
    EXPECT_EQ(WindowEvents::textInput(), "");
    EXPECT_EQ(WindowEvents::backspaceCount(), 0);
    EXPECT_FALSE(WindowEvents::returnPressed());

    script.RequestQuit();
    Frames();
    EXPECT_TRUE(WindowEvents::QuitRequested());
    // The request is held behind static calls and not in the fixture, so it is cleared here and
    // not left for a later test.
    WindowEvents::ClearQuitRequest();
}

TEST_F(TouchTest, SteadyPollingAllocatesNothing) {
    InputSubsystem& input = *engine.GetSubsystem<InputSubsystem>();
    script.ConnectGamepad();
    script.HoldKey(Key::UpArrow);
    script.SetAxis("Horizontal", 0.5f);
    script.HoldButton("A");
    script.TouchDown(1, {10, 10});
    // These frames let the pad connect and the touch begin before counting starts, so one-time
    // set-up isn't charged to the steady state.
    Frames(2);
    testalloc::Scope counted;
    for (int i = 0; i < 100; ++i) {
        script.SetGamepadAxis(GamepadAxis::LeftX, (i % 10) / 10.0f);
        script.TouchMove(1, {10.0f + i, 10});
        script.TapKey(Key::Space);
        // Polling the subsystem directly keeps the rest of the engine's frame out of the count.
        input.PollInput();
        (void)Input::GetAxis("Vertical");
        (void)Input::GetButtonDown("Jump");
    }
    EXPECT_EQ(counted.allocations(), 0u);
}
