// A career race scene as the level button loads it: a layout per level, only the chosen one switched on and
// carrying the track, the race machinery wired into it, the level help panels bound to the level manager, and
// the help chain and the grid offer working through the scene's own buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/LevelTable.h"
#include "content/RaceScene.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSubsystem.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSubsystem.h"
#include "game/career/Levelmanager.h"
#include "game/career/TrackManager.h"
#include "game/menu/MenuManager.h"
#include "game/presentation/RaceUI.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/state/GameData.h"

namespace {

using engine::KeyValueStore;
using engine::SceneObject;
using Trelvik::Levelmanager;
using Trelvik::MenuManager;
using Trelvik::RaceManager;
using Trelvik::TrackManager;

// Fixture that builds a headless engine with the career scenes registered for each test. A test
// calls Load first, then runs frames and clicks panels, checking the state after each step.
class CareerScene : public ::testing::Test {
protected:
    // Config is static because it is called here before the engine member exists. The body then
    // installs the subsystems on the finished engine, and the store is switched to memory before
    // Load writes any settings to it.
    CareerScene() : engine(Config()) {
        engine::Log::SetStderrEnabled(false);
        KeyValueStore::UseMemory();
        engine::InputSubsystem::InstallScripted(engine);
        engine::AudioSubsystem::InstallNull(engine);
        engine::PhysicsSubsystem::Install(engine);
        engine::UiSubsystem::Install(engine);
        content::RaceScene::RegisterCareer(engine.scenes(), 5u);
    }
    // The time scale is global and the help panels set it to 0. A test that stops early at a
    // failed assertion would otherwise leave the next one frozen.
    ~CareerScene() override { engine::Time::SetTimeScale(1.0f); }
    static engine::EngineConfig Config() {
        engine::EngineConfig config;
        // A fixed frame time lets tests count time in frames: 60 frames are 1.2 s at normal time
        // scale.
        config.headlessFrameTime = 0.02;
        config.seed = 5;
        return config;
    }

    // What a level button writes, then the level's scene and its first frame.
    Levelmanager& Load(int levelNumber) {
        // Levels count from 1 and the table from 0, so Load(2) reads entry 1. The number must lie
        // between 1 and the table size; 0 would wrap to a huge index.
        const content::CareerLevel& level = content::LevelTable::Shipped()[static_cast<size_t>(levelNumber - 1)];
        KeyValueStore::SetString(GameData::raceTypeKey, RaceManager::RaceTypeName(level.menu.raceType));
        KeyValueStore::SetInt(GameData::lapsKey, level.menu.laps);
        KeyValueStore::SetInt(GameData::opponentsKey, level.menu.aiCount);
        level.menu.WriteGameType();
        MenuManager::CurrentLevel = levelNumber;
        MenuManager::CurrentLevelReward = level.menu.price;
        // EXPECT is used because the ASSERT macros only compile in functions returning void, and
        // this one returns the level manager.
        EXPECT_TRUE(engine.scenes().LoadSceneNow(level.menu.sceneName));
        engine.RunFrames(1);
        EXPECT_NE(Levelmanager::mee.get(), nullptr);
        return *Levelmanager::mee;
    }

    // Needs the object and all its parents to be active. An empty reference counts as off, so
    // expecting false also holds for an object that was never assigned.
    static bool On(const engine::Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }
    // Presses a panel's one button, as a tap would.
    static void Press(const engine::Ref<SceneObject>& panel) {
        // A failed ASSERT here leaves only Press, not the calling test, which goes on with its
        // next line.
        ASSERT_TRUE(On(panel));
        engine::Button* button = panel->GetComponentInChildren<engine::Button>();
        ASSERT_NE(button, nullptr) << panel->name();
        button->onClick.Invoke();
    }

    engine::Engine engine;
};

// Level 2 is entry 1 of the track list, hence the comparisons with k == 1 below.
TEST_F(CareerScene, OnlyTheChosenLevelsLayoutIsOnCarriesTheTrackAndIsWired) {
    Levelmanager& level = Load(2);
    const size_t levels = content::LevelTable::Shipped().size();
    ASSERT_EQ(level.AllMyTracks.size(), levels);
    for (size_t k = 0; k < levels; ++k) {
        TrackManager* layout = level.AllMyTracks[k].get();
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->gameObject().name(), content::RaceScene::LevelObjectName(static_cast<int>(k + 1)));
        // Checks each layout's own switch, so a parent being off could not hide a wrongly enabled
        // layout.
        EXPECT_EQ(layout->gameObject().activeSelf(), k == 1) << "level " << k + 1;
        EXPECT_EQ(layout->transform().children().empty(), k != 1) << "only the chosen level's track is built";
    }
    TrackManager& chosen = *level.AllMyTracks[1];
    const RaceManager* race = RaceManager::instance.get();
    ASSERT_NE(race, nullptr);
    // All three containers must sit under the chosen layout; a race manager wired to another
    // level's track would fail here.
    for (const engine::Transform* holder :
         {race->pathContainer.get(), race->spawnpointContainer.get(), race->checkpointContainer.get()}) {
        ASSERT_NE(holder, nullptr);
        EXPECT_TRUE(holder->IsChildOf(chosen.transform()));
    }
    // Level 2 is a speed trap race in the level table, so the speed trap object is on and the
    // checkpoint object off. Changing that entry's race type means changing these three checks.
    EXPECT_EQ(race->_raceType, RaceManager::RaceType::SpeedTrap);
    EXPECT_TRUE(On(chosen.SpeedTrapObj));
    EXPECT_FALSE(On(chosen.CheckPointObj));
    EXPECT_EQ(TrackManager::_instance.get(), &chosen);
    EXPECT_EQ(Levelmanager::RetryLevelNum, 2);
    EXPECT_TRUE(level.MiniCamera);
}

TEST_F(CareerScene, LevelOneHelpRunsThroughTheScenesOwnButtons) {
    Levelmanager& level = Load(1);
    Trelvik::RaceUI* ui = Trelvik::RaceUI::instance.get();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(On(ui->startingGridPanel)) << "a career level starts on the grid";
    // Leaves up to 2.2 s of game time for the first help panel to appear and freeze the game.
    engine.RunFrames(110);
    EXPECT_TRUE(On(level.MobileControlsHelp));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Frozen while the help is up: no game time passes and the cars stand still.
    const auto frozenAt = engine::Time::time();
    std::vector<engine::Vector3> cars;
    for (const Trelvik::Statistics* racer : engine::FindObjectsOfType<Trelvik::Statistics>())
        cars.push_back(racer->transform().position());
    // Without any racers the comparison loop below would check nothing and still pass.
    ASSERT_FALSE(cars.empty());
    engine.RunFrames(60);
    // Exact equality is right here: at time scale 0 nothing is added to the clock, so there is no
    // rounding to allow for.
    EXPECT_EQ(engine::Time::time(), frozenAt);
    size_t k = 0;
    // Positions are matched by index, so this relies on both searches listing the same racers in
    // the same order.
    for (const Trelvik::Statistics* racer : engine::FindObjectsOfType<Trelvik::Statistics>())
        EXPECT_EQ(racer->transform().position(), cars[k++]);
    Press(level.MobileControlsHelp);
    EXPECT_TRUE(On(level.raceHelp));
    Press(level.raceHelp);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // No frames are run from here to the end of the test, so each panel and state change has to
    // happen inside the click itself.
    Press(ui->startingGridPanel);
    EXPECT_TRUE(On(ui->HelpPopups));
    EXPECT_TRUE(On(level.Circuit_HelpText));
    EXPECT_FALSE(On(level.SpeedTrap_HelpText));
    // Leaving the grid panel only opened the help; the race must still wait until that is
    // dismissed too.
    EXPECT_EQ(RaceManager::instance->_raceState, RaceManager::RaceState::StartingGrid);
    Press(ui->HelpPopups);
    EXPECT_EQ(RaceManager::instance->_raceState, RaceManager::RaceState::Racing);

    // The first level has the control settings button; the race manager opens the panel from it.
    engine::Transform* settings = ui->racePanel->transform().Find("ControlSettingsButton");
    ASSERT_NE(settings, nullptr);
    settings->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(On(level.ControlSettings));
    // Opening the settings pauses the race, and closing them has to bring the scale back to 1.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    Press(level.ControlSettings);
    EXPECT_FALSE(On(level.ControlSettings));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(CareerScene, AMissionLevelShowsItsHelpAndAboveLevelFiveTheGridGoesStraightToTheCountdown) {
    Levelmanager& level = Load(6);  // a checkpoint mission
    Trelvik::RaceUI* ui = Trelvik::RaceUI::instance.get();
    ASSERT_NE(ui, nullptr);
    // The same 110 frames as in the level 1 test, but here the checkpoint help has to come up
    // instead of the controls help.
    engine.RunFrames(110);
    EXPECT_FALSE(On(level.MobileControlsHelp));
    EXPECT_TRUE(On(level.checkPointHelp));
    Press(level.checkPointHelp);
    // Entry 5 in both lists is level 6: the track must ask for the number of checkpoints the level
    // table sets.
    EXPECT_EQ(level.AllMyTracks[5]->totalCheckPointsToCollect, content::LevelTable::Shipped()[5].missionTarget);
    EXPECT_EQ(ui->racePanel->transform().Find("ControlSettingsButton"), nullptr);
    // Press first asserts that the grid panel is still showing, so the mission help must not have
    // closed it.
    Press(ui->startingGridPanel);
    EXPECT_FALSE(On(ui->HelpPopups));
    // One click takes the race from the grid to Racing here, where level 1 needs a second click on
    // the help popup.
    EXPECT_EQ(RaceManager::instance->_raceState, RaceManager::RaceState::Racing);
}

}  // namespace
