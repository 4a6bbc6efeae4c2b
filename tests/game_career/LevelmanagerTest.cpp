// The level manager: the chosen level's layout is the only one switched on and is wired into the race manager
// before the race machinery starts; the level help follows the level number; the level buttons hand a level's
// settings over; the level pages scroll to the furthest open level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkyPresets.h"
#include "engine/store/KeyValueStore.h"
#include "game/career/LevelSelectionContentPos.h"
#include "game/career/Levelmanager.h"
#include "game/career/LoadCurrentLevel.h"
#include "game/career/TrackManager.h"
#include "game/menu/MenuManager.h"
#include "game/presentation/RaceUI.h"
#include "game/race/RaceManager.h"
#include "game/state/GameData.h"

namespace {

using engine::KeyValueStore;
using engine::SceneObject;
using Trelvik::Levelmanager;
using Trelvik::MenuManager;
using Trelvik::RaceManager;
using Trelvik::RaceUI;
using Trelvik::TrackManager;
using RaceType = RaceManager::RaceType;

// Levels 1 to 7 have a layout, and kLevels + 1 serves as a number without one.
constexpr int kLevels = 7;

// The constructor builds a race scene by hand: a canvas, a switched-off container with the race
// manager, the level manager with its help panels, and the layouts. A test then either calls
// StartLevel, which stores the choice and runs the first frame, or sets the level number and store
// itself and calls one method directly. The raw pointers refer to objects in the scene, which the
// fixture does not delete.
class LevelmanagerTest : public ::testing::Test {
protected:
    LevelmanagerTest() {
        engine::Log::SetStderrEnabled(false);
        KeyValueStore::UseMemory();
        KeyValueStore::SetString(GameData::gameType, GameData::raceType);
        // These two are static and outlive a test, so each test resets them before it builds its
        // scene.
        MenuManager::CurrentLevel = 1;
        Levelmanager::RetryLevelNum = 0;

        SceneObject& canvas = engine::CreateObject("RaceCanvas");
        ui = &canvas.AddComponent<RaceUI>();
        ui->HelpPopups = Panel("HelpPopups", &canvas);
        // The mobile controls start switched on, so a test can see the help hide them and bring
        // them back.
        ui->mobileUiPanel = Panel("MobileUi", &canvas, true);

        SceneObject& machinery = engine::CreateObject("MainContainer");
        // The race manager sits under an inactive parent, so it is not active in the hierarchy
        // until the level manager switches the container on.
        machinery.SetActive(false);
        race = &engine::CreateObject("RaceManager", &machinery.transform()).AddComponent<RaceManager>();
        race->showStartingGrid = true;

        SceneObject& levelHolder = engine::CreateObject("Level");
        level = &levelHolder.AddComponent<Levelmanager>();
        level->MainContainer = machinery;
        level->RaceMObj = race;
        level->MiniCamera = engine::CreateObject("MinimapCamera").AddComponent<engine::Camera>();
        level->Circuit_HelpText = Panel("Circuit", ui->HelpPopups.get());
        level->SpeedTrap_HelpText = Panel("SpeedTrap", ui->HelpPopups.get());
        level->Checkpoint_HelpText = Panel("Checkpoint", ui->HelpPopups.get());
        level->Elimination_HelpText = Panel("Elimination", ui->HelpPopups.get());
        level->LapKnockOut_Helptext = Panel("LapKnockOut", ui->HelpPopups.get());
        level->MobileControlsHelp = Panel("MobileControlsHelp", &levelHolder);
        level->raceHelp = Panel("RaceHelp", &levelHolder);
        level->checkPointHelp = Panel("CheckPointHelp", &levelHolder);
        level->flagHelp = Panel("FlagHelp", &levelHolder);
        level->ControlSettings = Panel("ControlSettings", &levelHolder);

        SceneObject& layouts = engine::CreateObject("Levels");
        for (int i = 0; i < kLevels; ++i) {
            SceneObject& o = engine::CreateObject("Level" + std::to_string(i + 1), &layouts.transform());
            // Layouts start off, so one found on later was switched on by the level manager.
            o.SetActive(false);
            TrackManager& t = o.AddComponent<TrackManager>();
            t.mPathContainer = Panel("Route", &o, true);
            t.SpawnPointObj = Panel("Spawnpoints", &o, true);
            t.MainChecpointkParent = Panel("Checkpoints", &o, true);
            // Both kinds of gate start on, so finding one off shows that the level manager chose
            // between them.
            t.CheckPointObj = Panel("CheckPointObj", t.MainChecpointkParent.get(), true);
            t.SpeedTrapObj = Panel("SpeedTrapObj", t.MainChecpointkParent.get(), true);
            // Size, position and sky depend on i so that a test can tell which layout was applied.
            // Level 3 has i = 2, which gives size 502, x = 2 and the third sky.
            t.MiniMapCameraSize = 500 + i;
            t.MiniCamPos = engine::Vector3(static_cast<float>(i), 100.0f, 0.0f);
            t._skyBox = static_cast<TrackManager::skyBoxes>(i % 3);
            level->AllMyTracks.emplace_back(&t);
        }
    }
    // The time scale is global and the help panels set it to 0, so it is put back here, or the
    // next test could start frozen.
    ~LevelmanagerTest() override { engine::Time::SetTimeScale(1.0f); }

    // A null parent makes a root object.
    SceneObject& Panel(const std::string& name, SceneObject* parent, bool on = false) {
        SceneObject& o = engine::CreateObject(name, parent ? &parent->transform() : nullptr);
        o.SetActive(on);
        return o;
    }
    // This reads the object's own switch and not its parents', so a text can count as on while the
    // popup holding it is off. An empty reference counts as off.
    static bool On(const engine::Ref<SceneObject>& o) { return o && o->activeSelf(); }
    // Level numbers start at 1 and the list at 0. There is no range check, so pass only 1 to
    // kLevels.
    TrackManager& Track(int levelNumber) { return *level->AllMyTracks[static_cast<size_t>(levelNumber - 1)]; }

    // The race scene's first frames for a level of a race type and game type.
    void StartLevel(int levelNumber, RaceType type = RaceType::Circuit, std::string_view game = GameData::raceType) {
        // The level number and both keys must be in place before the frame runs, because the level
        // manager reads them when it starts.
        MenuManager::CurrentLevel = levelNumber;
        KeyValueStore::SetString(GameData::raceTypeKey, RaceManager::RaceTypeName(type));
        KeyValueStore::SetString(GameData::gameType, game);
        engine.RunFrames(1);
    }

    engine::Engine engine;
    RaceUI* ui = nullptr;
    RaceManager* race = nullptr;
    Levelmanager* level = nullptr;
};

TEST_F(LevelmanagerTest, OnlyTheChosenLayoutIsOnAndWiredIntoTheRaceManager) {
    StartLevel(3);
    for (int n = 1; n <= kLevels; ++n) EXPECT_EQ(Track(n).gameObject().activeSelf(), n == 3) << "level " << n;
    TrackManager& chosen = Track(3);
    EXPECT_EQ(race->pathContainer.get(), &chosen.mPathContainer->transform());
    EXPECT_EQ(race->spawnpointContainer.get(), &chosen.SpawnPointObj->transform());
    EXPECT_EQ(race->checkpointContainer.get(), &chosen.MainChecpointkParent->transform());
    EXPECT_TRUE(level->MainContainer->activeSelf());
    EXPECT_TRUE(race->gameObject().activeInHierarchy());
    EXPECT_EQ(Levelmanager::RetryLevelNum, 3);
    EXPECT_EQ(Levelmanager::mee.get(), level);
    // Level 3 is i = 2 in the constructor: 500 + 2 for the size, and 2 for x below.
    EXPECT_EQ(level->MiniCamera->orthographicSize, 502.0f);
    EXPECT_EQ(level->MiniCamera->transform().localPosition().x, 2.0f);
    EXPECT_EQ(TrackManager::_instance.get(), &chosen);
}

TEST_F(LevelmanagerTest, SpeedTrapGatesAreOnOnlyForASpeedTrapRace) {
    for (RaceType type : {RaceType::SpeedTrap, RaceType::Circuit, RaceType::Checkpoints, RaceType::Elimination,
                          RaceType::LapKnockout, RaceType::TimeTrial, RaceType::Drift}) {
        SCOPED_TRACE(std::string(RaceManager::RaceTypeName(type)));
        MenuManager::CurrentLevel = 2;
        KeyValueStore::SetString(GameData::raceTypeKey, RaceManager::RaceTypeName(type));
        // Start is called directly, so one level manager goes through all seven race types. Each
        // call must set both gates, since the round before left them in its own state: after
        // SpeedTrap, Circuit has to switch them back.
        level->Start();
        const bool speedTrap = type == RaceType::SpeedTrap;
        EXPECT_EQ(On(Track(2).SpeedTrapObj), speedTrap);
        EXPECT_EQ(On(Track(2).CheckPointObj), !speedTrap);
    }
    // No stored race type: the time checkpoints.
    KeyValueStore::DeleteAll();
    level->Start();
    EXPECT_FALSE(On(Track(2).SpeedTrapObj));
    EXPECT_TRUE(On(Track(2).CheckPointObj));
}

TEST_F(LevelmanagerTest, ALevelOutsideTheLayoutsWiresNothing) {
    // Level 8 has no layout among the seven. The container must stay off too, or the race would
    // start without a path or spawn points.
    StartLevel(kLevels + 1);
    for (int n = 1; n <= kLevels; ++n) EXPECT_FALSE(Track(n).gameObject().activeSelf());
    EXPECT_FALSE(level->MainContainer->activeSelf());
}

TEST_F(LevelmanagerTest, TheTestSwitchStartsLevelFiveWithoutTheMenu) {
    engine::SceneObject& o = engine::CreateObject("TestLevel");
    // The object is off while the component is added and isTest is set, so the switch is already
    // in place when activation runs the component. The results are checked without running a
    // frame.
    o.SetActive(false);
    Levelmanager& test = o.AddComponent<Levelmanager>();
    test.isTest = true;
    KeyValueStore::SetString(GameData::gameType, GameData::flagType);
    o.SetActive(true);
    EXPECT_EQ(MenuManager::CurrentLevel, 5);
    EXPECT_EQ(MenuManager::vehicleIndex, 10);
    EXPECT_EQ(KeyValueStore::GetString(GameData::gameType), GameData::raceType);
    // The vehicle index is static and this fixture's constructor does not reset it, so the test
    // does.
    MenuManager::vehicleIndex = 0;
}

TEST_F(LevelmanagerTest, LevelOneShowsTheControlsHelpThenTheRaceHelpWhateverTheGameType) {
    // The stored game type is flags on purpose: on level one the race help must still be the one
    // that follows the controls help.
    StartLevel(1, RaceType::Circuit, GameData::flagType);
    engine.RunFrames(125);  // 2 s after the race manager's first frame
    EXPECT_TRUE(On(level->MobileControlsHelp));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Closing the controls help opens the race help in the same call. The game stays frozen and
    // the mobile controls stay hidden until HideAllHelps.
    level->HideMobileControlHelp();
    EXPECT_FALSE(On(level->MobileControlsHelp));
    EXPECT_TRUE(On(level->raceHelp));
    EXPECT_FALSE(On(level->flagHelp));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(On(ui->mobileUiPanel));
    level->HideAllHelps();
    EXPECT_FALSE(On(level->raceHelp));
    EXPECT_TRUE(On(ui->mobileUiPanel));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(LevelmanagerTest, LaterLevelsShowTheHelpOfTheirGameType) {
    struct Case {
        std::string_view game;
        // A pointer to member names the panel expected to open. Null means no panel opens, as for
        // a game type the level manager does not know.
        engine::Ref<SceneObject> Levelmanager::*panel;
    };
    const Case cases[] = {{GameData::raceType, &Levelmanager::raceHelp},
                          {GameData::checkPointType, &Levelmanager::checkPointHelp},
                          {GameData::flagType, &Levelmanager::flagHelp},
                          {"tournament", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.game));
        // This closes the previous round's panel and sets the time scale back to 1; otherwise the
        // tournament case would find the game still frozen.
        level->HideAllHelps();
        MenuManager::CurrentLevel = 2;
        KeyValueStore::SetString(GameData::gameType, c.game);
        race->ShowHelp();
        EXPECT_FALSE(On(level->MobileControlsHelp));
        // All three panels are checked each round, so a second panel opening beside the right one
        // fails as well.
        for (auto panel : {&Levelmanager::raceHelp, &Levelmanager::checkPointHelp, &Levelmanager::flagHelp})
            EXPECT_EQ(On(level->*panel), panel == c.panel);
        EXPECT_EQ(engine::Time::timeScale(), c.panel ? 0.0f : 1.0f);
    }
}

TEST_F(LevelmanagerTest, ControlSettingsOpenOnlyOnLevelOneAndFreezeTheGame) {
    // Level two is tried first, while the panel is still off from the constructor.
    MenuManager::CurrentLevel = 2;
    race->ShowControlSettings();
    EXPECT_FALSE(On(level->ControlSettings));
    MenuManager::CurrentLevel = 1;
    race->ShowControlSettings();
    EXPECT_TRUE(On(level->ControlSettings));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    level->HideControlSettings();
    EXPECT_FALSE(On(level->ControlSettings));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(LevelmanagerTest, DecliningTheGridOfferShowsTheRaceTypePopupOfTheFirstFiveLevels) {
    // The order matters: entry k is the text for level k + 1.
    const engine::Ref<SceneObject> Levelmanager::*texts[] = {
        &Levelmanager::Circuit_HelpText, &Levelmanager::SpeedTrap_HelpText, &Levelmanager::Checkpoint_HelpText,
        &Levelmanager::Elimination_HelpText, &Levelmanager::LapKnockOut_Helptext};
    // The popup goes by level number and not by race type. Level 4 is started as a Circuit race,
    // yet the Elimination text, entry 3, is the one expected.
    StartLevel(4, RaceType::Circuit);
    ui->startingGridPanel = Panel("Grid", nullptr, true);
    ui->WatchVideoToGetFullNitro_NoBtnClicked();
    EXPECT_FALSE(On(ui->startingGridPanel));
    EXPECT_TRUE(On(ui->HelpPopups));
    for (size_t k = 0; k < 5; ++k) EXPECT_EQ(On(level->*texts[k]), k == 3) << k;
    EXPECT_EQ(race->_raceState, RaceManager::RaceState::StartingGrid) << "the popup waits for its button";
    // The continue button closes the popup and moves the race from StartingGrid to Racing.
    ui->HelpPopup_ContinueBtnClicked();
    EXPECT_FALSE(On(ui->HelpPopups));
    EXPECT_EQ(race->_raceState, RaceManager::RaceState::Racing);

    for (int n = 1; n <= 5; ++n) {
        // Texts from earlier rounds are switched off first, because the check below wants exactly
        // one on.
        for (auto text : texts) (level->*text)->SetActive(false);
        MenuManager::CurrentLevel = n;
        level->EnableHelpPopups();
        for (size_t k = 0; k < 5; ++k) EXPECT_EQ(On(level->*texts[k]), static_cast<int>(k) == n - 1) << n;
    }
}

TEST_F(LevelmanagerTest, AboveLevelFiveTheCountdownStartsWithoutAPopup) {
    // Six is the first level without a popup, so declining the offer goes straight to Racing with
    // no continue button between.
    StartLevel(6, RaceType::Circuit);
    ui->WatchVideoToGetFullNitro_NoBtnClicked();
    EXPECT_FALSE(On(ui->HelpPopups));
    EXPECT_EQ(race->_raceState, RaceManager::RaceState::Racing);
    EXPECT_FALSE(race->startCountdown) << "the count begins a second later";
    // 70 frames are about 1.17 s, just past the one second wait.
    engine.RunFrames(70);
    // Either flag will do: the count may still be running or may already have started the race.
    EXPECT_TRUE(race->startCountdown || race->raceStarted);
}

TEST_F(LevelmanagerTest, TheLayoutPutsUpItsSkyATenthOfASecondIn) {
    // Each sky is applied once just to read its fog colour. ClearNoon comes last, so it is the sky
    // in place when the level starts.
    engine::SkyPresets::Apply(engine::SkyKind::Overcast);
    const engine::Color overcast = engine::RenderSettings::fogColor;
    engine::SkyPresets::Apply(engine::SkyKind::ClearNoon);
    const engine::Color noon = engine::RenderSettings::fogColor;
    // If the two colours were equal, the checks below could not tell whether the sky had changed.
    ASSERT_NE(overcast, noon);
    StartLevel(3);  // skybox3
    EXPECT_EQ(engine::RenderSettings::fogColor, noon);
    // The first frame is far short of a tenth of a second, so noon still holds above. Ten more
    // frames bring the total to about 0.18 s.
    engine.RunFrames(10);
    EXPECT_EQ(engine::RenderSettings::fogColor, overcast);
}

// ---- level buttons and pages ---------------------------------------------------------------------------

class LevelButtonsTest : public ::testing::Test {
protected:
    // Eight menu entries are filled with values worked out from i, so each expected number points
    // back to one level. Level n is entry n - 1, and only level 8 is locked.
    LevelButtonsTest() {
        engine::Log::SetStderrEnabled(false);
        KeyValueStore::UseMemory();
        menu = &engine::CreateObject("Menu").AddComponent<MenuManager>();
        for (int i = 0; i < 8; ++i) {
            Trelvik::MenuTrack t;
            t.name = "Level " + std::to_string(i + 1);
            t.sceneName = "track" + std::to_string(i + 1);
            // For level 7, i = 6: the race type is value 6, Drift; the difficulty is 1 + 6 % 3 =
            // 1, Easy; there are 7 laps, 8 opponents and a price of 700.
            t.raceType = static_cast<RaceType>(i % 7);
            t.aiDifficulty = static_cast<Trelvik::OpponentControl::AiDifficulty>(1 + i % 3);
            t.laps = 1 + i;
            t.aiCount = 2 + i;
            t.price = 100 * (i + 1);
            t.raceTypeGame = true;
            t.unlocked = i < 7;
            menu->menuTracks.push_back(t);
        }
    }
    // Builds a button with its number text and padlock image. Its start-up work waits for a frame,
    // but LoadLevel and CheckGameType can be called at once.
    LoadCurrentLevel& Button(int n) {
        SceneObject& o = engine::CreateObject("Level" + std::to_string(n));
        LoadCurrentLevel& b = o.AddComponent<LoadCurrentLevel>();
        b.levelNum = n;
        b.levelNumTxt = engine::CreateObject("Number", &o.transform()).AddComponent<engine::Text>();
        b.lockImg = engine::CreateObject("Lock", &o.transform()).AddComponent<engine::Image>();
        return b;
    }
    engine::Engine engine;
    MenuManager* menu = nullptr;
};

TEST_F(LevelButtonsTest, ButtonsShowTheirNumberAndAPadlockOnlyWhileLocked) {
    // Levels 7 and 8 lie on either side of the lock, as the constructor unlocks entries with i
    // below 7.
    LoadCurrentLevel& open = Button(7);
    LoadCurrentLevel& locked = Button(8);
    engine.RunFrames(1);
    EXPECT_EQ(open.levelNumTxt->text(), "7");
    EXPECT_FALSE(open.lockImg->enabled());
    EXPECT_EQ(locked.levelNumTxt->text(), "8");
    EXPECT_TRUE(locked.lockImg->enabled());
}

TEST_F(LevelButtonsTest, ChoosingALevelHandsItsSettingsOverAndLoadsItsScene) {
    std::string loaded;
    engine.scenes().Register("track7", engine::SceneManager::Stage([&](engine::Scene&) { loaded = "track7"; }));
    // Entry 2 is level 3, with 3 laps and 4 opponents. Expecting 7 and 8 below proves that the
    // button uses its own level and not the menu's selection.
    menu->trackIndex = 2;  // the details panel shows another level
    Button(7).LoadLevel();
    EXPECT_EQ(KeyValueStore::GetString(GameData::raceTypeKey), "Drift");
    EXPECT_EQ(KeyValueStore::GetString(GameData::aiDifficultyKey), "Easy");
    EXPECT_EQ(KeyValueStore::GetInt(GameData::opponentsKey), 8);
    EXPECT_EQ(KeyValueStore::GetInt(GameData::lapsKey), 7);
    EXPECT_EQ(KeyValueStore::GetString(GameData::gameType), GameData::raceType);
    EXPECT_EQ(MenuManager::CurrentLevel, 7);
    // The reward handed over is the menu entry's price.
    EXPECT_EQ(MenuManager::CurrentLevelReward, 700);
    // The settings are stored during LoadLevel itself, while the scene change is given a few
    // frames to happen.
    engine.RunFrames(3);
    EXPECT_EQ(loaded, "track7");
}

TEST_F(LevelButtonsTest, ALockedLevelDoesNothing) {
    // A known value to compare with, since the level number is static and may be left over from
    // another test.
    MenuManager::CurrentLevel = 2;
    Button(8).LoadLevel();
    EXPECT_EQ(MenuManager::CurrentLevel, 2);
    EXPECT_FALSE(KeyValueStore::HasKey(GameData::raceTypeKey));
}

TEST_F(LevelButtonsTest, GameTypeFlagsAreTriedInOrderAndTheLastSetWins) {
    struct Case {
        bool race, checkpoints, flags;
        std::string_view stored;
    };
    // With several flags set, the later one overwrites the earlier: race and checkpoints together
    // store the checkpoint type. With none set, the stored value is left alone.
    const Case cases[] = {
        {true, false, false, GameData::raceType},      {false, true, false, GameData::checkPointType},
        {false, false, true, GameData::flagType},      {false, true, true, GameData::flagType},
        {true, true, false, GameData::checkPointType}, {false, false, false, "before"},
    };
    for (const Case& c : cases) {
        KeyValueStore::SetString(GameData::gameType, "before");
        // Entry 3 is level 4, so Button(4) and the menu with trackIndex 3 read the same flags and
        // must store the same type.
        Trelvik::MenuTrack& t = menu->menuTracks[3];
        t.raceTypeGame = c.race;
        t.checkPointTypeGame = c.checkpoints;
        t.collectFlag = c.flags;
        Button(4).CheckGameType();
        EXPECT_EQ(KeyValueStore::GetString(GameData::gameType), c.stored);
        // The marker is written again so that the menu's check cannot pass on what the button
        // stored.
        KeyValueStore::SetString(GameData::gameType, "before");
        menu->trackIndex = 3;
        menu->CheckGameType();
        EXPECT_EQ(KeyValueStore::GetString(GameData::gameType), c.stored);
    }
}

TEST_F(LevelButtonsTest, PagesScrollToTheFurthestOpenLevel) {
    // The expected positions fit 430 units for each level past the first: (3 - 1) * 430 = 860 and
    // (20 - 1) * 430 = 8170, both to the left.
    for (const auto& [unlocked, x] : {std::pair{1, 0.0f}, std::pair{3, -860.0f}, std::pair{20, -8170.0f}}) {
        KeyValueStore::SetInt(GameData::unlockedLevelsKey, unlocked);
        SceneObject& content = engine::CreateObject("Content");
        // The odd starting values show that x is replaced, not added to, and that y and z are
        // kept.
        content.transform().SetLocalPosition(engine::Vector3(55.0f, 7.0f, 2.0f));
        content.AddComponent<LevelSelectionContentPos>();
        // Three frames are 0.05 s, before the delay ends; five more make about 0.13 s, just after
        // it.
        engine.RunFrames(3);
        EXPECT_EQ(content.transform().localPosition().x, 55.0f) << "not before 0.1 s";
        engine.RunFrames(5);
        EXPECT_EQ(content.transform().localPosition().x, x) << unlocked;
        EXPECT_EQ(content.transform().localPosition().y, 7.0f);
        EXPECT_EQ(content.transform().localPosition().z, 2.0f);
    }
}

}  // namespace
