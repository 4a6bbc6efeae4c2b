// The on-screen controls of a race, driven with scripted fingers on the real race display: the three steering
// methods, the one-off buttons, and the panels' hand-over to the input manager.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HeadlessRace.h"
#include "content/MobileControlsBuilder.h"
#include "content/RaceScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiDriver.h"
#include "game/control/InputManager.h"
#include "game/control/MobileControlManager.h"
#include "game/control/PlayerControl.h"
#include "game/control/SteeringWheel.h"
#include "game/control/UIButton.h"
#include "game/presentation/PlayerCamera.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/vehicle/Car_Controller.h"

namespace {

using engine::UiDriver;
using engine::Vector2;
using Trelvik::MobileControlManager;
using Trelvik::PlayerControl;
using Trelvik::RaceManager;
using Trelvik::UIButton;
using SteerType = PlayerControl::MobileSteerType;

// Every race here steps at 50 frames a second, so a frame count in a test is a game time: 10
// frames are 0.2 s, 40 are 0.8 s. The expected ramps are computed from this value, so they move
// with it.
constexpr float kFrameTime = 0.02f;
constexpr const char* kTrack = "sunpeak_speedway";
// Ends in a slash, so a panel or a "panel/button" path can be appended as it stands.
const std::string kControls = std::string("RaceCanvas/") + content::MobileControlsBuilder::kName + "/";

// A race with the on-screen controls on, as `./run --race ... --touch` builds it, up to the green light.
class MobileRace : public ::testing::Test {
protected:
    // engine and script are references into race, and finger is built on engine, so race has to be
    // declared before them: members are initialised in the order of their declaration, not of this
    // list.
    MobileRace() : race(kFrameTime), engine(race.engine), script(race.script), finger(engine) {
        // Set before Start loads the race. A stored "Touch" does not count as wanting the
        // controls, as the last test shows, so without this flag the default Start would not ask
        // for them.
        content::RaceScene::touchControlsAsked = true;
    }
    // The flag is static and outlives the fixture. Left on, it would make TouchControlsWanted true
    // at the start of the choice test below, which expects false.
    ~MobileRace() override { content::RaceScene::touchControlsAsked = false; }

    // Loads a one-lap race against one opponent with a fixed seed and runs it until the start,
    // then fills car and control. Tests call it first, since both pointers are null until then. A
    // null method leaves the stored choice alone.
    void Start(const char* method = "Touch") {
        if (method) engine::KeyValueStore::SetString("MobileControlType", method);
        content::RaceScene::Overrides overrides;
        overrides.seed = 12345;
        overrides.laps = 1;
        overrides.opponents = 1;
        ASSERT_TRUE(testsupport::LoadShippedRace(engine, kTrack, overrides));
        // Waits for at most 1500 frames, which is 30 s of game time. The instance is tested for
        // null before its flag is read.
        for (int frame = 0; frame < 30 * 50 && !(RaceManager::instance && RaceManager::instance->raceStarted); ++frame)
            engine.RunFrames(1);
        // The loop ends on the start or on the time limit alike; this check tells the two apart.
        ASSERT_TRUE(RaceManager::instance && RaceManager::instance->raceStarted);
        engine::SceneObject* player = engine::FindWithTag("Player");
        ASSERT_NE(player, nullptr);
        car = player->GetComponent<Trelvik::Car_Controller>();
        control = player->GetComponent<PlayerControl>();
        ASSERT_TRUE(car && control && MobileControlManager::instance && Trelvik::InputManager::instance);
    }

    // The player picks another method in the race's control settings.
    void Choose(const char* method) {
        // The choice is stored first because UpdatePlayerControl takes no argument; the new method
        // reaches it through the store. The frame that follows lets the change take effect before
        // a test looks at the panels.
        engine::KeyValueStore::SetString("MobileControlType", method);
        control->UpdatePlayerControl();
        engine.RunFrames(1);
    }

    // Null when the path finds no element, and also when the element carries no UIButton.
    UIButton* Button(const std::string& path) {
        engine::SceneObject* o = UiDriver::FindElement(kControls + path);
        return o ? o->GetComponent<UIButton>() : nullptr;
    }
    // Asks for activeInHierarchy, so a button under a hidden panel counts as hidden too. A path
    // that finds nothing is reported as not shown.
    bool Shown(const std::string& path) {
        engine::SceneObject* o = UiDriver::FindElement(kControls + path);
        return o && o->activeInHierarchy();
    }

    testsupport::HeadlessRace race;
    engine::Engine& engine;
    engine::ScriptedInputBackend& script;
    UiDriver finger;
    // Neither pointer is owned: both components belong to the player's object in the loaded scene.
    Trelvik::Car_Controller* car = nullptr;
    PlayerControl* control = nullptr;
};

TEST_F(MobileRace, HeldAccelerateRampsTheThrottleAtItsSensitivityAndFallsBackOnRelease) {
    Start();
    EXPECT_EQ(control->mobileSteerType, SteerType::TouchSteer);
    EXPECT_TRUE(Shown("TouchPanel") && !Shown("TiltPanel") && !Shown("SteerPanel"));
    UIButton* gas = Button("TouchPanel/Accelerate");
    ASSERT_NE(gas, nullptr);
    EXPECT_EQ(Trelvik::InputManager::instance->mobileInput.accelerate.get(), gas);

    ASSERT_TRUE(finger.Press(kControls + "TouchPanel/Accelerate"));
    // Read after the press, so the ramp below is measured over the ten frames alone, whatever the
    // press itself has already added.
    const float pressedAt = gas->inputValue;
    EXPECT_TRUE(gas->buttonPressed);
    engine.RunFrames(10);
    // 1.5 per second: 0.03 a frame, full throttle after 0.67 s.
    EXPECT_NEAR(gas->inputValue - pressedAt, 10 * 1.5f * kFrameTime, 1e-4f);
    EXPECT_NEAR(car->motorInput, gas->inputValue, 1e-6f);
    // With the ten before, 40 frames at 0.03 would add up to 1.2, so the value must have stopped
    // at 1.
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(car->motorInput, 1.0f);

    finger.Release();
    EXPECT_FALSE(gas->buttonPressed);
    engine.RunFrames(10);
    // Eleven steps down for ten frames run here, because the release accounts for one as well: 1 -
    // 11 * 0.03 = 0.67.
    EXPECT_NEAR(gas->inputValue, 1.0f - 11 * 1.5f * kFrameTime, 1e-4f);
    // 41 steps would take off 1.23, so this also checks that the throttle stops at 0 and does not
    // go negative.
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(car->motorInput, 0.0f);
}

TEST_F(MobileRace, SteerButtonsSteerLeftAndRightAndTwoFingersDriveAtOnce) {
    Start();
    // A second driver with its own pointer number. The accelerator stays held while the other
    // finger lifts and moves from one steer button to the other.
    UiDriver gasFinger(engine, 1);
    ASSERT_TRUE(gasFinger.Press(kControls + "TouchPanel/Accelerate"));
    ASSERT_TRUE(finger.Press(kControls + "TouchPanel/SteerRight"));
    engine.RunFrames(40);
    EXPECT_FLOAT_EQ(car->steerInput, 1.0f);
    EXPECT_FLOAT_EQ(car->motorInput, 1.0f);
    finger.Release();
    ASSERT_TRUE(finger.Press(kControls + "TouchPanel/SteerLeft"));
    engine.RunFrames(40);
    EXPECT_FLOAT_EQ(car->steerInput, -1.0f);
    // The throttle is still full after the steering finger has changed buttons, so lifting one
    // finger did not release the other's button.
    EXPECT_FLOAT_EQ(car->motorInput, 1.0f);
    finger.Release();
    gasFinger.Release();
    engine.RunFrames(40);
    EXPECT_FLOAT_EQ(car->steerInput, 0.0f);
}

TEST_F(MobileRace, WheelTurnedAHundredDegreesSteersHalfAndSpringsBack) {
    Start("Steer");
    EXPECT_EQ(control->mobileSteerType, SteerType::SteerToSteer);
    EXPECT_TRUE(Shown("SteerPanel") && !Shown("TouchPanel"));
    Trelvik::SteeringWheel* wheel = Trelvik::SteeringWheel::mee.get();
    ASSERT_NE(wheel, nullptr);
    const Vector2 centre = *UiDriver::CenterOf(kControls + "SteerPanel/SteeringWheel/Rim");
    const float radius = 70.0f;
    // Degrees run clockwise from the top, hence sine for x and cosine for y: 0° is 70 above the
    // centre, 90° is 70 to its right.
    const auto onRim = [&](float degrees) {
        const float a = degrees * 3.14159265f / 180.0f;
        return centre + radius * Vector2(std::sin(a), std::cos(a));
    };
    // From the top of the rim clockwise to 100°.
    finger.PressAt(onRim(0.0f));
    for (int step = 1; step <= 10; ++step) finger.MoveTo(onRim(10.0f * step));
    EXPECT_NEAR(wheel->wheelAngle, 100.0f, 0.5f);
    engine.RunFrames(1);
    // 100° of the 200° lock is 0.5. The 0.5° allowed on the angle is worth 0.0025 here, which fits
    // in the 0.003 allowed on the steer.
    EXPECT_NEAR(wheel->SteerAngleVal, 0.5f, 0.003f);
    EXPECT_NEAR(car->steerInput, 0.5f, 0.003f);

    finger.Release();
    // 200° a second back to the centre: 100° take half a second.
    engine.RunFrames(26);
    // 26 frames at 4° each make 104°, a little more than needed, so the wheel must stop at the
    // centre and not swing past it.
    EXPECT_FLOAT_EQ(wheel->wheelAngle, 0.0f);
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(wheel->SteerAngleVal, 0.0f);
    // A wheel back at dead centre leaves the last steer in place.
    EXPECT_GT(car->steerInput, 0.0f);
}

TEST_F(MobileRace, WheelIgnoresAFingerNearItsCentreAndStopsAtFullLock) {
    Start("Steer");
    Trelvik::SteeringWheel* wheel = Trelvik::SteeringWheel::mee.get();
    ASSERT_NE(wheel, nullptr);
    const Vector2 centre = *UiDriver::CenterOf(kControls + "SteerPanel/SteeringWheel/Rim");
    // The finger goes half way round, top to right to bottom, but only 15 from the centre. The
    // same path at the 70 or 80 used elsewhere would turn the wheel.
    finger.PressAt(centre + Vector2(0.0f, 15.0f));
    finger.MoveTo(centre + Vector2(15.0f, 0.0f));
    finger.MoveTo(centre + Vector2(0.0f, -15.0f));
    EXPECT_FLOAT_EQ(wheel->wheelAngle, 0.0f);
    finger.Release();
    // Round and round clockwise: the wheel stops at 200°.
    finger.PressAt(centre + Vector2(0.0f, 80.0f));
    // 40 steps of 20° are 800°, over two full turns, so the lock is met early and has to hold
    // through the rest.
    for (int step = 1; step <= 40; ++step) {
        const float a = 20.0f * step * 3.14159265f / 180.0f;
        finger.MoveTo(centre + 80.0f * Vector2(std::sin(a), std::cos(a)));
    }
    EXPECT_FLOAT_EQ(wheel->wheelAngle, wheel->maximumSteeringAngle);
    finger.Release();
}

TEST_F(MobileRace, TiltSteersFromTheNeutralPositionBeyondTheDeadZone) {
    // The phone is held a little to the right when the countdown starts: that is straight ahead.
    script.SetAcceleration({0.2f, 0.0f, -0.98f});
    // The tilt is set before the race loads because the neutral position is taken on the way to
    // the start. The 0.2 held then is what the cases below are measured from.
    Start("Tilt");
    EXPECT_EQ(control->mobileSteerType, SteerType::TiltToSteer);
    EXPECT_TRUE(Shown("TiltPanel") && !Shown("TouchPanel") && !Shown("SteerPanel"));
    struct Case {
        float tiltX;
        float steer;
    };
    // Steer is the tilt less the neutral 0.2. An offset of 0.04 either way lies in the dead zone
    // and gives 0; beyond it the whole offset counts, so 0.5 gives 0.3 and -0.3 gives -0.5. The
    // last case shows no clamp at 1: 1.4 gives 1.2.
    for (const Case& c : {Case{0.2f, 0.0f}, Case{0.24f, 0.0f}, Case{0.16f, 0.0f}, Case{0.5f, 0.3f}, Case{-0.3f, -0.5f},
                          Case{1.4f, 1.2f}}) {
        script.SetAcceleration({c.tiltX, 0.0f, -0.9f});
        // One frame per case is enough, as the tilt is followed at once and not ramped like the
        // buttons.
        engine.RunFrames(1);
        EXPECT_NEAR(car->steerInput, c.steer, 1e-5f) << "tilt " << c.tiltX;
    }
    // Tilt has the pedals only.
    EXPECT_NE(Button("TiltPanel/Accelerate"), nullptr);
    EXPECT_EQ(UiDriver::FindElement(kControls + "TiltPanel/SteerLeft"), nullptr);
}

TEST_F(MobileRace, OnlyTheShownPanelsButtonsAreHandedToTheInputManager) {
    Start();
    // A reference, so the checks after each Choose read the slots as they are then.
    const Trelvik::InputManager::MobileInput& slots = Trelvik::InputManager::instance->mobileInput;
    // Both are looked up while the touch panel is up and kept, to compare the slots with them
    // after the method has changed.
    UIButton* touchHandbrake = Button("TouchPanel/Handbrake");
    UIButton* touchAccelerate = Button("TouchPanel/Accelerate");
    EXPECT_EQ(slots.brake.get(), Button("TouchPanel/Brake"));
    EXPECT_EQ(slots.handBrake.get(), Button("TouchPanel/Handbrake"));
    EXPECT_EQ(slots.nitro.get(), Button("TouchPanel/Nitro"));
    EXPECT_EQ(slots.steerLeft.get(), Button("TouchPanel/SteerLeft"));

    Choose("Tilt");
    EXPECT_EQ(slots.accelerate.get(), Button("TiltPanel/Accelerate"));
    EXPECT_EQ(slots.brake.get(), Button("TiltPanel/Brake"));
    // The tilt panel has no handbrake: the slot keeps the touch panel's, which is hidden and reads 0.
    EXPECT_EQ(slots.handBrake.get(), touchHandbrake);

    Choose("Steer");
    EXPECT_EQ(slots.accelerate.get(), Button("SteerPanel/Accelerate"));
    EXPECT_NE(slots.accelerate.get(), touchAccelerate);

    // A method the game does not know changes nothing.
    Choose("Joystick");
    EXPECT_TRUE(Shown("SteerPanel"));
    EXPECT_EQ(control->mobileSteerType, SteerType::SteerToSteer);
}

TEST_F(MobileRace, PauseAfterTwoMethodChangesPausesOnceAndCameraAndRespawnDoTheirJob) {
    Start();
    // Two changes before the first tap: if each one hooked up the pause button again, a single tap
    // could pause and resume at once, and the state below would not be Paused.
    Choose("Tilt");
    Choose("Touch");
    ASSERT_TRUE(finger.Tap(kControls + "Actions/Pause"));
    EXPECT_EQ(RaceManager::instance->_raceState, RaceManager::RaceState::Paused);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(UiDriver::Click("RaceCanvas/PausePanel/Card/Resume"));
    engine.RunFrames(2);
    ASSERT_EQ(RaceManager::instance->_raceState, RaceManager::RaceState::Racing);
    // The controls come back with the race.
    ASSERT_TRUE(finger.Tap(kControls + "Actions/Pause"));
    EXPECT_EQ(RaceManager::instance->_raceState, RaceManager::RaceState::Paused);
    ASSERT_TRUE(UiDriver::Click("RaceCanvas/PausePanel/Card/Resume"));
    engine.RunFrames(2);

    Trelvik::PlayerCamera* camera = Trelvik::PlayerCamera::mee.get();
    ASSERT_NE(camera, nullptr);
    // Only a change of view is asked for, not a particular one, so the test does not depend on how
    // many views there are.
    const int view = camera->index;
    ASSERT_TRUE(finger.Tap(kControls + "Actions/Camera"));
    EXPECT_NE(camera->index, view);

    // Drive off the line, then ask to be put back behind the last node passed, standing still.
    ASSERT_TRUE(finger.Press(kControls + "TouchPanel/Accelerate"));
    engine.RunFrames(200);
    finger.Release();
    const Trelvik::Statistics* stats = Trelvik::Statistics::mee.get();
    ASSERT_TRUE(stats && stats->lastPassedNode);
    // Copied before the tap, so the car is measured against the node that was last passed when the
    // respawn was asked for.
    const engine::Vector3 node = stats->lastPassedNode->position();
    ASSERT_TRUE(finger.Tap(kControls + "Actions/Respawn"));
    const engine::Vector3 at = car->transform().position();
    // Distance on the ground only: height is left out, as the car need not sit at the node's own
    // height.
    EXPECT_LT(std::hypot(at.x - node.x, at.z - node.z), 1.0f);
    EXPECT_LT(glm::length(car->GetComponent<engine::RigidBody>()->velocity()), 2.0f);
}

TEST_F(MobileRace, ControlsGoWithTheRacePanelAndTheDisplaysOwnPauseGivesWay) {
    Start();
    const MobileControlManager* manager = MobileControlManager::instance.get();
    const engine::CanvasGroup* group = manager->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha, 1.0f);
    // The display's own pause button is looked up beside the controls, under their common parent.
    // activeSelf shows that the button itself is switched off, not merely hidden along with its
    // panel.
    const engine::Transform* own = manager->transform().parent()->Find("RacePanel/Pause");
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->gameObject().activeSelf());
    // Paused, the race panel is down and so are the controls: nothing of them is seen or takes a finger.
    ASSERT_TRUE(finger.Tap(kControls + "Actions/Pause"));
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->blocksRaycasts);
}

TEST(MobileControlsChoice, TouchControlsOnATouchScreenWhenAskedForOrForAChosenTiltOrWheel) {
    engine::Engine engine;
    engine::ScriptedInputBackend& script = engine::InputSubsystem::InstallScripted(engine);
    engine::KeyValueStore::UseMemory();
    engine.RunFrames(1);
    // No flag, no stored choice and no touch screen. From here each reason is tried with the
    // others absent.
    EXPECT_FALSE(content::RaceScene::TouchControlsWanted());
    content::RaceScene::touchControlsAsked = true;
    EXPECT_TRUE(content::RaceScene::TouchControlsWanted());
    content::RaceScene::touchControlsAsked = false;
    // The manager's own default is no choice; tilt and the wheel are.
    engine::KeyValueStore::SetString("MobileControlType", "Touch");
    EXPECT_FALSE(content::RaceScene::TouchControlsWanted());
    engine::KeyValueStore::SetString("MobileControlType", "Tilt");
    EXPECT_TRUE(content::RaceScene::TouchControlsWanted());
    engine::KeyValueStore::SetString("MobileControlType", "Steer");
    EXPECT_TRUE(content::RaceScene::TouchControlsWanted());
    // Clears the stored "Steer", which would otherwise keep the answer true and leave the touch
    // screen untested.
    engine::KeyValueStore::DeleteAll();
    script.SetTouchScreen(true);
    engine.RunFrames(1);
    EXPECT_TRUE(content::RaceScene::TouchControlsWanted());
}

}  // namespace
