// Which race camera is on, where the one audio listener is, and the minimap camera.
#include "CameraFixture.h"
#include "engine/audio/AudioListener.h"
#include "game/presentation/CameraManager.h"
#include "game/race/RaceManager.h"

namespace cameratest {
namespace {

using Trelvik::CameraManager;

// A scene of five cameras, or six with the minimap, wired into one CameraManager. Build fills the
// manager's camera fields before EndBuild, so they are set by the first frame a test runs, and
// returns the manager for the test to drive. The camera pointers stay here so that tests can
// compare them with what the manager switched on.
class CameraSwitching : public CameraFixture {
protected:
    engine::Camera& AddCamera(const char* name) {
        SceneObject& object = engine::CreateObject(name);
        // The object's index becomes its x, so the cameras do not share one place.
        object.transform().SetPosition(Vector3(static_cast<float>(object.id().index), 3, 0));
        return object.AddComponent<engine::Camera>();
    }

    CameraManager& Build(bool withMinimap = false) {
        engine.scene().BeginBuild();
        grid = &AddCamera("GridCamera");
        grid2 = &AddCamera("GridCamera2");
        grid3 = &AddCamera("GridCamera3");
        player = &AddCamera("PlayerCamera");
        player->gameObject().AddComponent<PlayerCamera>();
        cinematic = &AddCamera("CinematicCamera");
        // An extra listener for the manager to clear away: after one frame the first test expects
        // a single listener in the whole scene.
        strayListener = &player->gameObject().AddComponent<engine::AudioListener>();
        CameraManager& cameras = engine::CreateObject("CameraManager").AddComponent<CameraManager>();
        cameras.startingGridCamera = grid;
        cameras.playerCamera = player;
        cameras.cinematicCamera = cinematic;
        cameras.StartingGridCamera2 = grid2;
        cameras.StartingGridCamera3 = grid3;
        if (withMinimap) cameras.minimapCamera = minimap = &AddCamera("MinimapCamera");
        engine.scene().EndBuild();
        return cameras;
    }

    // The listener rides on camera, exactly at its eyes.
    void ExpectListenerOn(const CameraManager& cameras, const engine::Camera& camera) {
        // The parent alone would still allow an offset, so the local position and rotation must be
        // zero as well.
        const Transform& ears = cameras.audioListener->transform();
        EXPECT_EQ(ears.parent(), &camera.transform());
        EXPECT_EQ(ears.localPosition(), engine::Vec::Zero());
        EXPECT_EQ(ears.localRotation(), engine::Quat::Identity());
    }

    engine::Camera *grid = nullptr, *grid2 = nullptr, *grid3 = nullptr, *player = nullptr, *cinematic = nullptr,
                   *minimap = nullptr;
    engine::AudioListener* strayListener = nullptr;
};

TEST_F(CameraSwitching, OneListenerOfItsOwnReplacesEveryOther) {
    CameraManager& cameras = Build();
    engine.RunFrames(1);
    ASSERT_TRUE(cameras.audioListener);
    EXPECT_EQ(cameras.audioListener->gameObject().name(), "AudioListener");
    EXPECT_EQ(engine::FindObjectsOfType<engine::AudioListener>(true).size(), 1u);
    EXPECT_EQ(engine::AudioListener::active(), cameras.audioListener.get());
    // The grid hand-over cameras are not part of the list.
    ASSERT_EQ(cameras.cameraList.size(), 3u);
    // Build makes five cameras, but the list holds three, in the order grid, player, cinematic.
    EXPECT_EQ(cameras.cameraList[0].get(), grid);
    EXPECT_EQ(cameras.cameraList[1].get(), player);
    EXPECT_EQ(cameras.cameraList[2].get(), cinematic);
}

TEST_F(CameraSwitching, ActivatingACameraTurnsTheOthersOffAndTakesTheListener) {
    CameraManager& cameras = Build();
    engine.RunFrames(1);
    struct Step {
        // A pointer to member pairs each activation with the one camera it must leave on.
        void (CameraManager::*activate)();
        const engine::Camera* chosen;
    };
    // The player camera comes up twice, once after the grid and once after the cinematic one, so
    // switching back is covered too.
    for (Step step :
         {Step{&CameraManager::ActivateStartingGridCamera, grid}, Step{&CameraManager::ActivatePlayerCamera, player},
          Step{&CameraManager::ActivateCinematicCamera, cinematic},
          Step{&CameraManager::ActivatePlayerCamera, player}}) {
        (cameras.*step.activate)();
        const engine::Camera* chosen = step.chosen;
        for (engine::Camera* camera : {grid, player, cinematic})
            EXPECT_EQ(camera->enabled(), camera == chosen) << camera->gameObject().name();
        ExpectListenerOn(cameras, *chosen);
    }
}

TEST_F(CameraSwitching, GridHandOversLeaveTheListenerWhereItIs) {
    CameraManager& cameras = Build();
    engine.RunFrames(1);
    cameras.ActivateStartingGridCamera();
    // Both start off, so finding them on below proves that the hand-over switched them on.
    grid2->SetEnabled(false);
    grid3->SetEnabled(false);

    cameras.ActivateSecondStartingGridCamera();
    EXPECT_FALSE(grid->enabled());
    EXPECT_TRUE(grid2->enabled());
    cameras.ActivateThirdStartingGridCamera();
    EXPECT_FALSE(grid2->enabled());
    EXPECT_TRUE(grid3->enabled());
    // The first grid camera is off by now, yet the listener is still its child.
    ExpectListenerOn(cameras, *grid);
}

TEST_F(CameraSwitching, ReplayButtonGoesFromCinematicToPlayerThenThroughItsViews) {
    CameraManager& cameras = Build();
    engine.scene().BeginBuild();
    // One mount gives the player camera a view to step to.
    car = &PlayerCar({"A"});
    engine.scene().EndBuild();
    engine.RunFrames(2);
    PlayerCamera& views = *player->GetComponent<PlayerCamera>();

    cameras.ActivateCinematicCamera();
    // The first press only changes cameras: the view index stays at -1, the chase. The second
    // press, with the player camera on, steps it to 0.
    cameras.SwicthBetweenReplayCameras();
    EXPECT_TRUE(player->enabled());
    EXPECT_FALSE(cinematic->enabled());
    EXPECT_EQ(views.index, -1);
    cameras.SwicthBetweenReplayCameras();
    EXPECT_EQ(views.index, 0);
    EXPECT_TRUE(player->enabled());

    // Neither camera on: nothing to switch.
    player->SetEnabled(false);
    // With a single mount another step would have taken the index from 0 back to -1, so 0 shows
    // that nothing moved.
    cameras.SwicthBetweenReplayCameras();
    EXPECT_EQ(views.index, 0);
}

TEST_F(CameraSwitching, CamerasLeavingTheSceneAreSkipped) {
    CameraManager& cameras = Build();
    engine.RunFrames(1);
    // The frame after this lets the removal happen. The cinematic pointer must not be used from
    // here on.
    engine::Destroy(cinematic->gameObject());
    engine.RunFrames(1);
    // Choosing the missing camera still turns the others off, so neither is on until the next
    // activation.
    cameras.ActivateCinematicCamera();
    EXPECT_FALSE(grid->enabled());
    EXPECT_FALSE(player->enabled());
    cameras.ActivatePlayerCamera();
    EXPECT_TRUE(player->enabled());
    ExpectListenerOn(cameras, *player);
}

TEST_F(CameraSwitching, MinimapDrawsOnlyWhileRacing) {
    using State = Trelvik::RaceManager::RaceState;
    Build(true);
    engine.RunFrames(1);
    EXPECT_TRUE(minimap->enabled());  // no race: left alone

    engine.scene().BeginBuild();
    Trelvik::RaceManager& race = engine::CreateObject("RaceManager").AddComponent<Trelvik::RaceManager>();
    engine.scene().EndBuild();
    // Racing comes twice, the second time after a pause, so the minimap must come back on as well
    // as go off.
    for (State state : {State::StartingGrid, State::Racing, State::Paused, State::Racing, State::Complete,
                        State::KnockedOut, State::Replay}) {
        // The state is written directly, and the manager has one frame to follow it.
        race._raceState = state;
        engine.RunFrames(1);
        EXPECT_EQ(minimap->enabled(), state == State::Racing) << static_cast<int>(state);
    }
}

}  // namespace
}  // namespace cameratest
