// The player's driving: what the keyboard, the gamepad and the phone's tilt put into the car, which device is
// in use, and the settings and failures around them.
#include <string>

#include "ControlFixture.h"

namespace controltest {
namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Key;
using Device = InputManager::InputDevice;

// One row of the pedal table. Throttle and brake are what the device reports, and the two expected
// values are what the car must have been given after the frames have run.
struct PedalCase {
    const char* name;
    Device device;
    bool autoAcceleration;
    float throttle;  // keyboard: the up part of "Vertical"; gamepad: RT
    float brake;     // keyboard: the down part of "Vertical"; gamepad: LT
    float expectedMotor;
    float expectedBrake;
};

// Joins the scripted scene to the table, so that each row runs as a test of its own with a newly
// built fixture.
class Pedals : public ControlFixture, public ::testing::WithParamInterface<PedalCase> {};

// The setting has to be stored before the first frame runs, because the player's control reads it
// then and does not look again by itself.
TEST_P(Pedals, BrakeAlwaysWinsOverThrottle) {
    const PedalCase& c = GetParam();
    engine::KeyValueStore::SetString("AutoAcceleration", c.autoAcceleration ? "True" : "False");
    Build();
    // Pins the device to the row's choice, so that detection cannot change it during the frames
    // below.
    input->autoDetectInputDevice = false;
    input->inputDevice = c.device;
    if (c.device == Device::Keyboard) {
        // Both keyboard pedals share one signed axis: 0.6 - 0 gives 0.6 and arrives as throttle, 0
        // - 1 gives -1 and arrives as a brake of 1 with no throttle. Pressing both would cancel
        // out here, so only the pad, with its two separate axes, has a row with both pedals down.
        script.SetAxis("Vertical", c.throttle - c.brake);
    } else {
        script.ConnectGamepad();
        script.SetAxis("RT", c.throttle);
        script.SetAxis("LT", c.brake);
    }
    engine.RunFrames(2);
    EXPECT_FLOAT_EQ(controller->motorInput, c.expectedMotor);
    EXPECT_FLOAT_EQ(controller->brakeInput, c.expectedBrake);
}

// Braking cuts the throttle completely instead of being subtracted from it: with automatic
// throttle on and LT at 0.5 the car gets throttle 0 and brake 0.5, not 0.5 of each. The lambda
// turns the row's name into the test's name, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    BothDevices, Pedals,
    ::testing::Values(PedalCase{"KeyboardThrottle", Device::Keyboard, false, 0.6f, 0.0f, 0.6f, 0.0f},
                      PedalCase{"KeyboardBrake", Device::Keyboard, false, 0.0f, 1.0f, 0.0f, 1.0f},
                      PedalCase{"KeyboardAutoThrottle", Device::Keyboard, true, 0.0f, 0.0f, 1.0f, 0.0f},
                      PedalCase{"KeyboardAutoThrottleBraking", Device::Keyboard, true, 0.0f, 1.0f, 0.0f, 1.0f},
                      PedalCase{"PadThrottle", Device::XboxController, false, 0.8f, 0.0f, 0.8f, 0.0f},
                      PedalCase{"PadBothTriggers", Device::XboxController, false, 1.0f, 1.0f, 0.0f, 1.0f},
                      PedalCase{"PadAutoThrottleBraking", Device::XboxController, true, 0.0f, 0.5f, 0.0f, 0.5f},
                      PedalCase{"PadAutoThrottle", Device::XboxController, true, 0.0f, 0.0f, 1.0f, 0.0f}),
    [](const ::testing::TestParamInfo<PedalCase>& info) { return std::string(info.param.name); });

TEST_F(ControlFixture, KeyboardSteersHandbrakesAndBurnsNitro) {
    Build();
    script.SetAxis("Horizontal", -0.4f);
    script.SetAxis("Jump", 1.0f);
    script.HoldKey(Key::LeftShift);
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(controller->steerInput, -0.4f);
    EXPECT_FLOAT_EQ(controller->handbrakeInput, 1.0f);
    EXPECT_TRUE(controller->usingNitro);

    // Nitro follows the held key, so one frame after the release it must be off again.
    script.ReleaseKey(Key::LeftShift);
    engine.RunFrames(1);
    EXPECT_FALSE(controller->usingNitro);
}

TEST_F(ControlFixture, GamepadSteersWithTheLeftStickAndHoldsButtons) {
    Build();
    script.ConnectGamepad();
    script.SetAxis("LeftAnalogHorizontal", 0.7f);
    script.HoldGamepadButton(GamepadButton::B);
    script.HoldGamepadButton(GamepadButton::A);
    engine.RunFrames(1);
    // Nothing here chose the device; the held buttons made detection switch to the pad. The test
    // stops if that failed, since the values below would then come from the keyboard.
    ASSERT_EQ(input->inputDevice, Device::XboxController);
    EXPECT_FLOAT_EQ(controller->steerInput, 0.7f);
    EXPECT_FLOAT_EQ(controller->handbrakeInput, 1.0f);
    EXPECT_TRUE(controller->usingNitro);
}

// The steps build on each other: each starts with the device the one before left in use. The log
// counts at the end also show that a switch is reported once, not again on every frame the device
// stays in use.
TEST_F(ControlFixture, DeviceFollowsWhatThePlayerTouches) {
    Build();
    ASSERT_EQ(input->inputDevice, Device::Keyboard);

    // A stick pushed while on the keyboard: the pad takes over in that very frame, and drives the car already.
    script.ConnectGamepad();
    script.SetGamepadAxis(GamepadAxis::LeftX, 0.8f);
    script.SetGamepadAxis(GamepadAxis::RightTrigger, 1.0f);
    engine.RunFrames(1);
    EXPECT_EQ(input->inputDevice, Device::XboxController);
    EXPECT_EQ(log.Count("Switched to Controller input"), 1);
    EXPECT_FLOAT_EQ(controller->motorInput, 1.0f);

    // A key pressed while a pad button is still held keeps the pad.
    script.SetGamepadAxis(GamepadAxis::LeftX, 0.0f);
    // Stick and trigger go back to zero so that the held Start button is the only pad input left
    // to compete with the key.
    script.SetGamepadAxis(GamepadAxis::RightTrigger, 0.0f);
    script.HoldGamepadButton(GamepadButton::Start);
    script.TapKey(Key::W);
    engine.RunFrames(1);
    EXPECT_EQ(input->inputDevice, Device::XboxController);

    // Pad at rest and nothing pressed: no change until a key goes down.
    script.ReleaseGamepadButton(GamepadButton::Start);
    // A pad at rest is no reason to leave it; only a key press in a frame without pad input hands
    // control back.
    engine.RunFrames(3);
    EXPECT_EQ(input->inputDevice, Device::XboxController);
    script.TapKey(Key::W);
    engine.RunFrames(1);
    EXPECT_EQ(input->inputDevice, Device::Keyboard);
    EXPECT_EQ(log.Count("Switched to Keyboard input"), 1);
    EXPECT_EQ(log.Count("Switched to Controller input"), 1);
}

TEST_F(ControlFixture, APadPulledOutHandsBackToTheKeyboardAndOnePluggedInIsTakenUp) {
    Build();
    script.ConnectGamepad();
    script.HoldGamepadButton(GamepadButton::A);
    engine.RunFrames(1);
    ASSERT_EQ(input->inputDevice, Device::XboxController);
    // Pulled out with the button held: the keys drive from the next frame, no key press needed.
    script.ConnectGamepad(false);
    engine.RunFrames(1);
    EXPECT_EQ(input->inputDevice, Device::Keyboard);
    script.HoldKey(Key::W);
    engine.RunFrames(2);
    // The key reaches the car through the input mapping and not as a scripted axis value, so the
    // test asks for some throttle without fixing the amount.
    EXPECT_GT(controller->motorInput, 0.0f);
    script.ReleaseAllKeys();
    // Plugged in again: the first touch of it switches over.
    script.ConnectGamepad();
    script.SetGamepadAxis(GamepadAxis::RightTrigger, 1.0f);
    engine.RunFrames(1);
    EXPECT_EQ(input->inputDevice, Device::XboxController);
    EXPECT_FLOAT_EQ(controller->motorInput, 1.0f);
}

// Touches both a button and a stick, either of which would switch to the pad if detection were on.
TEST_F(ControlFixture, DeviceStaysAsSetWithoutAutoDetection) {
    Build();
    input->autoDetectInputDevice = false;
    script.ConnectGamepad();
    script.HoldGamepadButton(GamepadButton::X);
    script.SetGamepadAxis(GamepadAxis::RightY, -1.0f);
    engine.RunFrames(2);
    EXPECT_EQ(input->inputDevice, Device::Keyboard);
    EXPECT_EQ(log.Count("Switched to Controller input"), 0);
}

TEST_F(ControlFixture, EveryPadButtonAndStickCountsAsControllerInput) {
    Build();
    script.ConnectGamepad();
    engine.RunFrames(1);
    // The baseline: a pad that is merely connected does not count as input.
    EXPECT_FALSE(input->DetectControllerInput());
    for (int button = 0; button < 20; ++button) {
        script.HoldKey(engine::JoystickKey(button));
        engine.RunFrames(1);
        EXPECT_TRUE(input->DetectControllerInput()) << "button " << button;
        // Each button is let go before the next is held, so a hit can only come from the one named
        // in the failure message. The axes below are reset for the same reason.
        script.ReleaseKey(engine::JoystickKey(button));
    }
    for (GamepadAxis axis : {GamepadAxis::LeftX, GamepadAxis::LeftY, GamepadAxis::RightX, GamepadAxis::RightY,
                             GamepadAxis::LeftTrigger, GamepadAxis::RightTrigger}) {
        script.SetGamepadAxis(axis, 1.0f);
        engine.RunFrames(1);
        EXPECT_TRUE(input->DetectControllerInput()) << "axis " << static_cast<int>(axis);
        script.SetGamepadAxis(axis, 0.0f);
    }
    // The keyboard's own axes are not the pad's.
    script.HoldKey(Key::UpArrow);
    script.HoldKey(Key::D);
    engine.RunFrames(5);
    EXPECT_FALSE(input->DetectControllerInput());
}

// The stored text is compared exactly, capital letter included: "true" and "1" both leave the
// throttle at 0.
TEST_F(ControlFixture, OnlyTheExactTextTrueSwitchesAutomaticThrottleOn) {
    for (const char* stored : {"true", "1", ""}) {
        engine::KeyValueStore::SetString("AutoAcceleration", stored);
        Build();
        engine.RunFrames(1);
        EXPECT_FALSE(control->autoAcceleration) << '"' << stored << '"';
        EXPECT_FLOAT_EQ(controller->motorInput, 0.0f);
        // Car and manager are removed at once, with no frame in between, so the next round builds
        // the only pair in the scene. A new control is needed anyway, as the setting is read on
        // its first frame.
        engine::DestroyImmediate(*car);
        engine::DestroyImmediate(input->gameObject());
    }
}

TEST_F(ControlFixture, ChangedControlSettingsApplyOnRequest) {
    Build();
    engine.RunFrames(1);
    EXPECT_FALSE(control->autoAcceleration);
    engine::KeyValueStore::SetString("AutoAcceleration", "True");
    engine.RunFrames(1);
    EXPECT_FALSE(control->autoAcceleration);  // read on the first frame only ...
    control->UpdatePlayerControl();           // ... and when the settings screen says so
    engine.RunFrames(1);
    EXPECT_TRUE(control->autoAcceleration);
    EXPECT_FLOAT_EQ(controller->motorInput, 1.0f);
}

// Without a manager the control logs the error and disables itself, so a full "Vertical" axis
// never reaches the car. The fixture's input pointer stays null in this test.
TEST_F(ControlFixture, WithoutAnInputManagerThePlayerGetsNoControls) {
    Build(PlayerControl::InputTypes::Desktop, false);
    script.SetAxis("Vertical", 1.0f);
    engine.RunFrames(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "No Input Manager Found! Please Create an Input Manager by going to "
                             "Window/TrelvikSuite/RaceComponents"));
    EXPECT_FALSE(control->enabled());
    EXPECT_FLOAT_EQ(controller->motorInput, 0.0f);
}

TEST_F(ControlFixture, InputManagerLeavingMidRaceFreezesTheLastInputs) {
    Build();
    script.SetAxis("Vertical", 0.5f);
    engine.RunFrames(1);
    engine::Destroy(input->gameObject());
    // The removal is carried out as this frame runs. The axis still reads 0.5 here, so the result
    // is the same whether or not the control gets one more update before the manager goes.
    engine.RunFrames(1);
    script.SetAxis("Vertical", -1.0f);
    engine.RunFrames(2);
    // The car keeps its last values instead of being reset: had the new -1 been read, throttle
    // would be 0 and brake 1.
    EXPECT_FLOAT_EQ(controller->motorInput, 0.5f);
    EXPECT_FLOAT_EQ(controller->brakeInput, 0.0f);
}

TEST_F(ControlFixture, DisabledPlayerControlWritesNothing) {
    Build();
    // One frame with the control enabled lets it finish its start-up before it is switched off.
    engine.RunFrames(1);
    control->SetEnabled(false);
    controller->motorInput = 0.3f;  // as the computer driver left it
    script.SetAxis("Vertical", -1.0f);
    engine.RunFrames(2);
    EXPECT_FLOAT_EQ(controller->motorInput, 0.3f);
    EXPECT_FLOAT_EQ(controller->brakeInput, 0.0f);
}

// The touch path, as far as the phone itself goes: tilt steering is the raw accelerometer reading.
TEST_F(ControlFixture, TiltSteeringPassesTheRawAccelerometer) {
    Build(PlayerControl::InputTypes::Automatic);
    ASSERT_EQ(control->mobileSteerType, PlayerControl::MobileSteerType::TiltToSteer);
    script.SetAxis("Vertical", 1.0f);  // the keyboard is not read on the touch path
    // The last value lies outside -1 to 1 on purpose: a reading of 1.6 must reach the car as 1.6,
    // without clamping or smoothing.
    for (float tilt : {0.0f, 0.35f, -1.0f, 1.6f}) {
        script.SetAcceleration({tilt, 0.0f, -1.0f});
        engine.RunFrames(1);
        EXPECT_FLOAT_EQ(controller->steerInput, tilt);
        EXPECT_FLOAT_EQ(control->steer, tilt);
        EXPECT_FLOAT_EQ(controller->motorInput, 0.0f);
    }
}

// No touch buttons are set up in this scene, so the full throttle comes from the setting alone,
// and brake and nitro must stay off without them.
TEST_F(ControlFixture, AutomaticThrottleOnTheTouchPathNeedsNoButtons) {
    engine::KeyValueStore::SetString("AutoAcceleration", "True");
    Build(PlayerControl::InputTypes::Mobile);
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(controller->motorInput, 1.0f);
    EXPECT_FLOAT_EQ(controller->brakeInput, 0.0f);
    EXPECT_FALSE(controller->usingNitro);
}

TEST_F(ControlFixture, FlagCanBeTakenAgainThreeSecondsAfterLosingIt) {
    Build();
    engine.RunFrames(1);
    control->canTakeFlag = false;
    // Starts the wait of 3 s; the flag right itself is taken away by the line before. The checks
    // fall at 2.9 s and 3.1 s, on either side of the limit, so a frame's rounding does not decide
    // the result.
    control->ActivateFlagCollection();
    engine.RunGameSeconds(2.9);
    EXPECT_FALSE(control->canTakeFlag);
    engine.RunGameSeconds(0.2);
    EXPECT_TRUE(control->canTakeFlag);
}

}  // namespace
}  // namespace controltest
