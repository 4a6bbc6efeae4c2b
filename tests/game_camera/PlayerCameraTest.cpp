// The chase camera: where it sits, how it looks round, and the cycle through the car's camera mounts.
#include <cmath>

#include "CameraFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/render/GrayscaleEffect.h"
#include "engine/render/KeepHorizontalView.h"
#include "engine/render/NullRenderer.h"
#include "game/presentation/CameraManager.h"
#include "game/race/ReplayManager.h"

namespace cameratest {
namespace {

using engine::Key;

// Lets the camera settle and compares its place, angle and aim with fixed numbers. The car stands
// at the origin facing +z, so the camera's world position is also its offset from the car: 1.5 m
// up and 5 m back.
TEST_F(CameraFixture, ChaseViewSettlesBehindAndAboveAndDropsBackWithSpeed) {
    PlayerCamera& camera = BuildChase();
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(camera.GetComponent<engine::Camera>()->depth, -1.0f);
    EXPECT_EQ(camera.target.get(), &car->transform());
    EXPECT_EQ(camera.rigid.get(), body);
    EXPECT_EQ(camera.GetComponent<engine::Camera>()->interpolationTarget.get(), &car->transform());

    // At 60 frames a second, the rate the turn test counts with, this is ten seconds, long enough
    // for the smoothing to die out.
    engine.RunFrames(600);
    const Vector3 at = camera.transform().position();
    EXPECT_NEAR(at.x, 0.0f, 1e-3f);
    EXPECT_NEAR(at.y, 1.5f, 1e-3f);
    EXPECT_NEAR(at.z, -5.0f, 1e-3f);
    EXPECT_FLOAT_EQ(camera.GetComponent<engine::Camera>()->fieldOfView, 50.0f);
    // Looking at a point just above the car.
    const Vector3 towards = engine::Vec::Normalized(Vector3(0, 0.5f, 0) - at);
    // A dot product above 0.9999 means the two directions are less than one degree apart.
    EXPECT_GT(engine::Vec::Dot(camera.transform().forward(), towards), 0.9999f);

    // No physics is installed in this scene, so the velocity only feeds the camera and the car
    // stays at the origin. 1 m for 20 m/s is 0.05 m for each m/s, which makes z -5 - 1 = -6.
    body->SetVelocity(Vector3(0, 0, 20));  // 20 m/s pushes the camera 1 m further back
    engine.RunFrames(600);
    EXPECT_NEAR(camera.transform().position().z, -6.0f, 1e-3f);
    // The velocity is still 20, so the return to -5 comes from the flag alone.
    camera.distanceBasedOnVelocity = false;
    engine.RunFrames(600);
    EXPECT_NEAR(camera.transform().position().z, -5.0f, 1e-3f);
}

TEST_F(CameraFixture, ChaseViewSwingsRoundAfterTheCarTheShortWay) {
    PlayerCamera& camera = BuildChase();
    engine.RunFrames(600);
    car->transform().SetRotation(engine::Quat::Euler(0, 350, 0));
    engine.RunFrames(1);
    // From 0 to 350 the short way is 10° to the left, never through 180.
    const float yaw = Yaw(camera);
    // At the follow rate of 2.5 used in the turn test, one frame covers about 10 * 2.5 / 60 = 0.4°
    // to the left, a yaw near 359.6. The long way round would give about 350 * 2.5 / 60 = 14.6,
    // which fails both halves of the check.
    EXPECT_TRUE(yaw > 349.0f || yaw < 0.01f) << yaw;
    engine.RunFrames(600);
    EXPECT_LT(YawOff(Yaw(camera), 350.0f), 0.01f);
}

// In a steady turn to the right at 40° a second the view lags behind the car without a lead, and with half a
// second of lead it swings ahead into the turn; it aims past the car by lookAhead.
TEST_F(CameraFixture, ChaseViewLeadsIntoATurnAndLooksPastTheCar) {
    PlayerCamera& camera = BuildChase();
    float carYaw = 0.0f;
    // Turns the car on by the given number of frames and returns the camera's yaw less the car's:
    // below zero the view trails a right turn, above zero it leads. carYaw carries on from call to
    // call and is not wrapped, reaching 400° after both calls, so the difference has to go through
    // DeltaAngle.
    const auto turn = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            carYaw += 40.0f / 60.0f;
            car->transform().SetRotation(engine::Quat::Euler(0, carYaw, 0));
            engine.RunFrames(1);
        }
        return engine::Mathf::DeltaAngle(carYaw, Yaw(camera));
    };
    EXPECT_LT(turn(300), -10.0f);  // plain following: 40 / 2.5 = 16° behind
    camera.turnLead = 0.5f;
    const float ahead = turn(300);
    EXPECT_GT(ahead, 2.0f);  // 20° of lead less the 16° of lag
    EXPECT_LT(ahead, PlayerCamera::kMaxTurnLead);

    // Straight again, the lead goes and the view settles behind the car, aiming 6 m past it.
    camera.lookAhead = 6.0f;
    engine.RunFrames(600);
    EXPECT_LT(YawOff(Yaw(camera), carYaw), 0.01f);
    // The car is at the origin, so its position can be left out of the sum: the aim is
    // lookAtHeight up and 6 m along the car's own forward, which now points along a yaw of 400°,
    // that is 40°.
    const Vector3 aim = Vector3(0, camera.lookAtHeight, 0) + car->transform().forward() * 6.0f;
    const Vector3 towards = engine::Vec::Normalized(aim - camera.transform().position());
    EXPECT_GT(engine::Vec::Dot(camera.transform().forward(), towards), 0.9999f);
}

// On a camera that keeps its side-to-side view, the chase and cockpit angles are those of the 16:9 screen: an
// upright picture gets the same width of view.
TEST_F(CameraFixture, ViewAnglesKeepTheirWidthOnAnUprightScreen) {
    // The renderer goes in before the scene is built, so the upright size, 720 by 1280, is there
    // from the first frame.
    engine.AddSubsystem(std::make_unique<engine::NullRenderer>(glm::ivec2(720, 1280)));
    // With three mounts the cycle passes over the second one, hence its name: two switches lead
    // from the bonnet, index 0, straight to the cockpit, index 2.
    PlayerCamera& camera = BuildChase({"Bonnet", "Skipped", "Cockpit"});
    car->transform().Find("Body/Cockpit")->GetComponent<Trelvik::ChildCameraPosition>()->mode = Mode::FirstPerson;
    engine::Camera& lens = *camera.GetComponent<engine::Camera>();
    // From here there are two angles to tell apart: keep.fieldOfView holds the one meant for 16:9,
    // and the lens holds what is drawn.
    auto& keep = camera.gameObject().AddComponent<engine::KeepHorizontalView>();
    constexpr float kUpright = 720.0f / 1280.0f;
    engine.RunFrames(2);
    // The chase angle is the 16:9 one, widened for the upright screen (here up to keep's limit).
    EXPECT_FLOAT_EQ(keep.fieldOfView, PlayerCamera::kChaseFieldOfView);
    EXPECT_FLOAT_EQ(lens.fieldOfView, keep.FieldOfViewFor(kUpright));
    // The width that 50° gives at 16:9 would take about 112° at 9:16, so an angle above 100 can
    // only be a widened one.
    EXPECT_GT(lens.fieldOfView, 100.0f);
    camera.SwitchCameras();  // bonnet
    camera.SwitchCameras();  // cockpit
    ASSERT_EQ(camera.cameraMode, Mode::FirstPerson);
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(keep.fieldOfView, PlayerCamera::kFirstPersonFieldOfView);
    EXPECT_FLOAT_EQ(lens.fieldOfView, keep.FieldOfViewFor(kUpright));
}

// The keys held together and the yaw the chase view must settle at, given in 0 .. 360, so a look
// to the left is 270 and not -90.
struct LookCase {
    const char* name;
    std::vector<Key> held;
    float expectedYaw;
};

class LookKeys : public CameraFixture, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LookKeys, TurnTheChaseView) {
    PlayerCamera& camera = BuildChase();
    // The view settles behind the car first, so the turn starts from a yaw near 0.
    engine.RunFrames(300);
    for (Key key : GetParam().held) script.HoldKey(key);
    engine.RunFrames(600);
    EXPECT_LT(YawOff(Yaw(camera), GetParam().expectedYaw), 0.05f) << Yaw(camera);

    // Let go: back behind the car.
    script.ReleaseAllKeys();
    // Nothing resets the look flags by hand: the camera has to drop all three once the keys are
    // up.
    engine.RunFrames(600);
    EXPECT_LT(YawOff(Yaw(camera), 0.0f), 0.05f);
    EXPECT_FALSE(camera.lookLeft || camera.lookRight || camera.lookBack);
}

// Left and right together must look back at 180. They do not cancel out to the plain view at 0.
INSTANTIATE_TEST_SUITE_P(Keyboard, LookKeys,
                         ::testing::Values(LookCase{"Left", {Key::Q}, 270.0f}, LookCase{"Right", {Key::E}, 90.0f},
                                           LookCase{"Back", {Key::C}, 180.0f},
                                           LookCase{"LeftAndRightLookBack", {Key::Q, Key::E}, 180.0f}),
                         [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

TEST_F(CameraFixture, PadBumpersTogetherLookBack) {
    PlayerCamera& camera = BuildChase();
    // The device is fixed by hand with detection off, so the test does not depend on which one
    // would be picked.
    input->autoDetectInputDevice = false;
    input->inputDevice = Trelvik::InputManager::InputDevice::XboxController;
    script.ConnectGamepad();
    script.HoldGamepadButton(engine::GamepadButton::LB);
    script.HoldGamepadButton(engine::GamepadButton::RB);
    engine.RunFrames(600);
    EXPECT_TRUE(camera.lookBack);
    EXPECT_LT(YawOff(Yaw(camera), 180.0f), 0.05f);
}

TEST_F(CameraFixture, ReversingFasterThanTwoTurnsTheChaseViewRound) {
    struct Case {
        float speed;
        bool looksBack;
    };
    // The car faces +z, so a negative speed is reversing. The limit itself counts: -2 turns the
    // view round, -1.9 does not, and driving forward at 5 never does.
    for (Case c : {Case{-3.0f, true}, Case{-2.0f, true}, Case{-1.9f, false}, Case{5.0f, false}}) {
        PlayerCamera& camera = BuildChase();
        body->SetVelocity(Vector3(0, 0, c.speed));
        engine.RunFrames(600);
        EXPECT_EQ(camera.lookBack, c.looksBack) << c.speed;
        EXPECT_LT(YawOff(Yaw(camera), c.looksBack ? 180.0f : 0.0f), 0.05f) << c.speed;
        // Each pass builds a scene of its own. Removing the old one at once keeps a second car
        // tagged Player, and a second camera, out of the next pass.
        engine::DestroyImmediate(camera.gameObject());
        engine::DestroyImmediate(*car);
        engine::DestroyImmediate(input->gameObject());
    }
}

// The on-screen look-back button sets lookBack from its own update, before or after the camera's.
class LookBackButton : public engine::Behaviour {
    BR_COMPONENT(LookBackButton)
public:
    bool pressed = false;
    void Update() override {
        // The button only ever sets the flag. After its release the camera must clear lookBack
        // itself, which the second half of the test checks.
        if (pressed && PlayerCamera::mee) PlayerCamera::mee->lookBack = true;
    }
};

TEST_F(CameraFixture, LookBackButtonWorksWhicheverUpdatesFirst) {
    // The button is created before the camera in one pass and after it in the other, to get both
    // update orders. If the camera cleared the flag at the wrong moment, one of the two passes
    // would lose the press.
    for (bool buttonFirst : {true, false}) {
        engine.scene().BeginBuild();
        LookBackButton* button = nullptr;
        if (buttonFirst) button = &engine::CreateObject("Button").AddComponent<LookBackButton>();
        input = &engine::CreateObject("InputManager").AddComponent<Trelvik::InputManager>();
        car = &PlayerCar();
        PlayerCamera& camera = ChaseCamera();
        if (!buttonFirst) button = &engine::CreateObject("Button").AddComponent<LookBackButton>();
        engine.scene().EndBuild();

        button->pressed = true;
        engine.RunFrames(600);
        EXPECT_LT(YawOff(Yaw(camera), 180.0f), 0.05f) << "button first: " << buttonFirst;
        button->pressed = false;
        engine.RunFrames(600);
        EXPECT_LT(YawOff(Yaw(camera), 0.0f), 0.05f) << "button first: " << buttonFirst;

        engine::DestroyImmediate(button->gameObject());
        engine::DestroyImmediate(camera.gameObject());
        engine::DestroyImmediate(*car);
        engine::DestroyImmediate(input->gameObject());
    }
}

TEST_F(CameraFixture, WithoutAnInputManagerTheCameraStillChases) {
    engine.scene().BeginBuild();
    // The mount is there so that the V key would have a view to switch to if it were heeded.
    car = &PlayerCar({"A"});
    PlayerCamera& camera = ChaseCamera();
    engine.scene().EndBuild();
    // With an input manager, C would turn the view to 180 and V would step to the mount. Without
    // one both keys are ignored, and the camera ends in its usual place 5 m behind the car.
    script.HoldKey(Key::C);
    script.TapKey(Key::V);
    engine.RunFrames(600);
    EXPECT_EQ(camera.cameraMode, Mode::Chase);
    EXPECT_LT(YawOff(Yaw(camera), 0.0f), 0.05f);
    EXPECT_NEAR(camera.transform().position().z, -5.0f, 1e-3f);
}

// The mounts to put on the car, and the index expected after each press in turn.
struct CycleCase {
    const char* name;
    std::vector<std::string> mounts;
    std::vector<int> indices;  // index after each switch; -1 = back to the chase view
};

class MountCycle : public CameraFixture, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(MountCycle, SwitchButtonCyclesChaseAndMounts) {
    const CycleCase& c = GetParam();
    PlayerCamera& camera = BuildChase(c.mounts);
    engine.RunFrames(2);
    // The camera has collected the mounts by now, in the order they were created. The size is
    // asserted first because the loop below indexes by it.
    ASSERT_EQ(camera.fixedCamPosition.size(), c.mounts.size());
    for (size_t i = 0; i < c.mounts.size(); ++i) EXPECT_EQ(camera.fixedCamPosition[i]->name(), c.mounts[i]);

    for (int expected : c.indices) {
        // One tap and one frame make exactly one step of the cycle.
        script.TapKey(Key::V);
        engine.RunFrames(1);
        EXPECT_EQ(camera.index, expected);
        if (expected < 0) {
            EXPECT_EQ(camera.cameraMode, Mode::Chase);
            continue;
        }
        EXPECT_EQ(camera.cameraMode, Mode::Fixed);
        // Only reached for an index of 0 or more, so the cast to size_t is sound. A fixed view
        // takes over the mount's pose within the same frame, with no easing, so the position must
        // match exactly.
        const Transform& mount = *camera.fixedCamPosition[static_cast<size_t>(expected)];
        EXPECT_EQ(camera.transform().position(), mount.position()) << mount.name();
        EXPECT_LT(engine::Quat::Angle(camera.transform().rotation(), mount.rotation()), 1e-3f);
    }
}

// The second mount, index 1, is passed over whenever there is one: four mounts give 0, 2, 3 and
// then -1, while two give 0 and go straight back to the chase. With no mounts each press leaves
// the index at -1.
INSTANTIATE_TEST_SUITE_P(Mounts, MountCycle,
                         ::testing::Values(CycleCase{"ThreeSkipTheSecond", {"A", "B", "C"}, {0, 2, -1, 0}},
                                           CycleCase{"TwoGiveOnlyTheFirst", {"A", "B"}, {0, -1, 0, -1}},
                                           CycleCase{"Four", {"A", "B", "C", "D"}, {0, 2, 3, -1}},
                                           CycleCase{"One", {"A"}, {0, -1}},
                                           CycleCase{"NoneStayOnTheChase", {}, {-1, -1}}),
                         [](const ::testing::TestParamInfo<CycleCase>& info) { return std::string(info.param.name); });

TEST_F(CameraFixture, InactiveMountsAreLeftOutAndPadBackSwitches) {
    PlayerCamera& camera = BuildChase({"A", "Hidden", "B", "C"});
    // Switched off before the first frame, so the camera does not collect it, and B moves up from
    // place 2 to place 1.
    engine::Find("PlayerCar/Body/Hidden")->SetActive(false);
    engine.RunFrames(2);
    ASSERT_EQ(camera.fixedCamPosition.size(), 3u);
    EXPECT_EQ(camera.fixedCamPosition[1]->name(), "B");

    input->autoDetectInputDevice = false;
    input->inputDevice = Trelvik::InputManager::InputDevice::XboxController;
    script.ConnectGamepad();
    script.HoldGamepadButton(engine::GamepadButton::Back);
    // The button stays down for all three frames. Read as a hold it would step through 0, 2 and
    // -1, so an index of 0 shows that only the first frame counted.
    engine.RunFrames(3);  // a press, not a hold
    EXPECT_EQ(camera.index, 0);
}

TEST_F(CameraFixture, FirstPersonMountClampsItsLookOffsets) {
    PlayerCamera& camera = BuildChase({"Cockpit"});
    // The mode is set on the mount itself, and the camera takes it over when it switches there.
    engine::Find("PlayerCar/Body/Cockpit")->GetComponent<Trelvik::ChildCameraPosition>()->mode = Mode::FirstPerson;
    engine.RunFrames(2);
    camera.SwitchCameras();
    ASSERT_EQ(camera.cameraMode, Mode::FirstPerson);
    // The whole turn has to come off before the limits are applied: 400 - 360 = 40 is kept,
    // whereas clamping 400 directly would give the upper limit instead.
    camera.x = 400.0f;  // brought to 40 first, inside the limits
    camera.y = -50.0f;  // below the lowest pitch
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(camera.x, 40.0f);
    EXPECT_FLOAT_EQ(camera.y, -20.0f);
    EXPECT_FLOAT_EQ(camera.GetComponent<engine::Camera>()->fieldOfView, 60.0f);
    // The y offset is the pitch and x is the yaw, so they go into Euler in swapped order. The car
    // is not turned, so the world rotation equals the offsets.
    const engine::Quaternion expected = engine::Quat::Euler(-20.0f, 40.0f, 0.0f);
    EXPECT_LT(engine::Quat::Angle(camera.transform().rotation(), expected), 1e-3f);
}

TEST_F(CameraFixture, MountGoneWithItsPartFallsBackToTheChase) {
    PlayerCamera& camera = BuildChase({"A"});
    engine.RunFrames(2);
    camera.SwitchCameras();
    engine.RunFrames(1);
    ASSERT_EQ(camera.cameraMode, Mode::Fixed);
    // Two frames follow, which leaves room for the mount to go and for the camera to notice. It
    // must then drop both the mode and the index, since the index would point at a mount that no
    // longer exists.
    engine::Destroy(*engine::Find("PlayerCar/Body/A"));
    engine.RunFrames(2);
    EXPECT_EQ(camera.cameraMode, Mode::Chase);
    EXPECT_EQ(camera.index, -1);
}

TEST_F(CameraFixture, EndOfTheCycleHandsAReplayToTheCinematicCamera) {
    engine.scene().BeginBuild();
    input = &engine::CreateObject("InputManager").AddComponent<Trelvik::InputManager>();
    car = &PlayerCar({"A"});
    PlayerCamera& camera = ChaseCamera();
    SceneObject& cinematicObject = engine::CreateObject("CinematicCamera");
    engine::Camera& cinematic = cinematicObject.AddComponent<engine::Camera>();
    Trelvik::CameraManager& cameras = engine::CreateObject("CameraManager").AddComponent<Trelvik::CameraManager>();
    // The manager gets its cameras before EndBuild, as it needs both to hand over from one to the
    // other.
    cameras.playerCamera = camera.GetComponent<engine::Camera>();
    cameras.cinematicCamera = cinematic;
    Trelvik::ReplayManager& replay = engine::CreateObject("Replay").AddComponent<Trelvik::ReplayManager>();
    engine.scene().EndBuild();
    engine.RunFrames(2);
    // A known start: the player camera on and the cinematic one off.
    cameras.ActivatePlayerCamera();

    // With one mount, two switches are a full cycle: index 0, then back to -1.
    camera.SwitchCameras();
    camera.SwitchCameras();  // back to the chase while not replaying: the player camera stays
    EXPECT_TRUE(camera.GetComponent<engine::Camera>()->enabled());
    // The same two switches are made again, and now the end of the cycle turns the cinematic
    // camera on. The player camera still returns to the chase mode, so it is ready for the next
    // time it is chosen.
    replay.replayState = Trelvik::ReplayManager::ReplayState::Playing;
    camera.SwitchCameras();
    camera.SwitchCameras();
    EXPECT_EQ(camera.cameraMode, Mode::Chase);
    EXPECT_TRUE(cinematic.enabled());
    EXPECT_FALSE(camera.GetComponent<engine::Camera>()->enabled());
}

TEST_F(CameraFixture, GreyLookSwitchesOffOnTheMainCamera) {
    PlayerCamera& camera = BuildChase();
    // The tag makes this the main camera, the one whose effect is to be switched off.
    camera.gameObject().SetTag("MainCamera");
    engine::GrayscaleEffect& grey = camera.gameObject().AddComponent<engine::GrayscaleEffect>();
    engine.RunFrames(1);
    camera.ChangeCameraToGreyScaleDisable();
    EXPECT_FALSE(grey.enabled());
}

}  // namespace
}  // namespace cameratest

namespace cameratest {
namespace {

// Follows the camera frame by frame while a bank stands where it wants to be, then takes the bank
// away. Coming in may be quick, as the view must never be inside the bank, but going out has to be
// gradual.
TEST_F(CameraFixture, ChaseViewComesInFrontOfARiseBehindTheCarAndGoesBackOut) {
    engine::PhysicsSubsystem::Install(engine);
    PlayerCamera& camera = BuildChase();
    // Physics runs here and there is no floor under the car, so a body that is not kinematic would
    // fall.
    body->SetIsKinematic(true);
    // A bank behind the car, from 2 m back, whose top is 3 m up: the camera's place 5 m back is inside it.
    SceneObject& bank = engine::CreateObject("Bank");
    bank.SetLayer(engine::LayerMask::NameToLayer("Ground"));
    // With a size of 20 by 3 by 20 the bank reaches from z -22 to -2 and from y 0 to 3.
    bank.transform().SetPosition(Vector3(0, 1.5f, -12));
    bank.AddComponent<engine::BoxCollider>().SetSize(Vector3(20, 3, 20));
    const uint32_t ground = engine::LayerMask::GetMask({"Ground"});
    const Vector3 pivot(0, 1, 0);  // the line to the camera starts a metre above the car
    for (int frame = 0; frame < 600; ++frame) {
        engine.RunFrames(1);
        const Vector3 at = camera.transform().position();
        // Outside the bank means in front of its face at z -2 or above its top at 3. This is
        // checked on each frame, so a view that only ends up in the right place is not enough.
        ASSERT_TRUE(at.z > -2.0f || at.y > 3.0f)
            << "inside the bank at frame " << frame << ": " << at.y << ", " << at.z;
        // Being outside is not enough either: from beyond the top the bank could still cover the
        // car, so the line from the pivot to the camera must be free of ground.
        ASSERT_FALSE(engine::Physics::Raycast(pivot, at - pivot, engine::Vec::Distance(at, pivot), ground))
            << "the bank hides the car at frame " << frame;
    }
    const Vector3 at = camera.transform().position();
    EXPECT_LT(at.z, -1.0f);  // still behind the car, as close to the bank as the probe lets it
    // The camera keeps off the face by at least half the probe's radius.
    EXPECT_GT(at.z, -2.0f + PlayerCamera::kWallProbeRadius * 0.5f);

    // With the bank gone the camera eases back out to its place, and never jumps there.
    bank.transform().SetPosition(Vector3(0, 1.5f, -40));
    // The bank now spans z -50 to -30, far behind the camera's place at -5. About 3 m are left to
    // go, so a jump would break the limit of 0.5 m a frame, and the first check lets the camera
    // move only backwards.
    float before = camera.transform().position().z;
    for (int frame = 0; frame < 20; ++frame) {
        engine.RunFrames(1);
        const float z = camera.transform().position().z;
        EXPECT_LT(z, before + 1e-4f);
        EXPECT_GT(z, before - 0.5f) << "jumped out at frame " << frame;
        before = z;
    }
    engine.RunFrames(600);
    EXPECT_NEAR(camera.transform().position().y, 1.5f, 1e-3f);
    EXPECT_NEAR(camera.transform().position().z, -5.0f, 1e-3f);
}

// Off the car's line the ground still lifts the camera: a bank beside the sight line keeps it above.
TEST_F(CameraFixture, ChaseViewStaysAboveTheGroundUnderIt) {
    engine::PhysicsSubsystem::Install(engine);
    PlayerCamera& camera = BuildChase();
    body->SetIsKinematic(true);
    camera.height = 0.2f;  // lower than the slab under the camera
    SceneObject& slab = engine::CreateObject("Slab");
    slab.SetLayer(engine::LayerMask::NameToLayer("Ground"));
    // The slab spans z -12 to -4 and its top is at 0.25 + 0.25 = 0.5, so the camera's place at z
    // -5 lies over it, and a height of 0.2 would put the camera inside.
    slab.transform().SetPosition(Vector3(0, 0.25f, -8));
    slab.AddComponent<engine::BoxCollider>().SetSize(Vector3(4, 0.5f, 8));
    engine.RunFrames(600);
    // The ground decides the height here: the slab's top plus groundClearance replaces the 0.2
    // asked for, while the distance stays at 5 m.
    EXPECT_NEAR(camera.transform().position().y, 0.5f + camera.groundClearance, 1e-3f);
    EXPECT_NEAR(camera.transform().position().z, -5.0f, 1e-2f);
}

}  // namespace
}  // namespace cameratest
