// Named axes and buttons driven by a script through the real frame loop: easing, snap, dead zones, combining
// entries, edges, overrides, unknown names.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInputBackend.h"

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 3.0f * kFrame;         // the throttle keys move 3 per second
constexpr float kSteerRise = 2.0f * kFrame;    // the steering keys rise 2 per second while held
constexpr float kSteerReturn = 5.0f * kFrame;  // and return 5 per second once let go

// Walks its object over the ground plane at 6 m/s by "Horizontal" (x) and "Vertical" (z).
class Walker : public Behaviour {
    BR_COMPONENT(Walker)
public:
    void Update() override {
        const Vector3 step(Input::GetAxisRaw("Horizontal"), 0.0f, Input::GetAxisRaw("Vertical"));
        transform().Translate(step * (6.0f * Time::deltaTime()), true);
    }
};

struct InputTest : ::testing::Test {
    Engine engine;
    ScriptedInputBackend& script = InputSubsystem::InstallScripted(engine);
    void Frames(int n = 1) { engine.RunFrames(n); }
};
}  // namespace

TEST_F(InputTest, KeyboardAxisEasesInAndOutAndRawJumps) {
    script.HoldKey(Key::RightArrow);
    Frames();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), kSteerRise, 1e-5f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    Frames(9);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 10 * kSteerRise, 1e-4f);
    Frames(20);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 30 * kSteerRise, 1e-4f);  // full lock takes half a second
    Frames(10);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);  // never overshoots

    // Let go, the steering centres faster than it came in.
    script.ReleaseKey(Key::RightArrow);
    Frames();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 1.0f - kSteerReturn, 1e-5f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    Frames(11);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);

    // The throttle keys have rates of their own.
    script.HoldKey(Key::UpArrow);
    Frames(10);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 10 * kStep, 1e-4f);
}

TEST_F(InputTest, ScriptedKeysWalkAComponentsObject) {
    SceneObject& walker = CreateObject("Walker");
    walker.AddComponent<Walker>();
    script.HoldKey(Key::RightArrow);
    Frames(30);  // half a second
    script.ReleaseKey(Key::RightArrow);
    script.HoldKey(Key::S);
    Frames(60);
    script.ReleaseKey(Key::S);
    Frames(10);
    const Vector3 at = walker.transform().position();
    EXPECT_NEAR(at.x, 3.0f, 1e-4f);
    EXPECT_NEAR(at.z, -6.0f, 1e-4f);
    EXPECT_EQ(at.y, 0.0f);
}

TEST_F(InputTest, ReversingSnapsThroughZeroAndBothDirectionsCancel) {
    script.HoldKey(Key::W);  // the alternative key of "Vertical"
    Frames(30);
    ASSERT_EQ(Input::GetAxis("Vertical"), 1.0f);
    script.ReleaseKey(Key::W);
    script.HoldKey(Key::DownArrow);
    Frames();
    EXPECT_NEAR(Input::GetAxis("Vertical"), -kStep, 1e-5f);

    script.HoldKey(Key::UpArrow);  // both held: the axis falls back as if released
    Frames();
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.0f, 1e-5f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
}

TEST_F(InputTest, StickDeadZoneRescalesAndLargestEntryWins) {
    script.ConnectGamepad();
    struct Case {
        float stick;
        float expected;
    };
    // The steering stick: a dead zone of 0.15, then the rest bent by a response curve of exponent 1.6, so half
    // way out steers a third and full travel still steers fully.
    for (Case c : {Case{0.1f, 0.0f}, Case{-0.15f, 0.0f}, Case{0.575f, 0.329877f}, Case{-0.575f, -0.329877f},
                   Case{-1.0f, -1.0f}}) {
        script.SetGamepadAxis(GamepadAxis::LeftX, c.stick);
        Frames();
        EXPECT_NEAR(Input::GetAxis("LeftAnalogHorizontal"), c.expected, 1e-5f) << "stick " << c.stick;
        EXPECT_NEAR(Input::GetAxis("Horizontal"), c.expected, 1e-5f) << "stick " << c.stick;
    }
    // Other sticks are straight: a dead zone of 0.19 and the rest in proportion.
    for (Case c : {Case{0.19f, 0.0f}, Case{0.595f, 0.5f}, Case{-1.0f, -1.0f}}) {
        script.SetGamepadAxis(GamepadAxis::RightX, c.stick);
        Frames();
        EXPECT_NEAR(Input::GetAxis("RightAnalogHorizontal"), c.expected, 1e-5f) << "stick " << c.stick;
    }
    // Half a stick to the right against the full left arrow: the stronger one steers.
    script.SetGamepadAxis(GamepadAxis::LeftX, 0.575f);
    script.HoldKey(Key::LeftArrow);
    Frames(40);
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);

    // Triggers read 0 .. 1 and combine into "Triggers" with the left one negative.
    script.SetGamepadAxis(GamepadAxis::LeftTrigger, 1.0f);
    Frames();
    EXPECT_EQ(Input::GetAxis("LT"), 1.0f);
    EXPECT_EQ(Input::GetAxis("RT"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Triggers"), -1.0f);

    // Without a pad the sticks read 0 whatever was last set.
    script.ConnectGamepad(false);
    Frames();
    EXPECT_EQ(Input::GetAxis("LeftAnalogHorizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Triggers"), 0.0f);
}

TEST_F(InputTest, ButtonAndKeyEdgesLastOneFrame) {
    script.HoldKey(Key::Space);
    Frames();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_EQ(Input::GetAxis("Jump"), 1.0f);  // the handbrake reads it as an axis, at once
    Frames();
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_TRUE(Input::anyKey());

    script.ReleaseKey(Key::Space);
    Frames();
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::anyKey());
    Frames();
    EXPECT_FALSE(Input::GetButtonUp("Jump"));

    // A tap between two frames still counts as a press (and a release) in the next one.
    script.TapKey(Key::Return);
    Frames();
    EXPECT_TRUE(Input::GetKeyDown(Key::Return));
    EXPECT_TRUE(Input::GetKeyUp(Key::Return));
    EXPECT_FALSE(Input::GetKey(Key::Return));
    EXPECT_TRUE(Input::anyKeyDown());
}

TEST_F(InputTest, GamepadButtonsByNumberAndName) {
    script.ConnectGamepad();
    script.HoldGamepadButton(GamepadButton::Start);
    script.HoldGamepadButton(GamepadButton::RightStick);
    Frames();
    EXPECT_TRUE(Input::GetJoystickButton(7));
    EXPECT_TRUE(Input::GetJoystickButtonDown(7));
    EXPECT_TRUE(Input::GetButtonDown("Start"));
    EXPECT_TRUE(Input::GetButton("RightAnalogueClick"));
    EXPECT_FALSE(Input::GetButton("A"));
    EXPECT_FALSE(Input::GetJoystickButton(20));
    EXPECT_FALSE(Input::GetJoystickButton(-1));

    script.ConnectGamepad(false);  // unplugging lets go of its buttons
    Frames();
    EXPECT_TRUE(Input::GetButtonUp("Start"));
    EXPECT_FALSE(Input::GetJoystickButton(7));
}

TEST_F(InputTest, SecondKeyOfAHeldButtonIsNoNewPress) {
    InputMapping m;
    AxisSource fire;
    fire.name = "Fire";
    fire.positive = Key::LeftControl;
    fire.altPositive = Key::Mouse0;
    m.entries.push_back(fire);
    engine.GetSubsystem<InputSubsystem>()->system().SetMapping(m);

    script.HoldKey(Key::LeftControl);
    Frames();
    EXPECT_TRUE(Input::GetButtonDown("Fire"));
    script.HoldKey(Key::Mouse0);
    Frames();
    EXPECT_FALSE(Input::GetButtonDown("Fire"));
    script.ReleaseKey(Key::LeftControl);
    Frames();
    EXPECT_FALSE(Input::GetButtonUp("Fire"));  // still held by the mouse
    EXPECT_TRUE(Input::GetButton("Fire"));
}

TEST_F(InputTest, ScriptOverridesNamedAxesAndButtons) {
    script.SetAxis("Vertical", -1.0f);
    script.HoldButton("B");
    Frames();
    EXPECT_EQ(Input::GetAxis("Vertical"), -1.0f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), -1.0f);
    EXPECT_TRUE(Input::GetButtonDown("B"));
    script.ClearAxis("Vertical");
    script.ReleaseButton("B");
    Frames();
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_TRUE(Input::GetButtonUp("B"));
}

TEST_F(InputTest, MouseMovementAndWheelAxes) {
    script.SetMousePosition({100, 50});
    Frames();
    script.SetMousePosition({130, 40});
    script.Scroll({0, 2});
    Frames();
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 3.0f, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), -1.0f, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), 0.2f, 1e-5f);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(130, 40));
    script.HoldKey(Key::Mouse1);
    Frames();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);  // movement lasts one frame
    EXPECT_TRUE(Input::GetButtonDown("Fire2"));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
}

TEST_F(InputTest, UnknownNamesLogOnceEachAndReadZero) {
    LogCapture log;
    EXPECT_EQ(Input::GetAxis("Steer"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Steer"));
    EXPECT_FALSE(Input::GetButtonDown("Steer"));
    EXPECT_EQ(Input::GetAxisRaw("Throttle"), 0.0f);
    Frames(3);
    Input::GetAxis("Steer");
    const std::string steer = "Input: no axis or button is named \"Steer\" in the input mapping; it reads as 0";
    EXPECT_EQ(log.Count(steer), 1);
    EXPECT_EQ(log.Count("Input: no axis or button is named \"Throttle\" in the input mapping; it reads as 0"), 1);
    EXPECT_EQ(log.entries().size(), 2u);
}

TEST_F(InputTest, ResetInputAxesDropsEasedValues) {
    script.HoldKey(Key::RightArrow);
    Frames(10);
    Input::ResetInputAxes();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    Frames();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), kSteerRise, 1e-5f);  // eases in again from 0
}

// After a spell of frames with nothing pressed, every kind of input is still read in the very frame it comes.
TEST(InputAfterQuietFrames, EveryKindOfInputIsReadAtOnce) {
    struct Case {
        const char* what;
        void (*give)(ScriptedInputBackend&);
        bool (*read)();
    };
    const Case cases[] = {
        {"a held key", [](ScriptedInputBackend& s) { s.HoldKey(Key::RightArrow); },
         [] { return Input::GetAxisRaw("Horizontal") == 1.0f; }},
        {"a scripted axis", [](ScriptedInputBackend& s) { s.SetAxis("Vertical", -1.0f); },
         [] { return Input::GetAxis("Vertical") == -1.0f; }},
        {"a scripted button", [](ScriptedInputBackend& s) { s.HoldButton("B"); },
         [] { return Input::GetButtonDown("B"); }},
        {"the mouse moving",
         [](ScriptedInputBackend& s) {
             s.SetMousePosition({30, 0});
         },
         [] { return std::fabs(Input::GetAxis("Mouse X") - 3.0f) < 1e-5f; }},
        {"a pad's stick",
         [](ScriptedInputBackend& s) {
             s.ConnectGamepad();
             s.SetGamepadAxis(GamepadAxis::LeftX, -1.0f);
         },
         [] { return Input::GetAxis("LeftAnalogHorizontal") == -1.0f; }},
    };
    for (const Case& c : cases) {
        Engine engine;
        ScriptedInputBackend& script = InputSubsystem::InstallScripted(engine);
        engine.RunFrames(30);
        c.give(script);
        engine.RunFrames(1);
        EXPECT_TRUE(c.read()) << c.what;
    }
}

TEST(InputWithoutSubsystem, ReadsIdleWithTheBuiltInNames) {
    LogCapture log;
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Start"));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::acceleration(), glm::vec3(0, 0, -1));
    EXPECT_TRUE(log.entries().empty());
}
