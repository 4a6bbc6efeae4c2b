// The in-race display: race messages, lap times, labels per race type, standings, starting grid, gauges and the
// countdown pop.
#include <cmath>

#include "AllocationCounter.h"
#include "DisplayFixture.h"
#include "engine/core/Quat.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Tween.h"
#include "game/race/DriftPointController.h"
#include "game/vehicle/Car_Controller.h"

namespace display {
namespace {

using engine::Color;

// Adds nothing to the fixture: it gives these tests their own suite name and a base for the label
// table's fixture further down.
class RaceDisplayTest : public DisplayFixture {};

// ---- race messages ----------------------------------------------------------------------------------------

// What the message line shows, one entry per change, with its colour when it went up.
struct Sighting {
    // Entries differ from their neighbour by text alone, so a blank between two messages would get
    // an entry of its own. `at` is game time in seconds since the watch began.
    std::string text;
    Color color;
    double at;
};

// A message sent while the line is free goes straight up in the colour it was sent with. Those
// sent while it is up wait in raceInfos and are taken from the back, the last one sent first.
TEST_F(RaceDisplayTest, MessagesSentWhileOneIsUpFollowNewestFirstInWhite) {
    Text& line = Label("RaceInfo");
    ui->racingUI.raceInfo = line;
    engine.RunFrames(1);  // the display's first frame clears the line
    const Color red(1, 0, 0, 1);
    ui->ShowRaceInfo("Final Lap!", 1.0f, red);
    ui->ShowRaceInfo("first", 5.0f, red);
    ui->ShowRaceInfo("second", 5.0f, red);
    ui->ShowRaceInfo("third", 5.0f, red);
    // "Final Lap!" is missing here because it never waited. The list keeps the order of sending;
    // showing it from the back is what turns that order round.
    EXPECT_EQ(ui->raceInfos, (std::vector<std::string>{"first", "second", "third"}));

    // Starting with what already shows gives the condition below a last entry to compare with from
    // its first call.
    std::vector<Sighting> seen{{line.text(), line.color, 0.0}};
    const double start = engine::Time::time();
    // The condition is also the recorder: it notes a change of text and ends the run at the fifth
    // entry. If the run gives up earlier, the ASSERT on the count stops the test before seen[4] is
    // read.
    engine.RunUntil(
        [&] {
            if (line.text() != seen.back().text)
                seen.push_back({line.text(), line.color, engine::Time::time() - start});
            return seen.size() == 5;
        },
        1200);
    // Each message goes up in the frame its predecessor is blanked.
    ASSERT_EQ(seen.size(), 5u);
    // The one blank comes last. A blank frame between two messages would have taken one of the
    // five places and shifted the rest.
    const char* order[] = {"Final Lap!", "third", "second", "first", ""};
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].text, order[i]) << i;
    EXPECT_EQ(seen[0].color, red);
    // These were sent in red as well, so the queue keeps a message's text but not its colour.
    for (size_t i : {1u, 2u, 3u}) EXPECT_EQ(seen[i].color, Color::White()) << seen[i].text;
    // The first stays 1 s and fades for half a second; each queued one stays 2 s and fades for half a second.
    EXPECT_NEAR(seen[1].at, 1.5, 0.05);
    // The 5 s asked for with the queued messages plays no part. The line ends up blank about 1.5 +
    // 3 × 2.5 = 9 s after the start.
    for (size_t i : {2u, 3u, 4u}) EXPECT_NEAR(seen[i].at - seen[i - 1].at, 2.5, 0.05) << i;
    EXPECT_TRUE(ui->raceInfos.empty());
}

// With no label set, the message isn't kept for later either, so nothing piles up in a scene that
// has no message line.
TEST_F(RaceDisplayTest, MessageWithoutAMessageLineIsDropped) {
    ui->ShowRaceInfo("Final Lap!", 2.0f, Color::White());
    EXPECT_TRUE(ui->raceInfos.empty());
}

// Starting a second status doesn't stop the first routine. Both write to the same label, and each
// blanks it on its own clock.
TEST_F(RaceDisplayTest, DriftStatusIsReplacedAndClearedTwoSecondsAfterEachStart) {
    Text& status = Label("Status");
    ui->driftUI.driftStatus = status;
    ui->StartRoutine(ui->ShowDriftRaceInfo("+ 2,000", Color(0, 1, 0, 1)));
    engine.RunGameSeconds(1.0);
    ui->StartRoutine(ui->ShowDriftRaceInfo("Drift Failed!", Color(1, 0, 0, 1)));
    // No frame has run since the routine was started, so its text and colour are written during
    // StartRoutine itself, before its first wait.
    EXPECT_EQ(status.text(), "Drift Failed!");
    EXPECT_EQ(status.color, Color(1, 0, 0, 1));
    // 1.0 + 1.1 = 2.1 s after the first start, but just 1.1 s after the second, whose own blanking
    // is due at 3.0 s. The newer message is therefore cut short.
    engine.RunGameSeconds(1.1);  // the first routine blanks the line two seconds after its own start
    EXPECT_EQ(status.text(), "");
}

// ---- labels ---------------------------------------------------------------------------------------------------

TEST_F(RaceDisplayTest, LapTimesBeforeTheFirstLapAndWithoutAStoredBest) {
    // The previous lap is read from the ranked player's Statistics, the best lap from the
    // key-value store, so the two can be missing independently.
    Ranked(1, 0);
    EXPECT_EQ(ui->GetPrevLapTime(), "Last --:--:--");
    EXPECT_EQ(ui->GetBestLapTime(), "--:--:--");
    racers[0]->prevLapTime = "00:51:20";
    // The best time is kept per scene, so the key has to be built from the active scene's name, as
    // the display does when it reads it.
    engine::KeyValueStore::SetString(GameData::BestTimeKey(engine::Engine::Current().scenes().activeSceneName()),
                                     "00:49:02");
    EXPECT_EQ(ui->GetPrevLapTime(), "Last 00:51:20");
    EXPECT_EQ(ui->GetBestLapTime(), "00:49:02");
}

TEST_F(RaceDisplayTest, TheTotalTimeCardShowsInEveryRaceButACheckpointRace) {
    SceneObject& card = Panel("TotalTime");
    ui->totalTimeBg = card;
    RaceManager& race = Race();
    // Checkpoints comes twice, at the start and after races that show the card, so hiding is
    // checked from both states and so is showing the card again.
    for (RaceType type :
         {RaceType::Checkpoints, RaceType::Circuit, RaceType::Elimination, RaceType::Checkpoints, RaceType::Drift}) {
        race._raceType = type;
        ui->ConfigureUiBasedOnRaceType();
        EXPECT_EQ(card.activeSelf(), type != RaceType::Checkpoints) << static_cast<int>(type);
    }
}

struct Labels {
    // References to the labels one Build made. They hang under the canvas object, so they outlive
    // the racers and managers that are destroyed between cases.
    engine::Ref<Text> rank, lap, current, total, previous, best;
};

class RaceTypeLabelsTest : public RaceDisplayTest {
protected:
    // Sets up a race with the player second of four, gives the display fresh labels and updates it
    // once. The racers list must be empty on entry: Ranked appends to it, and racers[1] would
    // otherwise be a car of the case before.
    Labels Build(RaceType type) {
        RaceManager& r = Race(type);
        r.totalLaps = 3;
        // Elimination shows this counter in place of the lap time: 12.5 s reads "00:12:50",
        // minutes, seconds and hundredths.
        r.eliminationCounter = 12.5f;
        Ranked(4, 1);
        Statistics& me = *racers[1];
        me.rank = 2;
        me.lap = 1;
        me.checkpoint = 2;
        // A checkpoint race counts over the whole race: 4 checkpoints × 3 laps gives the 12 in "CP
        // 2/12".
        me.checkpoints.resize(4);
        me.currentLapTime = "00:12:34";
        me.totalRaceTime = "00:40:00";
        Trelvik::RacingUI& r2 = ui->racingUI;
        r2.rank = Label("Rank");
        r2.lap = Label("Lap");
        r2.currentLapTime = Label("Current");
        r2.totalTime = Label("Total");
        r2.previousLapTime = Label("Previous");
        r2.bestLapTime = Label("Best");
        // This has to follow Ranked, which sets the count to 4. The 3 in "Pos 2/3" shows that the
        // place is given out of the racers still running, not the total.
        ranks->currentRacers = 3;
        ui->UpdateUI();
        return {r2.rank, r2.lap, r2.currentLapTime, r2.totalTime, r2.previousLapTime, r2.bestLapTime};
    }
};

TEST_F(RaceTypeLabelsTest, EachRaceTypeWritesItsOwnLabels) {
    // The best lap has no column because it reads the same placeholder for every type. An empty
    // string stands for a label that stays blank in that type.
    struct Case {
        RaceType type;
        const char *rank, *lap, *current, *total, *previous;
    };
    const Case cases[] = {
        {RaceType::Circuit, "Pos 2/3", "Lap 1/3", "Current 00:12:34", "Total 00:40:00", "Last --:--:--"},
        {RaceType::SpeedTrap, "Pos 2/3", "Lap 1/3", "Current 00:12:34", "Total 00:40:00", "Last --:--:--"},
        {RaceType::TimeTrial, "Pos 2/3", "Lap 1", "Current 00:12:34", "Total 00:40:00", "Last --:--:--"},
        {RaceType::Checkpoints, "Pos 2/3", "CP 2/12", "Time : 00:12:34", "", ""},
        {RaceType::Elimination, "Pos 2/3", "Lap 1/3", "Time : 00:12:50", "Total 00:40:00", "Last --:--:--"},
        {RaceType::Drift, "", "Lap 1/3", "Time 00:12:34", "Total 00:40:00", "Last --:--:--"},
    };
    for (const Case& c : cases) {
        // Names the race type in a failure message, since every case runs through the same checks.
        SCOPED_TRACE(std::string(RaceManager::RaceTypeName(c.type)));
        const Labels l = Build(c.type);
        EXPECT_EQ(Shown(l.rank), c.rank);
        EXPECT_EQ(Shown(l.lap), c.lap);
        EXPECT_EQ(Shown(l.current), c.current);
        EXPECT_EQ(Shown(l.total), c.total);
        EXPECT_EQ(Shown(l.previous), c.previous);
        EXPECT_EQ(Shown(l.best), "--:--:--");
        // No frame runs between cases, so the objects must go at once for the next Build to start
        // without them. The racers list holds plain pointers and is emptied before anything can
        // follow them.
        for (Statistics* s : racers) engine::DestroyImmediate(s->gameObject());
        racers.clear();
        engine::DestroyImmediate(ranks->gameObject());
        engine::DestroyImmediate(race->gameObject());
    }
}

// The total shows from the start, with its thousands separated. The current points and the
// multiplier stay blank until there is a drift to count.
TEST_F(RaceDisplayTest, DriftCountersShowPointsAndAMultiplierFromTwo) {
    Race(RaceType::Drift);
    Ranked(1, 0);
    Trelvik::DriftPointController& drift = racers[0]->gameObject().AddComponent<Trelvik::DriftPointController>();
    ui->driftpointcontroller = drift;
    Trelvik::DriftingUI& d = ui->driftUI;
    d.totalDriftPoints = Label("Total");
    d.currentDriftPoints = Label("Current");
    d.driftMultiplier = Label("Multiplier");
    drift.totalDriftPoints = 12345.0f;
    ui->UpdateUI();
    EXPECT_EQ(Shown(d.totalDriftPoints), "12,345 Pts");
    EXPECT_EQ(Shown(d.currentDriftPoints), "");
    EXPECT_EQ(Shown(d.driftMultiplier), "");
    drift.currentDriftPoints = 1500.0f;
    drift.driftMultiplier = 2;
    ui->UpdateUI();
    EXPECT_EQ(Shown(d.currentDriftPoints), "+ 1,500 Pts");
    EXPECT_EQ(Shown(d.driftMultiplier), "x 2");
}

// Three rows for four racers: the rows take the first three places and the fourth racer goes
// unlisted.
TEST_F(RaceDisplayTest, StandingsNameEveryPlaceAndColourThePlayer) {
    RaceManager& r = Race();
    r._raceState = RaceState::Racing;
    ui->racingUI.inRaceStandings = Rows(3, "Standing");
    ui->racingUI.wrongwayText = Label("WrongWay");
    ui->racingUI.wrongwayImage = engine::CreateObject("Sign").AddComponent<engine::Image>();
    Ranked(4, 2);
    racers[2]->goingWrongway = true;
    ui->UpdateUI();
    const auto& rows = ui->racingUI.inRaceStandings;
    EXPECT_EQ(Shown(rows[0].name), "Racer 1");
    EXPECT_EQ(Shown(rows[2].name), "You");
    EXPECT_EQ(rows[2].name->color, ui->racingUI.playerColor);
    EXPECT_EQ(rows[0].position->color, ui->racingUI.normalColor);
    EXPECT_EQ(Shown(ui->racingUI.wrongwayText), "Wrong Way!");
    // The sign and the text go on and off together here; in the checkpoint mission below, the text
    // comes alone.
    EXPECT_TRUE(ui->racingUI.wrongwayImage->enabled());
    racers[2]->goingWrongway = false;
    ui->UpdateUI();
    EXPECT_EQ(Shown(ui->racingUI.wrongwayText), "");
    EXPECT_FALSE(ui->racingUI.wrongwayImage->enabled());
    // Knocked-out racers stay listed, greyed and marked; the player too once out.
    racers[0]->knockedOut = true;
    // The racer between these two stays in, so its row shows that the grey goes by racer. For the
    // player, the knocked-out colour wins over the player's colour.
    racers[2]->knockedOut = true;
    ui->UpdateUI();
    EXPECT_EQ(Shown(rows[0].name), "Racer 1  OUT");
    EXPECT_EQ(rows[0].position->color, ui->racingUI.knockedOutColor);
    EXPECT_EQ(Shown(rows[1].name), "Racer 2");
    EXPECT_EQ(rows[1].name->color, ui->racingUI.normalColor);
    EXPECT_EQ(Shown(rows[2].name), "You  OUT");
    EXPECT_EQ(rows[2].name->color, ui->racingUI.knockedOutColor);
}

TEST_F(RaceDisplayTest, ASingleRacerLeavesTheStandingsAlone) {
    ui->racingUI.inRaceStandings = Rows(2, "Standing");
    // The row is the parent of its labels. It is switched off beforehand so that a refresh that
    // touched it would show.
    SceneObject* firstRow = &ui->racingUI.inRaceStandings[0].position->transform().parent()->gameObject();
    firstRow->SetActive(false);
    Ranked(1, 0);
    ui->RefreshInRaceStandings();
    ui->ShowInRaceStandings();
    EXPECT_FALSE(firstRow->activeSelf());
    EXPECT_EQ(ui->racingUI.inRaceStandings[0].name->text(), "");

    // Only the count is raised; the ranking still holds one racer. The refresh therefore decides
    // by totalRacers whether the rows show.
    ranks->totalRacers = 2;
    ui->RefreshInRaceStandings();
    EXPECT_TRUE(firstRow->activeSelf());
}

TEST_F(RaceDisplayTest, StartingGridShowsAPlayerBeyondTheSixthRowInTheSixthRowToo) {
    ui->startingGrid = Rows(10, "Grid");
    // The first colour is the background of the player's row, the second that of the others.
    ui->racingUI.RefColor = {Color(0, 1, 0, 1), Color(0.2f, 0.2f, 0.2f, 1)};
    // Index 7 is the eighth place, two rows below the sixth.
    Ranked(10, 7);
    ui->ShowStartingGrid();
    const auto& grid = ui->startingGrid;
    // The background is the Image on the row object, which is the parent of the name label.
    const auto background = [&](int row) {
        return grid[static_cast<size_t>(row)]
            .name->transform()
            .parent()
            ->gameObject()
            .GetComponent<engine::Image>()
            ->color;
    };
    EXPECT_EQ(ui->StoredPos, 8);
    EXPECT_EQ(Shown(grid[7].position), "8");
    EXPECT_EQ(Shown(grid[7].name), "You");
    EXPECT_EQ(Shown(grid[7].vehicleName), "Vehicle 8");
    EXPECT_EQ(background(7), ui->racingUI.RefColor[0]);
    // Row index 5 would hold "Racer 6"; the player's entry replaces it. The player's own row at
    // index 7 keeps its entry too, so "You" is listed twice.
    EXPECT_EQ(Shown(grid[5].name), "You");
    EXPECT_EQ(background(0), ui->racingUI.RefColor[1]);
    EXPECT_EQ(Shown(grid[9].name), "Racer 10");
}

TEST_F(RaceDisplayTest, CheckpointMissionTurnsTheRaceLabelsOff) {
    // Replaces the race type the fixture stored. It has to be in place before the first frame, in
    // which the display switches its labels.
    engine::KeyValueStore::SetString(GameData::gameType, GameData::checkPointType);
    Race(RaceType::Checkpoints);
    // The card the place and lap sit on goes too: no empty card left in the corner.
    SceneObject& box = Panel("PositionBox");
    ui->positionBg = box;
    ui->racingUI.rank = Label("Rank", &box.transform());
    ui->racingUI.lap = Label("Lap", &box.transform());
    SceneObject& camera = Panel("MiniCamera");
    SceneObject& arrow = Panel("CheckpointArrow");
    // The arrow starts off and the camera on, so both checks after the frame need a real change.
    arrow.SetActive(false);
    ui->raceMiniCamera = camera;
    ui->checkPointArrow = arrow;
    engine::Image& sign = engine::CreateObject("Sign").AddComponent<engine::Image>();
    sign.SetEnabled(false);
    ui->racingUI.wrongwayImage = sign;
    ui->racingUI.wrongwayText = Label("WrongWay");
    ui->fadeOnStart = false;
    Ranked(2, 0);
    race->SetEnabled(false);  // the race itself is not under test
    engine.RunFrames(1);
    // The two labels are disabled as components, while their card is switched off as an object.
    EXPECT_FALSE(ui->racingUI.rank->enabled());
    EXPECT_FALSE(ui->racingUI.lap->enabled());
    EXPECT_FALSE(box.activeSelf());
    EXPECT_FALSE(camera.activeSelf());
    EXPECT_TRUE(arrow.activeSelf());
    racers[0]->goingWrongway = true;
    race->_raceState = RaceState::Racing;
    ui->UpdateUI();
    EXPECT_EQ(Shown(ui->racingUI.wrongwayText), "Wrong Way!");
    // The mission keeps the written warning but leaves the sign off, though the player is going
    // the wrong way.
    EXPECT_FALSE(sign.enabled());
}

// ---- gauges ---------------------------------------------------------------------------------------------------

TEST_F(RaceDisplayTest, GaugesShowSpeedGearNeedleAndNitro) {
    Ranked(1, 0);
    Trelvik::Car_Controller& car = racers[0]->gameObject().AddComponent<Trelvik::Car_Controller>();
    Trelvik::VehicleUI& v = ui->vehicleUI;
    v.currentSpeed = Label("Speed");
    v.currentGear = Label("Gear");
    v.nitroBar = engine::CreateObject("Nitro").AddComponent<engine::Image>();
    SceneObject& needle = engine::CreateObject("Needle");
    // A tilt about x that the gauge must keep: it may change only the needle's turn about z.
    needle.transform().SetLocalRotation(engine::Quat::Euler(10, 0, 0));
    v.needle = needle.transform();
    // A quaternion and its negative are the same rotation, so the size of the dot product is
    // compared with 1, not its sign.
    const auto zAngleIs = [&](float z) {
        const engine::Quaternion want = engine::Quat::Euler(10, 0, z), got = needle.transform().localRotation();
        return std::fabs(std::fabs(glm::dot(want, got)) - 1.0f) < 1e-5f;
    };

    car.currentSpeed = 300.0f;
    car.currentGear = 5;
    car.nitroCapacity = 0.4f;
    ui->VehicleGUI();
    EXPECT_EQ(Shown(v.currentSpeed), "300  MPH");
    EXPECT_EQ(Shown(v.currentGear), "5");
    // 300 ÷ 220 × 0.85 is about 1.16, past the end of the sweep, so it is held at 1: -20 + 240 =
    // 220. The needle itself turns by the negative of this angle.
    EXPECT_FLOAT_EQ(v.needleRotation, 220.0f);
    EXPECT_TRUE(zAngleIs(-220.0f));
    EXPECT_FLOAT_EQ(v.nitroBar->fillAmount, 0.4f);

    car.currentSpeed = 0.0f;
    car._speedUnit = Trelvik::Car_Controller::SpeedUnit::KPH;
    ui->ZeroNitro = false;  // held full
    ui->VehicleGUI();
    EXPECT_EQ(Shown(v.currentSpeed), "0  KPH");
    EXPECT_FLOAT_EQ(v.needleRotation, -20.0f);
    EXPECT_TRUE(zAngleIs(20.0f));
    // Holding the nitro full writes to the car as well as the bar: its capacity was 0.4 before
    // this call.
    EXPECT_FLOAT_EQ(car.nitroCapacity, 1.0f);
    EXPECT_FLOAT_EQ(v.nitroBar->fillAmount, 1.0f);
    // Halfway up the sweep: 240° × (110 ÷ 220 × 0.85) past the start.
    EXPECT_NEAR(v.NeedleAngle(110.0f), -20.0f + 240.0f * 0.425f, 1e-4f);
}

TEST_F(RaceDisplayTest, CountdownPopsFromNothingAndAQuarterTurn) {
    Text& countdown = Label("Countdown");
    ui->racingUI.countdown = countdown;
    ui->fadeOnStart = false;
    // A size other than 1 shows that the pop ends at the label's own scale, not at a fixed one.
    countdown.transform().SetLocalScale(engine::Vector3(2.0f, 2.0f, 1.0f));
    ui->SetCountDownText("3");
    EXPECT_EQ(countdown.text(), "3");
    engine.RunFrames(1);
    const engine::Vector3 early = countdown.transform().localScale();
    EXPECT_LT(early.x, 0.5f);
    // The pop grows x and y only; z keeps its scale throughout.
    EXPECT_FLOAT_EQ(early.z, 1.0f);
    EXPECT_GT(countdown.transform().localEulerAngles().z, 60.0f);
    engine.RunGameSeconds(0.6);
    EXPECT_EQ(countdown.transform().localScale(), engine::Vector3(2.0f, 2.0f, 1.0f));
    EXPECT_NEAR(countdown.transform().localEulerAngles().z, 0.0f, 1e-3f);
    // The next number pops back to the same size, not to wherever the last pop had got to.
    ui->SetCountDownText("2");
    // Two frames leave the "2" still small and turned when the "1" interrupts it. Taking the scale
    // of that moment as the goal would shrink the countdown with each number.
    engine.RunFrames(2);
    ui->SetCountDownText("1");
    engine.RunGameSeconds(0.6);
    EXPECT_EQ(countdown.transform().localScale(), engine::Vector3(2.0f, 2.0f, 1.0f));
    EXPECT_EQ(countdown.color, Color::White());
    ui->SetCountDownText("GO!");
    // The go colour belongs to that one text; the next call, even with an empty text, puts white
    // back.
    EXPECT_EQ(countdown.color, ui->racingUI.goColor);
    ui->SetCountDownText("");
    EXPECT_EQ(countdown.color, Color::White());
}

}  // namespace
}  // namespace display

namespace display {
namespace {

// Every label a racing frame writes is set, so a string built anew in any of them would be
// counted.
TEST_F(RaceDisplayTest, ARacingFrameOfTheDisplayAllocatesNothing) {
    RaceManager& r = Race(RaceType::SpeedTrap);
    r._raceState = RaceState::Racing;
    Trelvik::RacingUI& l = ui->racingUI;
    l.rank = Label("Rank");
    l.lap = Label("Lap");
    l.currentLapTime = Label("Current");
    l.previousLapTime = Label("Previous");
    l.bestLapTime = Label("Best");
    l.totalTime = Label("Total");
    l.wrongwayText = Label("WrongWay");
    l.inRaceStandings = Rows(6, "Standing");
    Ranked(6, 3);
    Trelvik::Car_Controller& car = racers[3]->gameObject().AddComponent<Trelvik::Car_Controller>();
    ui->vehicleUI.currentSpeed = Label("Speed");
    ui->vehicleUI.currentGear = Label("Gear");
    engine::KeyValueStore::SetString(GameData::BestTimeKey(engine::Engine::Current().scenes().activeSceneName()),
                                     "00:49:02");
    racers[3]->prevLapTime = "00:51:20";
    // Warm-up frames: first-time work and the growth of text buffers happen here, before the
    // counting starts.
    for (int frame = 0; frame < 3; ++frame) {
        car.currentSpeed = 100.0f + frame;
        racers[3]->currentLapTime = "00:1" + std::to_string(frame) + ":00";
        ui->UpdateUI();
        ui->VehicleGUI();
    }
    // Counts from here on, so it must come after the warm-up. The count is read before Shown,
    // which builds strings of its own.
    testalloc::Scope scope;
    for (int frame = 0; frame < 60; ++frame) {
        // The speed runs through 100 to 106 and the warning flips every frame, so the labels are
        // really rewritten and not skipped as unchanged.
        car.currentSpeed = 100.0f + static_cast<float>(frame % 7);
        racers[3]->goingWrongway = frame % 2 == 0;
        ui->UpdateUI();
        ui->VehicleGUI();
    }
    EXPECT_EQ(scope.allocations(), 0u);
    // A speed trap adds a speed to the name. It isn't the car's present speed, which is 103 in the
    // last frame (59 % 7 = 3).
    EXPECT_EQ(Shown(l.inRaceStandings[3].name), "You [0 mph]");
    EXPECT_EQ(Shown(l.rank), "Pos 4/6");
}

}  // namespace
}  // namespace display
