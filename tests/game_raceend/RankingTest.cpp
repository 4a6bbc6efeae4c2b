// The position table: the sort with its tie-break, speed-trap and drift races, and when positions are written.
#include "AllocationCounter.h"
#include "RaceEndFixture.h"
#include "game/race/DriftPointController.h"

namespace raceend {
namespace {

using Trelvik::RankManager;

class Ranking : public RaceEndFixture {
protected:
    RankManager& ranks() const { return *RankManager::instance.get(); }
    // Racer names first to last, as the table has them.
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (int i = 0; i < ranks().currentRacers; ++i)
            names.push_back(ranks().racerRanks[static_cast<size_t>(i)].racer->name());
        return names;
    }
    using Names = std::vector<std::string>;
};

TEST_F(Ranking, EqualCompletionKeepsThePreviousOrder) {
    StartRace(RaceType::Circuit);
    EXPECT_EQ(ranks().totalRacers, 4);
    EXPECT_EQ(ranks().racerRanks.size(), 4u) << "the 100 rows are cut to the field";
    Standings({{"RivalA", 50}, {"RivalB", 40}, {"RivalC", 30}, {"PlayerCar", 20}});
    EXPECT_EQ(Order(), (Names{"RivalA", "RivalB", "RivalC", "PlayerCar"}));
    EXPECT_EQ(Racer("RivalB").rank, 2);
    // B draws level with A: A stays ahead. Then A draws level with B ahead: B stays ahead.
    Standings({{"RivalB", 50}});
    EXPECT_EQ(Order(), (Names{"RivalA", "RivalB", "RivalC", "PlayerCar"}));
    Standings({{"RivalB", 60}});
    EXPECT_EQ(Order(), (Names{"RivalB", "RivalA", "RivalC", "PlayerCar"}));
    Standings({{"RivalA", 60}});
    EXPECT_EQ(Order(), (Names{"RivalB", "RivalA", "RivalC", "PlayerCar"}));
    EXPECT_EQ(Racer("RivalB").rank, 1);
    EXPECT_EQ(Racer("RivalA").rank, 2);
}

TEST_F(Ranking, ASpeedTrapRaceRanksByTheTotalAlone) {
    StartRace(RaceType::SpeedTrap);
    Racer("RivalC").speedRecord = 240.0f;
    Player().speedRecord = 180.0f;
    Racer("RivalA").speedRecord = 90.0f;
    Standings({{"RivalA", 80}, {"RivalB", 70}, {"PlayerCar", 20}, {"RivalC", 10}});
    EXPECT_EQ(Order(), (Names{"RivalC", "PlayerCar", "RivalA", "RivalB"}));
    EXPECT_EQ(Racer("RivalC").rank, 1);
    EXPECT_EQ(Player().rank, 2);
}

TEST_F(Ranking, DriftMedals) {
    struct Case {
        float points;
        int medal;
    };
    // Gold 10000, silver 5000, bronze 1000: each threshold reached earns its medal.
    for (const Case c :
         {Case{10000, 1}, Case{9999, 2}, Case{5000, 2}, Case{4999, 3}, Case{1000, 3}, Case{999, 4}, Case{0, 4}})
        EXPECT_EQ(RankManager::DriftMedal(c.points, 10000, 5000, 1000), c.medal) << c.points;

    // In a drift race the position is the medal of the banked points.
    StartRace(RaceType::Drift);
    auto* scorer = Player().GetComponent<Trelvik::DriftPointController>();
    ASSERT_NE(scorer, nullptr);
    for (const Case c : {Case{5000, 2}, Case{999, 4}, Case{12000, 1}}) {
        scorer->totalDriftPoints = c.points;
        engine.RunGameSeconds(0.6);
        EXPECT_EQ(Player().rank, c.medal) << c.points;
    }
}

TEST_F(Ranking, PositionsAreWrittenAfterATenthThenEveryHalfSecond) {
    BuildRace(RaceType::Circuit);
    engine.Step();  // the rank manager's first frame
    const double start = engine::Time::time();
    ASSERT_TRUE(engine.RunUntil([&] { return Player().rank != 0; }, 60));
    EXPECT_NEAR(engine::Time::time() - start, 0.1, 1.5 / 60.0);
    engine.RunGameSeconds(0.2);
    Statistics& rival = Racer("RivalC");
    ASSERT_NE(rival.rank, 1);
    rival.GetComponent<Trelvik::ProgressTracker>()->raceCompletion = 90.0f;
    engine.Step();
    EXPECT_EQ(Order().front(), "RivalC") << "the table itself is sorted every frame";
    ASSERT_TRUE(engine.RunUntil([&] { return rival.rank == 1; }, 60));
    EXPECT_NEAR(engine::Time::time() - start, 0.6, 1.5 / 60.0);
}

TEST_F(Ranking, AKnockedOutRacerLeavesTheTableWhateverItsCompletion) {
    StartRace(RaceType::Checkpoints, [](RaceManager& r) { r.initialCheckpointTime = 1000.0f; });
    Standings({{"RivalA", 80}, {"RivalB", 60}, {"PlayerCar", 40}, {"RivalC", 20}});
    race->KnockoutRacer(Racer("RivalA"));
    Standings({{"RivalB", 61}});
    EXPECT_EQ(ranks().currentRacers, 3);
    EXPECT_EQ(Order(), (Names{"RivalB", "PlayerCar", "RivalC"}));
    EXPECT_EQ(Player().rank, 2);
    EXPECT_EQ(race->GetLastPlace(), &Racer("RivalC"));
    EXPECT_EQ(Racer("RivalA").GetComponent<Trelvik::ProgressTracker>()->raceCompletion, 80.0f)
        << "its completion stays as it was";
    // The standings list every racer: the knocked-out ones below the rest, the last one out first.
    race->KnockoutRacer(Racer("RivalC"));
    Standings({});
    std::vector<std::string> all;
    for (const Trelvik::Ranker& row : ranks().racerRanks) all.push_back(row.racer ? row.racer->name() : "-");
    EXPECT_EQ(all, (Names{"RivalB", "PlayerCar", "RivalC", "RivalA"}));
}

TEST_F(Ranking, ASteadyRaceAllocatesNothing) {
    StartRace(RaceType::Circuit);
    Standings({{"RivalA", 50}, {"RivalB", 40}, {"RivalC", 30}, {"PlayerCar", 20}});
    engine.RunGameSeconds(1.0);
    auto* rival = Racer("RivalC").GetComponent<Trelvik::ProgressTracker>();
    testalloc::Scope scope;
    for (int i = 0; i < 120; ++i) {
        // Overtaking back and forth, so the table is reordered and positions rewritten.
        rival->raceCompletion = 30.0f + static_cast<float>(i % 40);
        engine.Step();
    }
    EXPECT_EQ(scope.allocations(), 0u);
}

}  // namespace
}  // namespace raceend
