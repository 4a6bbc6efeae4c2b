// A real race scene driven from the keyboard: the race scene as the game builds it, scripted keys as the only
// driver of the player's car. The car waits on the grid under the grid camera, and after "GO!" the player
// drives it through the first corner of every shipped track with the arrow keys, seen from the chase camera;
// the view, look, pause and respawn keys work in the same race, and the camera rig keeps the race's one listener
// on whichever camera films.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HeadlessRace.h"
#include "content/RaceScene.h"
#include "content/TrackDesign.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Vec.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/render/Camera.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiSubsystem.h"
#include "game/control/InputManager.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/CinematicCamera.h"
#include "game/presentation/PlayerCamera.h"
#include "game/race/ProgressTracker.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/race/WaypointCircuit.h"
#include "game/vehicle/Car_Controller.h"

namespace {

using engine::Key;
using engine::Mathf;
using engine::Vec;
using engine::Vector3;
using Trelvik::CameraManager;
using Trelvik::PlayerCamera;
using Trelvik::RaceManager;

constexpr float kFrameTime = 0.02f;
// Seconds after "GO!" the player has to get through the first corner.
constexpr float kCornerTime = 40.0f;
// The car counts as on the road this close to the route's centre line (the widest road is 30 m).
constexpr float kOnRoad = 15.0f;

float Heading(const Vector3& direction) {
    return std::atan2(direction.x, direction.z) * Mathf::Rad2Deg;
}

// Where the first corner of the route ends, measured from `from` along the route: past the first point where the
// route has turned 45° from its heading at `from`, the first place where it holds its heading for 30 m.
float FirstCornerExit(Trelvik::WaypointCircuit& route, float from) {
    const auto heading = [&route](float d) { return Heading(route.GetRoutePoint(d).direction); };
    const float start = heading(from);
    float d = from;
    while (d < from + route.Length && std::fabs(Mathf::DeltaAngle(start, heading(d))) < 45.0f) d += 5.0f;
    while (d < from + route.Length && std::fabs(Mathf::DeltaAngle(heading(d), heading(d + 30.0f))) > 3.0f) d += 5.0f;
    return d;
}

// The race as `./run --race` builds it, with a script for the player's devices.
class RaceDrive : public ::testing::TestWithParam<std::string> {
protected:
    RaceDrive() : race(kFrameTime), engine(race.engine), keys(race.script) {}

    void Load(const std::string& track) {
        content::RaceScene::Overrides overrides;
        overrides.seed = 12345;
        ASSERT_TRUE(testsupport::LoadShippedRace(engine, track, overrides));
        player = engine::FindWithTag("Player");
        ASSERT_NE(player, nullptr);
        car = player->GetComponent<Trelvik::Car_Controller>();
        tracker = player->GetComponent<Trelvik::ProgressTracker>();
        ASSERT_TRUE(car && tracker && tracker->circuit && RaceManager::instance && CameraManager::instance);
    }

    void Release(std::initializer_list<Key> list) {
        for (Key key : list) keys.ReleaseKey(key);
    }

    // One frame of a player at the keyboard: the arrows steer at the route ahead, a little at a time as the
    // steering eases in, and the throttle is lifted for the brake when the car is too fast for the turn.
    void DriveOneFrame() {
        const engine::Transform& body = player->transform();
        const float angle = Vec::SignedAngle(body.forward(), tracker->target->position() - body.position(), Vec::Up());
        const float wantedSteer = Mathf::Clamp(angle / 15.0f, -1.0f, 1.0f);
        Release({Key::LeftArrow, Key::RightArrow, Key::UpArrow, Key::DownArrow});
        if (wantedSteer > car->steerInput + 0.05f) keys.HoldKey(Key::RightArrow);
        if (wantedSteer < car->steerInput - 0.05f) keys.HoldKey(Key::LeftArrow);
        const float limit = std::fabs(angle) > 8.0f ? 45.0f : 70.0f;
        keys.HoldKey(car->currentSpeed > limit ? Key::DownArrow : Key::UpArrow);
        engine.RunFrames(1);
    }

    // Horizontal distance from the car to the route's centre line where its progress stands.
    float OffRoute() const {
        const Vector3 on = tracker->circuit->GetRoutePoint(tracker->progressDistance).position;
        const Vector3 at = player->transform().position();
        return std::hypot(at.x - on.x, at.z - on.z);
    }

    // The chase camera's place relative to the car: how far ahead of the car (negative: behind), to its right,
    // and above it.
    Vector3 CameraFromCar() const {
        const engine::Transform& body = player->transform();
        const Vector3 offset = CameraManager::instance->playerCamera->transform().position() - body.position();
        return Vector3(Vec::Dot(offset, body.forward()), Vec::Dot(offset, body.right()), offset.y);
    }

    void RunUntilGo() {
        for (int frame = 0; frame < 30 * 50 && !RaceManager::instance->raceStarted; ++frame) {
            keys.HoldKey(Key::UpArrow);
            engine.RunFrames(1);
        }
        ASSERT_TRUE(RaceManager::instance->raceStarted);
    }

    testsupport::HeadlessRace race;
    engine::Engine& engine;
    engine::ScriptedInputBackend& keys;
    engine::SceneObject* player = nullptr;
    Trelvik::Car_Controller* car = nullptr;
    Trelvik::ProgressTracker* tracker = nullptr;
};

TEST_P(RaceDrive, KeyboardDrivesFromTheGridThroughTheFirstCorner) {
    Load(GetParam());
    if (HasFatalFailure()) return;
    CameraManager& cameras = *CameraManager::instance;
    const Vector3 grid = player->transform().position();

    // On the grid: the grid camera films, and the throttle held early moves nothing.
    EXPECT_TRUE(cameras.startingGridCamera->enabled());
    EXPECT_FALSE(cameras.playerCamera->enabled());
    RunUntilGo();
    if (HasFatalFailure()) return;
    EXPECT_LT(Vec::Distance(player->transform().position(), grid), 0.5f);

    // From "GO!" the chase camera follows the car and hears the race.
    engine.RunFrames(1);
    EXPECT_TRUE(cameras.playerCamera->enabled());
    EXPECT_FALSE(cameras.startingGridCamera->enabled());
    EXPECT_EQ(cameras.audioListener->transform().parent(), &cameras.playerCamera->transform());

    const float exit = FirstCornerExit(*tracker->circuit, std::max(tracker->progressDistance, 0.0f));
    float worstOffRoute = 0.0f;
    for (int frame = 0; frame * kFrameTime < kCornerTime && tracker->progressDistance < exit + 20.0f; ++frame) {
        DriveOneFrame();
        worstOffRoute = std::max(worstOffRoute, OffRoute());
    }
    EXPECT_GE(tracker->progressDistance, exit + 20.0f)
        << "stuck at " << tracker->progressDistance << " m of the route, first corner ends at " << exit << " m";
    EXPECT_LT(worstOffRoute, kOnRoad);
    EXPECT_GT(car->currentSpeed, 20.0f);
    const float routeHeading = Heading(tracker->circuit->GetRoutePoint(tracker->progressDistance).direction);
    EXPECT_LT(std::fabs(Mathf::DeltaAngle(routeHeading, player->transform().eulerAngles().y)), 25.0f);

    // The keyboard stayed the player's device, and the chase camera sits behind and above the car.
    EXPECT_EQ(Trelvik::InputManager::instance->inputDevice, Trelvik::InputManager::InputDevice::Keyboard);
    const Vector3 camera = CameraFromCar();
    EXPECT_LT(camera.x, -3.0f);
    EXPECT_GT(camera.z, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(ShippedTracks, RaceDrive, ::testing::ValuesIn(content::TrackDesign::ShippedTracks()),
                         [](const auto& info) { return info.param; });

// The other keys of a race, on the first track: look back and left, the car's own views, pause and respawn.
TEST_F(RaceDrive, ViewLookPauseAndRespawnKeys) {
    Load(content::TrackDesign::ShippedTracks().front());
    if (HasFatalFailure()) return;
    RunUntilGo();
    if (HasFatalFailure()) return;
    for (int frame = 0; frame < 8 * 50; ++frame) DriveOneFrame();
    Release({Key::LeftArrow, Key::RightArrow, Key::UpArrow, Key::DownArrow});
    PlayerCamera& view = *CameraManager::instance->playerCamera->GetComponent<PlayerCamera>();

    {
        SCOPED_TRACE("C looks back, Q looks left");
        keys.HoldKey(Key::C);
        engine.RunFrames(90);
        EXPECT_GT(CameraFromCar().x, 2.0f);  // in front of the car, looking back at it
        keys.ReleaseKey(Key::C);
        keys.HoldKey(Key::Q);
        engine.RunFrames(90);
        EXPECT_GT(CameraFromCar().y, 2.0f);  // off the car's right side, looking across it to the left
        keys.ReleaseKey(Key::Q);
        engine.RunFrames(120);
        EXPECT_LT(CameraFromCar().x, -2.0f);  // back behind it
    }
    {
        SCOPED_TRACE("V steps through the car's mounts and back to the chase");
        ASSERT_FALSE(view.fixedCamPosition.empty());
        keys.TapKey(Key::V);
        engine.RunFrames(1);
        EXPECT_EQ(view.index, 0);
        EXPECT_NE(view.cameraMode, PlayerCamera::CameraMode::Chase);
        EXPECT_LT(Vec::Distance(view.transform().position(), view.fixedCamPosition[0]->position()), 0.01f);
        bool cockpit = false;
        for (int press = 0; press < 8 && view.cameraMode != PlayerCamera::CameraMode::Chase; ++press) {
            keys.TapKey(Key::V);
            engine.RunFrames(1);
            cockpit = cockpit || view.cameraMode == PlayerCamera::CameraMode::FirstPerson;
        }
        EXPECT_TRUE(cockpit) << "the cockpit view is on the way";
        EXPECT_EQ(view.cameraMode, PlayerCamera::CameraMode::Chase);
        EXPECT_EQ(view.index, -1);
    }
    {
        SCOPED_TRACE("Escape pauses and resumes");
        keys.TapKey(Key::Escape);
        engine.RunFrames(1);
        EXPECT_EQ(RaceManager::instance->_raceState, RaceManager::RaceState::Paused);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        const Vector3 frozen = player->transform().position();
        engine.RunFrames(30);
        EXPECT_LT(Vec::Distance(player->transform().position(), frozen), 0.01f);
        keys.TapKey(Key::Escape);
        engine.RunFrames(1);
        EXPECT_EQ(RaceManager::instance->_raceState, RaceManager::RaceState::Racing);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    }
    {
        SCOPED_TRACE("Return puts the car back at the last route node it passed");
        const Trelvik::Statistics* stats = player->GetComponent<Trelvik::Statistics>();
        ASSERT_TRUE(stats && stats->lastPassedNode);
        const Vector3 node = stats->lastPassedNode->position();
        keys.TapKey(Key::Return);
        engine.RunFrames(1);
        const Vector3 at = player->transform().position();
        EXPECT_LT(std::hypot(at.x - node.x, at.z - node.z), 0.5f);
    }
}

// The race's camera rig: one listener in the whole scene, and the replay camera on the track's own camera points,
// handed to and back from the replay panel's camera button.
TEST_F(RaceDrive, OneListenerAndTheReplayCameraOnTheTracksPoints) {
    Load(content::TrackDesign::ShippedTracks().front());
    if (HasFatalFailure()) return;
    RunUntilGo();
    if (HasFatalFailure()) return;
    for (int frame = 0; frame < 3 * 50; ++frame) DriveOneFrame();
    CameraManager& cameras = *CameraManager::instance;
    EXPECT_EQ(engine::FindObjectsOfType<engine::AudioListener>(true).size(), 1u);

    Trelvik::CinematicCamera* film = cameras.cinematicCamera->GetComponent<Trelvik::CinematicCamera>();
    ASSERT_NE(film, nullptr);
    ASSERT_FALSE(film->cameraPositions.empty());
    cameras.ActivateCinematicCamera();
    engine.RunFrames(1);
    EXPECT_TRUE(cameras.cinematicCamera->enabled());
    EXPECT_FALSE(cameras.playerCamera->enabled());
    EXPECT_EQ(cameras.audioListener->transform().parent(), &cameras.cinematicCamera->transform());
    ASSERT_TRUE(film->closestPosition);
    const Vector3 car = player->transform().position();
    for (const auto& point : film->cameraPositions)
        EXPECT_LE(Vec::Distance(film->closestPosition->position(), car), Vec::Distance(point->position(), car) + 1e-3f);
    EXPECT_LT(Vec::Distance(cameras.cinematicCamera->transform().position(), film->closestPosition->position()), 1e-3f);

    cameras.SwicthBetweenReplayCameras();
    EXPECT_TRUE(cameras.playerCamera->enabled());
    EXPECT_FALSE(cameras.cinematicCamera->enabled());
    EXPECT_EQ(cameras.audioListener->transform().parent(), &cameras.playerCamera->transform());
}

}  // namespace
