// The race journal on races on the round test track: lap ends, checkpoints and speed traps, the messages the
// player saw, knock-outs with what set them off and the standings then, the fail screen, ghosts, and how all of
// it goes into a race report.
#include "content/RaceJournal.h"
#include "content/RaceWatcher.h"
#include "game/race/GhostVehicle.h"
#include "game_raceend/RouteRaceFixture.h"

namespace raceroute {
namespace {

using CheckpointType = Trelvik::Checkpoint::CheckpointType;
using Json = nlohmann::ordered_json;
using content::RaceJournal;

class Journal : public RouteRaceFixture {
protected:
    // Steps frames, the watcher and the journal reading each one as a headless run does.
    void Watch(double seconds) {
        const double end = engine::Time::time() + seconds;
        while (engine::Time::time() < end - 1e-9) {
            engine.Step();
            watcher.Observe();
            journal.Observe(watcher);
        }
    }
    const RaceJournal::Racer& Of(const Statistics& racer) const {
        for (const RaceJournal::Racer& r : journal.racers())
            if (r.stats.get() == &racer) return r;
        ADD_FAILURE() << "no journal for " << racer.racerDetails.racerName;
        return journal.racers().front();
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const RaceJournal::Message& m : journal.messages()) out.push_back(m.text);
        return out;
    }
    // Game seconds since "GO!" of a journal time.
    double SinceGo(double time) const { return time - watcher.goTime(); }
    // A report as the headless run writes it before the journal adds to it.
    Json Report() const {
        Json report;
        report["settings"] = Json::object();
        report["racers"] = Json::array();
        for (const content::RaceWatcher::Racer& r : watcher.racers()) report["racers"].push_back({{"name", r.name}});
        report["knockouts"] = Json::array();
        for (const content::RaceWatcher::Racer& r : watcher.racers())
            if (r.knockedOut) report["knockouts"].push_back({{"name", r.name}, {"time", r.knockoutTime}});
        journal.AddTo(report);
        return report;
    }

    content::RaceWatcher watcher;
    RaceJournal journal;
};

TEST_F(Journal, ACheckpointRaceTimesEveryPassageAndTheTimeOut) {
    // One 10 s checkpoint, reached 4 s after "GO!"; the player stops there and runs out of time 16 s later.
    BuildRace(RaceType::Checkpoints, 0, [](RaceManager& r) { r.initialCheckpointTime = 10.0f; },
              {{-30.0f + 80.0f + 2.5f, CheckpointType::TimeCheckpoint, 10.0f}});
    SceneObject& failPanel = engine::CreateObject("FailPanel");
    failPanel.SetActive(false);
    ui->failRacePanel = failPanel;
    StartRace(20.0f);
    watcher.Observe();
    journal.Observe(watcher);
    Watch(4.1);
    Driver(Player()).speed = 0.0f;
    Watch(19.0);

    const RaceJournal::Racer& me = Of(Player());
    ASSERT_EQ(me.checkpoints.size(), 1u);
    EXPECT_NEAR(SinceGo(me.checkpoints[0].time), 4.0, 0.05);
    EXPECT_EQ(me.checkpoints[0].lap, 1);
    EXPECT_EQ(me.checkpoints[0].index, 0);
    EXPECT_EQ(me.checkpoints[0].value, 10.0f);
    EXPECT_NEAR(me.checkpoints[0].clock, 16.0f, 0.05f) << "10 s to start, 4 s gone, 10 s added";
    EXPECT_TRUE(me.speedTraps.empty());
    // The player reads its own knock-out twice: "you ..." and, with race messages on, its display name.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"+ 00:10:00", "you timed out.", "You timed out."}));
    ASSERT_EQ(journal.knockouts().size(), 1u);
    const RaceJournal::Knockout& out = journal.knockouts()[0];
    EXPECT_EQ(out.trigger, "race clock");
    EXPECT_TRUE(out.by.empty());
    EXPECT_NEAR(SinceGo(out.time), 20.0, 0.05);

    const Json report = Report();
    EXPECT_EQ(report["failScreen"]["title"], "TIMED OUT");
    EXPECT_EQ(report["failScreen"]["reason"], "You ran out of time.");
    EXPECT_NEAR(SinceGo(report["failScreen"]["time"].get<double>()), 22.0, 0.05) << "2 s after the time-out";
    EXPECT_EQ(report["settings"]["checkpointClock"], Json::parse(R"({"startTime": 10.0, "checkpointTimes": [10.0]})"));
    EXPECT_EQ(report["knockouts"][0]["trigger"], "race clock");
    EXPECT_TRUE(report["knockouts"][0]["by"].is_null());
    EXPECT_EQ(report["racers"][0]["checkpoints"][0]["timeAdded"], 10.0f);
}

TEST_F(Journal, ASpeedTrapRaceReadsEveryTrapAndEachLapEnd) {
    BuildRace(RaceType::SpeedTrap, 0, [](RaceManager& r) { r.totalLaps = 2; },
              {{kRing * 0.4f, CheckpointType::Speedtrap, 0.0f}, {kRing * 0.9f, CheckpointType::Speedtrap, 0.0f}});
    StartRace(30.0f);
    watcher.Observe();
    journal.Observe(watcher);
    Watch(2.0 * kRing / 30.0 + 3.0);

    const RaceJournal::Racer& me = Of(Player());
    ASSERT_EQ(me.lapEnds.size(), 2u);
    // From the grid slot 30 m behind the line: the first lap is 30 m longer.
    EXPECT_NEAR(SinceGo(me.lapEnds[0]), (kRing + 30.0) / 30.0, 0.2);
    EXPECT_NEAR(me.lapEnds[1] - me.lapEnds[0], kRing / 30.0, 0.05);
    ASSERT_EQ(me.speedTraps.size(), 4u);
    for (const RaceJournal::Passage& p : me.speedTraps) EXPECT_EQ(p.value, 67.0f) << "30 m/s reads 67 mph";
    EXPECT_EQ(me.speedTraps[2].lap, 2);
    EXPECT_EQ(me.speedTraps[2].index, 0);
    const std::vector<std::string> seen = Messages();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "+ 67 mph"), 4);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Final Lap!"), 1);

    const Json report = Report();
    EXPECT_EQ(report["racers"][0]["speedRecord"], 4.0f * 67.0f);
    EXPECT_EQ(report["racers"][0]["lapEnds"].size(), 2u);
    EXPECT_TRUE(report["racers"][0]["totalDriftPoints"].is_null()) << "no drift scorer in this race";
    ASSERT_EQ(report["finishedTexts"].size(), 1u);
    EXPECT_EQ(report["finishedTexts"][0]["text"], "RACE COMPLETED");
    EXPECT_TRUE(report["failScreen"].is_null());
}

TEST_F(Journal, EachLapKnockoutNamesTheRacerWhoseLapSetItOffAndTheStandings) {
    BuildRace(RaceType::LapKnockout, 3);
    engine.RunFrames(1);
    // The player leads, the rivals at falling speeds behind.
    float speed = 28.0f;
    for (Statistics* s : engine::FindObjectsOfType<Statistics>())
        Driver(*s).speed = s->CompareTag("Player") ? 32.0f : (speed -= 3.0f);
    ASSERT_TRUE(engine.RunUntil([&] { return race->raceStarted; }, 600));
    watcher.Observe();
    journal.Observe(watcher);
    ASSERT_TRUE(engine.RunUntil(
        [&] {
            watcher.Observe();
            journal.Observe(watcher);
            return race->raceCompleted;
        },
        60 * 200));

    ASSERT_EQ(journal.knockouts().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const RaceJournal::Knockout& k = journal.knockouts()[i];
        EXPECT_EQ(k.trigger, "lap end");
        EXPECT_EQ(k.byLap, static_cast<int>(i) + 1) << "one knock-out a lap";
        ASSERT_EQ(k.standings.size(), 4u);
        // The racer whose lap set it off is now last of those still in; the knocked-out one is right behind.
        const RaceJournal::Standing& trigger = k.standings[2 - i];
        EXPECT_EQ(trigger.name, k.by);
        EXPECT_EQ(trigger.rank, 3 - static_cast<int>(i));
        EXPECT_FALSE(trigger.out);
        EXPECT_EQ(k.standings[3 - i].name, k.name);
        EXPECT_EQ(k.standings[3 - i].rank, 4 - static_cast<int>(i));
        EXPECT_TRUE(k.standings[3 - i].out);
    }
    EXPECT_EQ(journal.knockouts()[2].by, Player().racerDetails.racerName) << "the leader's finish drops the last";

    const Json report = Report();
    ASSERT_EQ(report["knockouts"].size(), 3u);
    for (const Json& k : report["knockouts"]) {
        EXPECT_EQ(k["trigger"], "lap end");
        EXPECT_EQ(k["standings"].size(), 4u);
    }
    const std::vector<std::string> seen = Messages();
    for (const RaceJournal::Knockout& k : journal.knockouts())
        EXPECT_NE(std::find(seen.begin(), seen.end(), k.name + " knocked out."), seen.end()) << k.name;
}

TEST_F(Journal, EachGhostReplaysTheBestLapSoFar) {
    BuildRace(RaceType::TimeTrial, 0, [](RaceManager& r) { r.enableGhostVehicle = true; });
    engine.RunFrames(2);
    ASSERT_NE(Player().GetComponent<Trelvik::GhostVehicle>(), nullptr);
    RingDriver& driver = Driver(Player());
    driver.beforeStart = true;
    // A flying start, then laps at 30, 35 and 25 m/s: the second lap is the best and stays the ghost's.
    const auto lapsDone = [&] { return static_cast<int>(Of(Player()).lapEnds.size()); };
    for (const float speed : {30.0f, 35.0f, 25.0f}) {
        driver.speed = speed;
        const int before = journal.racers().empty() ? 0 : lapsDone();
        ASSERT_TRUE(engine.RunUntil(
            [&] {
                watcher.Observe();
                journal.Observe(watcher);
                return !journal.racers().empty() && lapsDone() > before;
            },
            60 * 60));
    }
    ASSERT_EQ(journal.ghosts().size(), 3u);
    const int replays[] = {1, 2, 2};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(journal.ghosts()[i].lap, replays[i]) << i;
        EXPECT_EQ(journal.ghosts()[i].time, Of(Player()).lapEnds[i]) << "made as the lap ends";
    }
    EXPECT_NEAR(journal.ghosts()[2].lapTime, kRing / 35.0f, 0.1f);
}

}  // namespace
}  // namespace raceroute
