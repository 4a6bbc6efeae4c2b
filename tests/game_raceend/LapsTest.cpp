// Laps, nodes, wrong way and respawn on the round test track: the physics delivers the finish line and the
// checkpoints as the scripted cars cross them.
#include "AllocationCounter.h"
#include "RouteRaceFixture.h"
#include "engine/core/Layers.h"
#include "game/race/Checkpoint.h"
#include "game/race/DriftPointController.h"
#include "game/race/TimeTrialConfig.h"
#include "game/state/GameData.h"

namespace raceroute {
namespace {

using CheckpointType = Trelvik::Checkpoint::CheckpointType;

class Laps : public RouteRaceFixture {};

TEST_F(Laps, AThreeLapRaceCallsTheFinalLapAndFinishesOnTheThirdCrossing) {
    BuildRace(RaceType::Circuit, 1, [](RaceManager& r) { r.totalLaps = 3; });
    StartRace(40.0f, 20.0f);
    Statistics& player = Player();
    ASSERT_EQ(player.lap, 1);
    ASSERT_EQ(player.path.size(), static_cast<size_t>(kNodes));

    // The player starts from slot 2, 38 m before the line; a lap of the ring takes about 15.7 s.
    std::vector<double> lapStarts;
    int seen = player.lap;
    const double limit = engine::Time::time() + 60.0;
    while (!player.finishedRace && engine::Time::time() < limit) {
        Run(1.0 / 60.0);
        if (player.lap != seen) {
            seen = player.lap;
            lapStarts.push_back(engine::Time::time() - goTime);
            if (player.lap == 2) {
                EXPECT_FALSE(Saw("Final Lap!"));
            } else if (player.lap == 3) {
                EXPECT_TRUE(Saw("Final Lap!")) << "shown as lap 3 begins";
            }
        }
    }
    ASSERT_TRUE(player.finishedRace);
    ASSERT_EQ(lapStarts.size(), 3u);
    const double lapTime = kRing / 40.0;
    const double firstCrossing = (38.0 + kRing) / 40.0;
    for (size_t i = 0; i < lapStarts.size(); ++i)
        EXPECT_NEAR(lapStarts[i], firstCrossing + lapTime * static_cast<double>(i), 0.15) << "crossing " << i + 1;
    EXPECT_EQ(player.lap, 4);
    EXPECT_EQ(Count("Final Lap!"), 1);
    EXPECT_TRUE(race->raceCompleted) << "the player's finish ends the race";
    EXPECT_NEAR(player.prevLapCounter, lapTime, 0.1);
    EXPECT_NEAR(player.bestLapCounter, lapTime, 0.1);
    // The rival is still on its second lap and racing on.
    const Statistics* rival = nullptr;
    for (Statistics* s : engine::FindObjectsOfType<Statistics>())
        if (s != &player) rival = s;
    ASSERT_NE(rival, nullptr);
    EXPECT_EQ(rival->lap, 2);
    EXPECT_FALSE(rival->finishedRace);
    Run(3.1);
    EXPECT_EQ(race->_raceState, RaceState::Complete);
    EXPECT_EQ(ui->racingUI.finishedText->text(), "RACE COMPLETED");
}

TEST_F(Laps, ACarWellWideOfTheRouteLineStillCountsEveryNodeAndLap) {
    BuildRace(RaceType::Circuit, 0, [](RaceManager& r) { r.totalLaps = 5; });
    StartRace(0.0f);
    Statistics& player = Player();
    RingDriver& driver = Driver(player);
    // 60 m outside the ring line (far off the road on a real track) at a steady ring speed of 40 m/s.
    driver.lateral = 60.0f;
    driver.speed = 40.0f;
    int nodes = 0;
    int last = player.currentNodeNumber;
    for (double t = 0; t < (30.0 + 2.0 * kRing + 20.0) / 40.0; t += 1.0 / 60.0) {
        engine.Step();
        if (player.currentNodeNumber != last) ++nodes;
        last = player.currentNodeNumber;
    }
    EXPECT_EQ(player.lap, 3);
    EXPECT_GE(nodes, 2 * kNodes);
    // The look-ahead point stays the set distance ahead of the car's place along the route.
    const auto* tracker = player.GetComponent<Trelvik::ProgressTracker>();
    EXPECT_NEAR(tracker->progressDistance, driver.distance, 3.0f);
}

TEST_F(Laps, ARacerWhoseLapDoesNotCountRanksNoFurtherThanTheEndOfItsLap) {
    BuildRace(RaceType::Circuit, 1, [](RaceManager& r) { r.totalLaps = 2; });
    StartRace(40.0f, 20.0f);
    Statistics& player = Player();
    Statistics* rival = nullptr;
    for (Statistics* s : engine::FindObjectsOfType<Statistics>())
        if (s != &player) rival = s;
    ASSERT_NE(rival, nullptr);
    // The player misses a node every lap, so its crossings count nothing; it drives 2.5 laps while the rival
    // does 1.25 of its own.
    for (double t = 0; t < (30.0 + 2.5 * kRing) / 40.0; t += 1.0 / 60.0) {
        std::fill(player.passednodes.begin(), player.passednodes.end(), false);
        engine.Step();
    }
    ASSERT_EQ(player.lap, 1);
    ASSERT_EQ(rival->lap, 2);
    Run(1.0);  // positions are written every half second
    const auto* tracker = player.GetComponent<Trelvik::ProgressTracker>();
    EXPECT_LE(tracker->raceCompletion, 50.0f) << "no further than the end of lap 1 of 2";
    EXPECT_EQ(rival->rank, 1);
    EXPECT_EQ(player.rank, 2);
}

TEST_F(Laps, TheFinishLineBeforeTheLastNodeCountsNothing) {
    BuildRace(RaceType::Circuit, 0);
    StartRace(0.0f);
    Statistics& player = Player();
    RingDriver& driver = Driver(player);
    // Every node of the lap but the last one passed.
    for (size_t i = 0; i + 1 < player.passednodes.size(); ++i) player.passednodes[i] = true;
    player.currentNodeNumber = kNodes - 1;
    driver.distance = -6.0f;
    driver.speed = 10.0f;
    Run(1.5);
    ASSERT_GT(driver.distance, 6.0f) << "the car has crossed the line";
    EXPECT_EQ(player.lap, 1);
    EXPECT_FALSE(player.passedAllNodes);

    // With the last node's flag set the same crossing starts lap 2, once.
    player.passednodes.back() = true;
    driver.distance = -6.0f;
    Run(1.5);
    EXPECT_EQ(player.lap, 2);
    EXPECT_FALSE(player.passedAllNodes) << "the lap's flags are cleared at the line";
}

TEST_F(Laps, ANodeCountsAsPassedUpToTheRegisterDistance) {
    BuildRace(RaceType::Circuit, 0);
    StartRace(0.0f);
    Statistics& player = Player();
    Transform& lookAhead = *player.target;
    const Vector3 node = player.path[0]->position();  // (100, 0, 0)
    struct Case {
        float offset;
        bool passes;
    };
    for (const Case c : {Case{10.01f, false}, Case{10.0f, true}}) {
        SCOPED_TRACE(c.offset);
        player.currentNodeNumber = 0;
        player.passednodes.assign(player.passednodes.size(), false);
        lookAhead.SetPositionAndRotation(node + Vector3(0.0f, 0.0f, c.offset), engine::Quat::Identity());
        player.GetPath();
        EXPECT_EQ(player.currentNodeNumber, c.passes ? 1 : 0);
        EXPECT_EQ(player.passednodes[0], c.passes);
        if (c.passes) {
            EXPECT_EQ(player.lastPassedNode.get(), player.path.back().get()) << "behind node 0 lies the last node";
            // Only the next node: the look-ahead point on node 5 passes nothing.
            lookAhead.SetPosition(player.path[5]->position());
            player.GetPath();
            EXPECT_EQ(player.currentNodeNumber, 1);
        }
    }
}

TEST_F(Laps, WrongWayNeedsFacingBackAndMoving) {
    BuildRace(RaceType::Circuit, 0);
    StartRace(25.0f);
    Statistics& player = Player();
    RingDriver& driver = Driver(player);
    // A whole lap forwards swings the heading through every yaw, across the 0/360 seam too (near the line the
    // look-ahead point faces 348 degrees while the car faces 0): never the wrong way.
    float longest = 0.0f;
    const double lap = (kRing + 40.0f) / 25.0f;
    for (double t = 0; t < lap; t += 1.0 / 60.0) {
        engine.Step();
        longest = std::max(longest, player.wrongwayTimer);
        ASSERT_FALSE(player.goingWrongway);
    }
    EXPECT_EQ(longest, 0.0f);
    EXPECT_GE(player.lap, 2);

    // Turned round at a standstill: not the wrong way.
    driver.backwards = true;
    driver.speed = 0.0f;
    Run(2.0);
    EXPECT_EQ(player.wrongwayTimer, 0.0f);
    EXPECT_FALSE(player.goingWrongway);

    // Turned round and moving: the wrong way after a second.
    driver.speed = 10.0f;
    Run(0.9);
    EXPECT_FALSE(player.goingWrongway);
    EXPECT_GT(player.wrongwayTimer, 0.8f);
    Run(0.2);
    EXPECT_TRUE(player.goingWrongway);
    driver.backwards = false;
    Run(0.1);
    EXPECT_EQ(player.wrongwayTimer, 0.0f);
    EXPECT_FALSE(player.goingWrongway);
}

TEST_F(Laps, FiveSecondsOnTheRoofPutsTheCarBackAtTheNodeBehind) {
    BuildRace(RaceType::Circuit, 0);
    StartRace(20.0f);
    Statistics& player = Player();
    RingDriver& driver = Driver(player);
    Run(5.0);
    ASSERT_GT(player.currentNodeNumber, 2);
    driver.hold = true;
    engine::RigidBody& body = *player.GetComponent<engine::RigidBody>();
    const auto flip = [&] {
        body.SetRotation(engine::Quat::LookRotation(RingHeading(driver.distance)) *
                         engine::Quat::Euler(0.0f, 0.0f, 180.0f));
    };

    for (const bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "finished" : "racing");
        player.finishedRace = finished;
        flip();
        const Transform* behind = player.lastPassedNode.get();
        ASSERT_NE(behind, nullptr);
        ASSERT_EQ(behind, player.path[static_cast<size_t>(player.currentNodeNumber - 2)].get());
        const Vector3 before = player.transform().position();
        Run(4.9);
        EXPECT_NEAR(engine::Vec::Distance(player.transform().position(), before), 0.0f, 0.01f);
        EXPECT_GT(player.reviveTimer, 4.8f);
        Run(0.2);
        EXPECT_NEAR(engine::Vec::Distance(player.transform().position(), behind->position() + Vector3(0, 10, 0)), 0.0f,
                    0.01f);
        EXPECT_LT(player.reviveTimer, 0.1f) << "the timer starts again after a respawn";
        driver.distance = std::atan2(behind->position().z, behind->position().x) * kRadius;
    }
}

TEST_F(Laps, ACheckpointRaceAddsTimeAndTimesOutAtZero) {
    // The car reaches the checkpoint 4 s after "GO!" (its front touches the gate 2.5 m early).
    BuildRace(RaceType::Checkpoints, 0, [](RaceManager& r) { r.initialCheckpointTime = 10.0f; },
              {{-30.0f + 80.0f + 2.5f, CheckpointType::TimeCheckpoint, 10.0f}});
    StartRace(20.0f);
    Statistics& player = Player();
    ASSERT_EQ(player.checkpoints.size(), 1u);
    EXPECT_EQ(race->timerType, RaceManager::TimerType::CountDown);
    Run(3.9);
    EXPECT_EQ(player.checkpoint, 0);
    EXPECT_NEAR(player.lapTimeCounter, 6.1f, 0.05f);
    Run(0.2);
    EXPECT_EQ(player.checkpoint, 1);
    EXPECT_TRUE(player.passedcheckpoints[0]);
    EXPECT_NEAR(player.lapTimeCounter, 16.0f - 0.1f, 0.05f);
    EXPECT_TRUE(Saw("+ 00:10:00"));

    // 16 s left: out of time 20 s after "GO!", the fail screen 2 s after that.
    Driver(player).speed = 0.0f;
    Run(15.6);
    EXPECT_FALSE(player.knockedOut);
    Run(0.5);
    EXPECT_TRUE(player.knockedOut);
    EXPECT_LE(player.lapTimeCounter, 0.0f);
    EXPECT_TRUE(Saw("you timed out."));
    const float frozen = player.lapTimeCounter;
    Run(1.5);
    EXPECT_NE(race->_raceState, RaceState::KnockedOut);
    Run(0.5);
    EXPECT_EQ(race->_raceState, RaceState::KnockedOut);
    EXPECT_EQ(ui->failTitle->text(), "TIMED OUT");
    EXPECT_EQ(ui->failReason->text(), "You ran out of time.");
    EXPECT_EQ(player.lapTimeCounter, frozen) << "a knocked-out racer's clock stands still";
    EXPECT_FALSE(race->raceCompleted);
}

TEST_F(Laps, ATimeTrialStartsAtTheLineAndNeverEnds) {
    BuildRace(RaceType::TimeTrial, 0, [](RaceManager& r) { r.totalLaps = 1; });
    engine.RunFrames(2);
    Statistics& player = Player();
    ASSERT_NE(player.GetComponent<Trelvik::TimeTrialConfig>(), nullptr);
    EXPECT_EQ(race->_raceState, RaceState::Racing);
    EXPECT_FALSE(race->raceStarted);
    EXPECT_FALSE(player.GetComponent<Trelvik::PlayerControl>()->enabled()) << "auto drive to the line";
    EXPECT_TRUE(player.GetComponent<Trelvik::OpponentControl>()->enabled());
    EXPECT_TRUE(player.infiniteLaps);
    Run(0.1);
    EXPECT_TRUE(Saw("Auto Drive..."));

    // A flying start: 30 m of run-up at 30 m/s, the clocks start at the line.
    RingDriver& driver = Driver(player);
    driver.beforeStart = true;
    driver.speed = 30.0f;
    Run(0.9);
    EXPECT_FALSE(race->raceStarted);
    EXPECT_EQ(player.lapTimeCounter, 0.0f);
    Run(0.2);
    ASSERT_TRUE(race->raceStarted);
    EXPECT_EQ(ui->racingUI.countdown->text(), "GO!");
    EXPECT_TRUE(player.GetComponent<Trelvik::PlayerControl>()->enabled()) << "the player takes over";
    EXPECT_FALSE(player.GetComponent<Trelvik::OpponentControl>()->enabled());
    Run(1.0);
    EXPECT_EQ(ui->racingUI.countdown->text(), "");
    EXPECT_EQ(player.GetComponent<Trelvik::TimeTrialConfig>(), nullptr);

    // Lap after lap, past the race's lap count, and never a finish.
    Run(3.0 * kRing / 30.0);
    EXPECT_EQ(player.lap, 4);
    EXPECT_FALSE(player.finishedRace);
    EXPECT_FALSE(Saw("Final Lap!"));
    EXPECT_NEAR(player.prevLapCounter, kRing / 30.0f, 0.1f);
}

TEST_F(Laps, DrivingAlongTheRouteAllocatesNothing) {
    BuildRace(RaceType::Checkpoints, 3, {}, {});
    StartRace(30.0f, 28.0f);
    Run(kRing / 30.0 + 2.0);  // a lap, for every list the frame uses to reach its size
    testalloc::Scope scope;
    // Nodes passed, clocks running, positions sorted and written: two seconds after the finish line.
    for (int i = 0; i < 120; ++i) engine.Step();
    EXPECT_EQ(scope.allocations(), 0u);
    EXPECT_GT(Player().currentNodeNumber, 4);
}

class SpeedTraps : public RouteRaceFixture, public ::testing::WithParamInterface<RaceType> {};

TEST_P(SpeedTraps, AddTheDisplayedSpeedOnlyInASpeedTrapRace) {
    const RaceType type = GetParam();
    BuildRace(type, 0, {}, {{30.0f, CheckpointType::Speedtrap, 0.0f}, {60.0f, CheckpointType::TimeCheckpoint, 5.0f}});
    StartRace(0.0f);
    Statistics& player = Player();
    EXPECT_EQ(player.checkpoints.size(), type == RaceType::SpeedTrap ? 1u : 0u)
        << "a speed-trap race keeps only its speed traps, a circuit race no checkpoint";
    player.GetComponent<Trelvik::Car_Controller>()->currentSpeed = 87.0f;
    player.RegisterCheckpoint(CheckpointType::Speedtrap, 0.0f);
    Run(0.1);
    if (type == RaceType::SpeedTrap) {
        EXPECT_EQ(player.speedRecord, 87.0f);
        EXPECT_EQ(messages, std::vector<std::string>{"+ 87 mph"});
    } else {
        EXPECT_EQ(player.speedRecord, 0.0f);
        EXPECT_TRUE(messages.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(RaceTypes, SpeedTraps, ::testing::Values(RaceType::SpeedTrap, RaceType::Circuit));

}  // namespace
}  // namespace raceroute

namespace raceroute {
namespace {

// Whole races of every race type that has an end, from "GO!" to the results or the fail screen, the player driven
// by the script or held on the grid.
struct WholeRace {
    RaceType type;
    float playerSpeed;
    RaceState end;
    const char* finishedText;  // the finish text, or the fail screen's title
    float driftPoints = 0.0f;  // banked in a drift race
};

void PrintTo(const WholeRace& r, std::ostream* os) {
    *os << RaceManager::RaceTypeName(r.type) << (r.playerSpeed > 0 ? " driven" : " held");
}

class WholeRaces : public RouteRaceFixture, public ::testing::WithParamInterface<WholeRace> {};

TEST_P(WholeRaces, RunFromGoToTheirEnd) {
    const WholeRace c = GetParam();
    // A time checkpoint every quarter lap, 10 s each, and two speed traps.
    std::vector<CheckpointAt> gates;
    for (int k = 1; k <= 4; ++k)
        gates.push_back({kRing * static_cast<float>(k) / 4.0f - 5.0f, CheckpointType::TimeCheckpoint, 10.0f});
    for (const float at : {kRing * 0.4f, kRing * 0.9f}) gates.push_back({at, CheckpointType::Speedtrap, 0.0f});
    BuildRace(
        c.type, 3,
        [](RaceManager& r) {
            r.totalLaps = 2;
            r.eliminationTime = 10.0f;
            r.initialCheckpointTime = 12.0f;
        },
        gates);
    engine.RunFrames(1);
    int k = 0;
    for (Statistics* s : engine::FindObjectsOfType<Statistics>())
        s->GetComponent<RingDriver>()->speed =
            s->CompareTag("Player") ? c.playerSpeed : 25.0f - 3.0f * static_cast<float>(k++);
    ASSERT_TRUE(engine.RunUntil([&] { return race->raceStarted; }, 600));
    goTime = engine::Time::time();
    if (auto* scorer = Player().GetComponent<Trelvik::DriftPointController>()) scorer->totalDriftPoints = c.driftPoints;
    engine::KeyValueStore::SetInt(GameData::unlockedLevelsKey, Trelvik::MenuManager::CurrentLevel);
    ASSERT_TRUE(engine.RunUntil(
        [&] { return race->_raceState == RaceState::Complete || race->_raceState == RaceState::KnockedOut; },
        60 * 200));
    EXPECT_EQ(race->_raceState, c.end);
    if (Player().knockedOut) {
        EXPECT_EQ(ui->failTitle->text(), c.finishedText);
    } else {
        EXPECT_EQ(ui->racingUI.finishedText->text(), c.finishedText);
    }
    EXPECT_EQ(race->raceCompleted, !Player().knockedOut);
    EXPECT_EQ(engine::KeyValueStore::GetInt(GameData::unlockedLevelsKey, 0),
              Trelvik::MenuManager::CurrentLevel + (c.end == RaceState::Complete ? 1 : 0))
        << "a win in the highest open level opens the next";
    if (c.type == RaceType::LapKnockout && c.playerSpeed > 0) {
        for (Statistics* s : engine::FindObjectsOfType<Statistics>()) {
            if (s == &Player()) continue;
            EXPECT_TRUE(s->knockedOut);
            // Stopped, so its race is over too, but it keeps the completion it had when it dropped out.
            EXPECT_TRUE(s->finishedRace);
            EXPECT_LT(s->GetComponent<Trelvik::ProgressTracker>()->raceCompletion, 100.0f);
        }
    }
    if (c.type == RaceType::SpeedTrap) {
        EXPECT_EQ(Player().speedRecord, 4.0f * 67.0f) << "two traps a lap at 67 mph";
    }
    if (c.type == RaceType::Elimination && c.playerSpeed > 0) {
        EXPECT_EQ(Player().lap, 2) << "the last one left wins before the laps are done";
        EXPECT_NEAR(engine::Time::time() - goTime, 30.0 + 3.0, 0.1) << "the results 3 s after the third elimination";
    }
}

INSTANTIATE_TEST_SUITE_P(
    RaceTypes, WholeRaces,
    ::testing::Values(WholeRace{RaceType::Circuit, 30.0f, RaceState::Complete, "RACE COMPLETED"},
                      WholeRace{RaceType::LapKnockout, 30.0f, RaceState::Complete, "RACE COMPLETED"},
                      WholeRace{RaceType::LapKnockout, 0.0f, RaceState::KnockedOut, "KNOCKED OUT"},
                      WholeRace{RaceType::SpeedTrap, 30.0f, RaceState::Complete, "RACE COMPLETED"},
                      WholeRace{RaceType::Checkpoints, 30.0f, RaceState::Complete, "RACE COMPLETED"},
                      WholeRace{RaceType::Checkpoints, 0.0f, RaceState::KnockedOut, "TIMED OUT"},
                      WholeRace{RaceType::Elimination, 30.0f, RaceState::Complete, "RACE COMPLETED"},
                      WholeRace{RaceType::Elimination, 0.0f, RaceState::KnockedOut, "ELIMINATED"},
                      // Silver points: a win; bronze: a loss.
                      WholeRace{RaceType::Drift, 30.0f, RaceState::Complete, "RACE COMPLETED", 5000.0f},
                      WholeRace{RaceType::Drift, 30.0f, RaceState::KnockedOut, "You lost the race", 4999.0f}));

}  // namespace
}  // namespace raceroute
