// The closing screens: the reward step, the results table, the drift results, the level-complete credit, the
// double reward and the buttons that leave the race.
#include "DisplayFixture.h"
#include "engine/core/Quat.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "game/race/DriftPointController.h"

namespace display {
namespace {

// These tests drive the closing screens of RaceUI through the fixture's ui and read the outcome
// from widgets, from PlayerData::currency and from the key-value store. Each test binds just the
// labels, panels and racers it needs, calls the screen's method or switches the race state, and
// then checks what is shown. Money runs through one shared balance: the reward step credits it
// first, and the level-complete screen, the checkpoint score or the double reward add to it
// afterwards. The order of those calls therefore decides the totals the tests expect.
class ResultsTest : public DisplayFixture {
protected:
    // Binds the labels that SetRewardText writes to. The fail screen test calls SetRewardText
    // without these labels, so the reward step must also cope with unbound ones.
    void RewardLabels() {
        ui->rewardTexts.rewardCurrency = Label("Reward");
        ui->rewardTexts.RacePosTxt = Label("Pos");
        ui->rewardTexts.racePosTag = Label("Tag");
        ui->TotalCurrencytxt = Label("Total");
        ui->Currentlvltxt = Label("Level");
    }
};

TEST_F(ResultsTest, RewardStepPaysThePositionShareAndWritesThePlace) {
    struct Case {
        int currency, pos;
        // The same amount is expected in three places: the running balance, the saved balance and
        // CurrentLevelScore.
        int credited;
        const char *shown, *posText, *suffix;
    };
    // First place gets the full amount, second three quarters, third half and fourth nothing. For
    // 301 at second place, 225.75 becomes 226. The exact halves go up: 301 at third gives 150.5
    // and pays 151, and 302 at second gives 226.5 and pays 227, where rounding halves to even
    // would give 150 and 226.
    const Case cases[] = {
        {400, 1, 400, "400", "1", "st"},
        {400, 2, 300, "300", "2", "nd"},
        {400, 3, 200, "200", "3", "rd"},
        {400, 4, 0, "0", "4", "th"},
        // Shares that are not whole go to the nearest whole number.
        {301, 2, 226, "226", "2", "nd"},
        {301, 3, 151, "151", "3", "rd"},
        {302, 2, 227, "227", "2", "nd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.currency) + " at " + std::to_string(c.pos));
        // An empty store and a zero balance keep the cases apart; otherwise the credits would add
        // up from case to case.
        engine::KeyValueStore::UseMemory();
        PlayerData::currency = 0;
        // A new RaceUI per case means no payout state is carried over from the case before.
        RaceUI& display = engine::CreateObject("Results").AddComponent<RaceUI>();
        ui = &display;
        RewardLabels();
        ui->SetRewardText(c.currency, c.pos);
        EXPECT_EQ(PlayerData::currency, c.credited);
        EXPECT_EQ(engine::KeyValueStore::GetInt(GameData::currencyKey), c.credited);
        EXPECT_EQ(ui->CurrentLevelScore, c.credited);
        EXPECT_EQ(Shown(ui->rewardTexts.rewardCurrency), c.shown);
        EXPECT_EQ(Shown(ui->rewardTexts.RacePosTxt), c.posText);
        EXPECT_EQ(Shown(ui->rewardTexts.racePosTag), c.suffix);
    }
    // After the loop ui still points at the last case's RaceUI, so this reads the level label of
    // that one.
    EXPECT_EQ(Shown(ui->Currentlvltxt), "stage 1");
}

TEST_F(ResultsTest, OrdinalSuffixes) {
    // 11, 12 and 13 take "th" in spite of their last digit, while 21, 22 and 23 go back to
    // following it. Zero falls through to "th".
    const std::pair<int, const char*> cases[] = {{1, "st"},  {2, "nd"},  {3, "rd"},  {4, "th"},  {11, "th"}, {12, "th"},
                                                 {13, "th"}, {21, "st"}, {22, "nd"}, {23, "rd"}, {24, "th"}, {0, "th"}};
    for (const auto& [pos, suffix] : cases) EXPECT_EQ(RaceUI::OrdinalSuffix(pos), suffix) << pos;
}

// Two payments follow one another here: 400 for first place, then 1000 for the level score, which
// makes 1400.
TEST_F(ResultsTest, CheckpointMissionPaysTheLevelScoreAfterThePositionReward) {
    engine::KeyValueStore::SetString(GameData::gameType, GameData::checkPointType);
    Trelvik::MenuManager::CurrentLevel = 5;
    RewardLabels();
    ui->levelScoreCheckPoint = Label("Score");
    ui->SetRewardText(400, 1);
    EXPECT_EQ(Shown(ui->levelScoreCheckPoint), "1000");
    // The level score replaces the position reward in this field; it does not hold the sum of
    // 1400.
    EXPECT_EQ(ui->CurrentLevelScore, 1000);
    EXPECT_EQ(PlayerData::currency, 1400);
    // The leading space and the thousands separator are part of the expected text.
    EXPECT_EQ(Shown(ui->TotalCurrencytxt), " 1,400");
}

TEST_F(ResultsTest, ResultsTableFillsOneRowPerRacerUpToSix) {
    // Nine racers exceed both the limit of six and the eight rows built below; one and four leave
    // rows over. With nine racers the last two rows must still stay empty.
    for (const auto& [racerCount, filled] : {std::pair{9, 6}, std::pair{1, 1}, std::pair{4, 4}}) {
        SCOPED_TRACE(racerCount);
        ui->raceResults = Rows(8, "Result");
        // The second argument is the player's index in the ranking: with 0 the first row reads
        // "You", with 1 it reads "Racer 1".
        Ranked(racerCount, 0);
        ui->ShowRaceResults();
        for (int i = 0; i < 8; ++i) {
            const RacerInfoUI& row = ui->raceResults[static_cast<size_t>(i)];
            // Text and visibility are checked separately, since a row could be blank and still
            // take up space in the table. The row object is the parent of its name label.
            EXPECT_EQ(row.name->text().empty(), i >= filled) << "row " << i;
            // Rows without a racer leave the table.
            EXPECT_EQ(row.name->transform().parent()->gameObject().activeSelf(), i < filled) << "row " << i;
        }
        // The racers and the ranking of this case must be gone before the next call to Ranked, or
        // they would mix with the new ones. Clearing the list also drops pointers to destroyed
        // objects.
        for (Statistics* s : racers) engine::DestroyImmediate(s->gameObject());
        racers.clear();
        engine::DestroyImmediate(ranks->gameObject());
    }
}

TEST_F(ResultsTest, ResultRowShowsTheRacersRecord) {
    ui->raceResults = Rows(6, "Result");
    Ranked(3, 0);
    // The three racers cover the three outcomes of a row: finished with its times, knocked out,
    // and still running.
    racers[0]->finishedRace = true;
    racers[0]->totalRaceTime = "01:12:34";
    racers[0]->bestLapTime = "00:23:45";
    // Knocked out wins over finished: an eliminated racer is flagged finished as well.
    racers[1]->knockedOut = true;
    racers[1]->finishedRace = true;
    ui->ShowRaceResults();
    const auto& rows = ui->raceResults;
    EXPECT_EQ(Shown(rows[0].position), "1");
    EXPECT_EQ(Shown(rows[0].name), "You");
    EXPECT_EQ(Shown(rows[0].vehicleName), "Vehicle 1");
    EXPECT_EQ(Shown(rows[0].totalTime), "01:12:34");
    EXPECT_EQ(Shown(rows[0].bestLapTime), "00:23:45");
    EXPECT_EQ(Shown(rows[1].totalTime), "Knocked Out");
    // No best lap was recorded for this racer, so the placeholder is shown.
    EXPECT_EQ(Shown(rows[1].bestLapTime), "--:--:--");
    EXPECT_EQ(Shown(rows[2].totalTime), "Running...");
    // The colour marks the player's row; the opponent's row keeps the normal colour.
    EXPECT_EQ(rows[0].name->color, ui->racingUI.playerColor);
    EXPECT_EQ(rows[1].name->color, ui->racingUI.normalColor);
}

TEST_F(ResultsTest, SpeedTrapResultsCarryTheTrapTotal) {
    Race(RaceType::SpeedTrap);
    ui->raceResults = Rows(6, "Result");
    // The player is second here, so the first row carries an opponent's name.
    Ranked(2, 1);
    ranks->racerRanks[0].speedRecord = 312.7f;
    ui->ShowRaceResults();
    // The speed is cut to a whole number, not rounded: 312.7 shows as 312.
    EXPECT_EQ(Shown(ui->raceResults[0].name), "Racer 1 [312 mph]");
}

TEST_F(ResultsTest, DriftResultsShowPointsDriftsAndTheMedal) {
    Ranked(1, 0);
    Trelvik::DriftPointController& drift = racers[0]->gameObject().AddComponent<Trelvik::DriftPointController>();
    // Points and drift records come from this controller, while the time and the medal come from
    // the racer's Statistics.
    ui->driftpointcontroller = drift;
    drift.totalDriftPoints = 18000.0f;
    drift.bestDrift = 12345.4f;
    drift.longestDrift = 3.456f;
    racers[0]->totalRaceTime = "01:00:00";
    // There is a single racer, so the rank is set by hand. Rank 2 must light the silver medal and
    // leave gold and bronze off.
    racers[0]->rank = 2;
    Trelvik::DriftResults& d = ui->driftResults;
    d.totalPoints = Label("Points");
    d.driftRaceTime = Label("Time");
    d.bestDrift = Label("Best");
    d.longestDrift = Label("Longest");
    d.gold = engine::CreateObject("Gold").AddComponent<engine::Image>();
    d.silver = engine::CreateObject("Silver").AddComponent<engine::Image>();
    d.bronze = engine::CreateObject("Bronze").AddComponent<engine::Image>();
    ui->ShowDriftResults();
    EXPECT_EQ(Shown(d.totalPoints), "Total Points : 18,000");
    EXPECT_EQ(Shown(d.driftRaceTime), "Time : 01:00:00");
    // Points are shown without decimals, 12345.4 as 12,345, while the longest drift keeps two,
    // 3.456 as 3.46.
    EXPECT_EQ(Shown(d.bestDrift), "Best Drift : 12,345 pts");
    EXPECT_EQ(Shown(d.longestDrift), "Longest Drift : 3.46 s");
    EXPECT_FALSE(d.gold->enabled());
    EXPECT_TRUE(d.silver->enabled());
    EXPECT_FALSE(d.bronze->enabled());
}

TEST_F(ResultsTest, LevelCompleteCreditsOnItsFirstOpeningOnly) {
    RaceManager& r = Race();
    SceneObject& complete = Panel("Complete");
    // The panel starts closed, so finding it active later proves that the state switch opened it.
    complete.SetActive(false);
    ui->raceCompletePanel = complete;
    RewardLabels();
    ui->SetRewardText(400, 2);  // pays 300
    EXPECT_EQ(PlayerData::currency, 300);
    r.SwitchRaceState(RaceState::Complete);
    EXPECT_TRUE(complete.activeSelf());
    // Opening the screen credits another 300 on top of the 300 paid by the reward step.
    EXPECT_EQ(PlayerData::currency, 600);
    // Watching the replay and leaving it, twice, opens the screen again without paying again.
    for (int i = 0; i < 2; ++i) {
        r.SwitchRaceState(RaceState::Replay);
        EXPECT_FALSE(complete.activeSelf());
        r.SwitchRaceState(RaceState::Complete);
        EXPECT_TRUE(complete.activeSelf());
    }
    EXPECT_EQ(PlayerData::currency, 600);
    // The saved balance must agree with the one in memory after the repeated openings.
    EXPECT_EQ(engine::KeyValueStore::GetInt(GameData::currencyKey), 600);
}

TEST_F(ResultsTest, DoubleRewardPaysOncePerRace) {
    RewardLabels();
    ui->SetRewardText(400, 1);
    // Asking for the video only sets the pending flag. The success callback pays and clears it,
    // taking 400 to 800, so a second callback finds nothing pending and pays nothing.
    ui->VideoDoubleReward();
    EXPECT_TRUE(ui->doubleRewardPending);
    ui->OnWatchVideoSuccess();
    EXPECT_FALSE(ui->doubleRewardPending);
    EXPECT_EQ(PlayerData::currency, 800);
    ui->OnWatchVideoSuccess();
    EXPECT_EQ(PlayerData::currency, 800);
}

TEST_F(ResultsTest, KnockOutOpensTheFailScreenAndTakesThePlayersCarAway) {
    RaceManager& r = Race(RaceType::LapKnockout);
    Ranked(2, 0);
    SceneObject& fail = Panel("Fail");
    fail.SetActive(false);
    ui->failRacePanel = fail;
    ui->failTitle = Label("Title");
    ui->failReason = Label("Reason");
    r.SwitchRaceState(RaceState::KnockedOut);
    ui->SetFailRace("KNOCKED OUT", "You were knocked out of the race.");
    EXPECT_TRUE(fail.activeSelf());
    // Index 0 is the player, as given to Ranked above; the whole car object is switched off.
    EXPECT_FALSE(racers[0]->gameObject().activeSelf());
    EXPECT_EQ(Shown(ui->failTitle), "KNOCKED OUT");
    EXPECT_EQ(Shown(ui->failReason), "You were knocked out of the race.");
}

TEST_F(ResultsTest, TheFailScreenSaysWhatALostRacePaid) {
    RaceManager& r = Race();
    Ranked(4, 2);
    SceneObject& fail = Panel("Fail");
    fail.SetActive(false);
    ui->failRacePanel = fail;
    ui->failReward = Label("Reward");
    // A level worth 300: a fourth place earns nothing, a third half of it.
    for (const auto& [place, shown] : {std::pair{4, ""}, std::pair{3, "You earned 150 coins."}}) {
        // Going back to Racing makes each pass enter KnockedOut anew. The reward is set before
        // that switch so that the fail screen has the amount to show.
        r.SwitchRaceState(RaceState::Racing);
        ui->SetRewardText(300, place);
        r.SwitchRaceState(RaceState::KnockedOut);
        EXPECT_EQ(Shown(ui->failReward), shown) << place;
    }
}

TEST_F(ResultsTest, PanelsFollowTheRaceState) {
    RaceManager& r = Race();
    SceneObject& grid = Panel("Grid");
    SceneObject& racing = Panel("Race");
    SceneObject& paused = Panel("Pause");
    SceneObject& fail = Panel("Fail");
    SceneObject& complete = Panel("Complete");
    SceneObject& replay = Panel("Replay");
    ui->startingGridPanel = grid;
    ui->racePanel = racing;
    ui->pausePanel = paused;
    ui->failRacePanel = fail;
    ui->raceCompletePanel = complete;
    ui->replayPanel = replay;
    SceneObject* panels[] = {&grid, &racing, &paused, &complete, &fail, &replay};
    // Panel order follows the race states' numbers: StartingGrid, Racing, Paused, Complete, KnockedOut, Replay.
    for (int state = 0; state < 6; ++state) {
        // The states follow one another without a reset, so each switch has to close the previous
        // panel as well as open its own.
        r.SwitchRaceState(static_cast<RaceState>(state));
        for (int p = 0; p < 6; ++p)
            EXPECT_EQ(panels[p]->activeSelf(), p == state) << "state " << state << " panel " << p;
    }
}

TEST_F(ResultsTest, RestartWhilePausedResumesBeforeTheFade) {
    // Restart loads the active scene again, so a scene of that name has to be registered; an empty
    // builder is enough.
    engine.scenes().Register(engine.scenes().activeSceneName(), [](engine::Scene&) {});
    RaceManager& r = Race();
    r._raceState = RaceState::Paused;
    engine::Time::SetTimeScale(0.0f);
    engine::Image& fade = engine::CreateObject("Fade").AddComponent<engine::Image>();
    // Alpha starts at 0.4 so that the zero found below can only come from the fade's first step.
    fade.color = engine::Color(0.0f, 0.0f, 0.0f, 0.4f);
    ui->screenFade = fade;
    ui->Restart();
    // No frame has run since Restart, so the resume, the time scale and the first fade step must
    // all happen within the call.
    EXPECT_EQ(r._raceState, RaceState::Racing);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // The fade to black has begun from clear.
    EXPECT_EQ(fade.color.a, 0.0f);
}

TEST_F(ResultsTest, FadeOutLeavesAnOpaqueImageAndClearsATransparentOne) {
    engine::Image& fade = engine::CreateObject("Fade").AddComponent<engine::Image>();
    ui->screenFade = fade;
    // Keeps the screen's own opening fade from touching the image during the test.
    ui->fadeOnStart = false;
    fade.color = engine::Color(0.1f, 0.2f, 0.3f, 1.0f);
    ui->StartRoutine(ui->ScreenFadeOut(0.5f));
    engine.RunFrames(30);
    EXPECT_EQ(fade.color, engine::Color(0.1f, 0.2f, 0.3f, 1.0f));

    fade.color.a = 0.0f;
    ui->StartRoutine(ui->ScreenFadeOut(0.5f));
    // The routine runs up to its first wait as soon as it is started, so the image is opaque
    // before a frame has passed.
    EXPECT_EQ(fade.color.a, 1.0f);
    engine.RunGameSeconds(1.0);
    // The argument is a speed in alpha per second, not a duration: after one second 1 - 0.5 leaves
    // 0.5.
    EXPECT_NEAR(fade.color.a, 0.5f, 0.05f);
    engine.RunGameSeconds(1.2);
    // After 2.2 seconds the fade is over; the last step may land slightly below zero, hence the
    // comparison with less or equal.
    EXPECT_LE(fade.color.a, 0.0f);
    EXPECT_FLOAT_EQ(fade.color.r, 0.1f);
}

TEST_F(ResultsTest, ExitToASceneThatCannotLoadKeepsTheRaceOnScreen) {
    // The capture has to exist before Exit is called, or the warning would be missed.
    engine::LogCapture log;
    engine::Image& fade = engine::CreateObject("Fade").AddComponent<engine::Image>();
    fade.color = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    ui->screenFade = fade;
    ui->fadeOnStart = false;
    ui->menuScene = "NoSuchMenu";
    ui->Exit();
    engine.RunFrames(5);
    // The alpha is still clear after five frames, so the fade to black never began and the race
    // stays visible.
    EXPECT_EQ(fade.color.a, 0.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "There is no scene \"NoSuchMenu\" to go to; the race stays."));
}

TEST_F(ResultsTest, LeavingButtonsSetTheGarageFlagAndMoreGamesOpensTheStore) {
    ui->NextLevel();
    EXPECT_TRUE(Trelvik::MenuManager::ComingForUpgrade);
    // Cleared by hand so that the second check proves the pause menu's button sets the flag
    // itself.
    Trelvik::MenuManager::ComingForUpgrade = false;
    engine::Time::SetTimeScale(0.0f);
    ui->Pause_MenuClicked();
    EXPECT_TRUE(Trelvik::MenuManager::ComingForUpgrade);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    // With launching off no browser opens during the test, yet the accepted address is still
    // recorded for the check.
    engine::Platform::SetLaunchEnabled(false);
    ui->moreGamesUrl = "https://brontal.example/games";
    ui->MoreGames();
    EXPECT_EQ(engine::Platform::LastAcceptedUrl(), "https://brontal.example/games");
}

TEST_F(ResultsTest, HelpPopupContinueStartsTheCountdown) {
    SceneObject& help = Panel("Help");
    ui->HelpPopups = help;
    // Closed first, so that both the opening and the closing below are real changes.
    help.SetActive(false);
    ui->EnableHelpPopups();
    EXPECT_TRUE(help.activeSelf());
    ui->HelpPopup_ContinueBtnClicked();
    EXPECT_FALSE(help.activeSelf());
}

}  // namespace
}  // namespace display
