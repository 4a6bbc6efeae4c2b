// Drift scoring on the round test track: the scripted car drives along the ring and the test says, frame by
// frame, whether its tail slides, as the car's own slip check would.
#include "RouteRaceFixture.h"
#include "engine/physics/Collision.h"
#include "engine/ui/TextFormat.h"
#include "game/race/DriftPointController.h"
#include "game/state/GameData.h"

namespace raceroute {
namespace {

using Trelvik::DriftPointController;

class DriftScoring : public RouteRaceFixture {
protected:
    // A one-racer drift race with a drift status line, the player driven at speed metres a second.
    void StartDrift(float speed, const std::function<void(RaceManager&)>& configure = {}) {
        BuildRace(RaceType::Drift, 0, configure);
        status = &engine::CreateObject("DriftStatus", &ui->transform()).AddComponent<engine::Text>();
        ui->driftUI.driftStatus = *status;
        StartRace(speed);
        scorer = Player().GetComponent<DriftPointController>();
        ASSERT_NE(scorer, nullptr);
    }

    // Runs frames for seconds with the tail sliding or not, noting every drift status that comes up.
    void Drive(double seconds, bool sliding) {
        const double end = engine::Time::time() + seconds;
        while (engine::Time::time() < end - 1e-9) {
            scorer->drifting = sliding;
            engine.Step();
            statuses.Note(status->text());
        }
    }

    static engine::Collision Hit(float speed) {
        engine::Collision hit;
        hit.relativeVelocity = Vector3(speed, 0.0f, 0.0f);
        return hit;
    }

    engine::Text* status = nullptr;
    DriftPointController* scorer = nullptr;
    RaceMessages statuses;
};

struct SlowSlide {
    float metresPerSecond;
    bool kph;
    bool scores;
};
void PrintTo(const SlowSlide& c, std::ostream* os) {
    *os << c.metresPerSecond << (c.kph ? " m/s, km/h car" : " m/s, mph car");
}
class SlowSlides : public DriftScoring, public ::testing::WithParamInterface<SlowSlide> {};

TEST_P(SlowSlides, ScoreNothingBelowTenMilesAnHourWhateverUnitTheCarShows) {
    const SlowSlide c = GetParam();
    playerTemplate->GetComponent<Trelvik::Car_Controller>()->_speedUnit =
        c.kph ? Trelvik::Car_Controller::SpeedUnit::KPH : Trelvik::Car_Controller::SpeedUnit::MPH;
    StartDrift(c.metresPerSecond);
    Drive(2.0, true);
    EXPECT_EQ(scorer->currentDriftPoints > 0.0f, c.scores);
}

// 9 mph (14.5 km/h) and 11 mph.
INSTANTIATE_TEST_SUITE_P(Speeds, SlowSlides,
                         ::testing::Values(SlowSlide{4.02f, false, false}, SlowSlide{4.02f, true, false},
                                           SlowSlide{4.92f, false, true}, SlowSlide{4.92f, true, true}));

TEST_F(DriftScoring, ADriftIsBankedThreeSecondsAfterTheSlideEnds) {
    StartDrift(20.0f);
    Drive(4.0, true);
    EXPECT_NEAR(scorer->currentDriftPoints, 2000.0f, 1.0f);
    EXPECT_EQ(scorer->driftMultiplier, 1);
    Drive(2.9, false);
    EXPECT_EQ(scorer->totalDriftPoints, 0.0f) << "still waiting";
    Drive(0.2, false);
    EXPECT_EQ(scorer->totalDriftPoints, 2000.0f);
    EXPECT_NEAR(scorer->bestDrift, 2000.0f, 0.1f);
    EXPECT_NEAR(scorer->longestDrift, 4.0f, 1e-3f);
    EXPECT_EQ(scorer->currentDriftPoints, 0.0f);
    EXPECT_EQ(status->text(), "+ 2,000");
    EXPECT_EQ(status->color, engine::Color(0, 0, 1, 1));
    Drive(2.0, false);
    EXPECT_EQ(status->text(), "") << "the status shows for two seconds";
    EXPECT_EQ(statuses, std::vector<std::string>{"+ 2,000"});
}

TEST_F(DriftScoring, TheMultiplierClimbsEveryFiveSecondsOfOneDrift) {
    StartDrift(20.0f);
    Drive(4.9, true);
    EXPECT_EQ(scorer->driftMultiplier, 1);
    Drive(0.2, true);
    EXPECT_EQ(scorer->driftMultiplier, 2);
    Drive(4.8, true);
    EXPECT_EQ(scorer->driftMultiplier, 2);
    Drive(2.1, true);
    EXPECT_EQ(scorer->driftMultiplier, 3);
    Drive(3.1, false);
    EXPECT_EQ(scorer->totalDriftPoints, 18000.0f) << "6000 points times 3";
    EXPECT_EQ(status->text(), "+ 18,000");
    EXPECT_EQ(scorer->driftMultiplier, 1);
}

TEST_F(DriftScoring, SlidesLessThanThreeSecondsApartAreOneDrift) {
    StartDrift(20.0f);
    Drive(2.0, true);
    Drive(2.5, false);
    Drive(2.0, true);
    Drive(3.1, false);
    EXPECT_EQ(scorer->totalDriftPoints, 2000.0f);
    EXPECT_NEAR(scorer->longestDrift, 4.0f, 1e-3f);
    EXPECT_EQ(statuses, std::vector<std::string>{"+ 2,000"});
}

TEST_F(DriftScoring, AHardHitLosesTheDriftAndHitsWithinASecondAreIgnored) {
    StartDrift(20.0f);
    Drive(3.0, true);
    scorer->OnCollisionEnter(Hit(6.0f));
    EXPECT_EQ(status->text(), "Drift Failed!");
    EXPECT_EQ(status->color, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(scorer->currentDriftPoints, 0.0f);
    // A new drift; the second hit comes within the second of the first.
    Drive(0.5, true);
    scorer->OnCollisionEnter(Hit(6.0f));
    EXPECT_GT(scorer->currentDriftPoints, 0.0f);
    // Past the second a soft touch does nothing, and in the wait before banking a hard one still loses it.
    Drive(0.6, true);
    scorer->OnCollisionEnter(Hit(4.0f));
    EXPECT_GT(scorer->currentDriftPoints, 0.0f);
    Drive(1.1, false);
    EXPECT_EQ(status->text(), "");
    scorer->OnCollisionEnter(Hit(6.0f));
    EXPECT_EQ(status->text(), "Drift Failed!");
    EXPECT_EQ(scorer->currentDriftPoints, 0.0f);
    Drive(4.0, false);
    EXPECT_EQ(scorer->totalDriftPoints, 0.0f);
}

TEST_F(DriftScoring, TheDriftAtTheFinishIsBankedOnceAndDecidesTheMedal) {
    // A lap of the ring at 30 m/s is about 22 s; sliding all the way is one drift, unbanked until the line, and
    // worth gold only when the line banks it.
    StartDrift(30.0f, [](RaceManager& r) {
        r.totalLaps = 1;
        r.goldDriftPoints = 20000.0f;
        r.silverDriftPoints = 15000.0f;
        r.bronzeDriftPoints = 1000.0f;
    });
    engine::KeyValueStore::SetInt(GameData::unlockedLevelsKey, Trelvik::MenuManager::CurrentLevel);
    while (!Player().finishedRace && engine::Time::time() - goTime < 60.0) Drive(1.0 / 60.0, true);
    ASSERT_TRUE(Player().finishedRace);
    EXPECT_EQ(scorer->currentDriftPoints, 0.0f);
    EXPECT_GT(scorer->totalDriftPoints, 20000.0f);
    EXPECT_NEAR(scorer->totalDriftPoints, scorer->bestDrift, 10.0f) << "whole points times the multiplier";
    EXPECT_EQ(Player().rank, 1);
    const float total = scorer->totalDriftPoints;
    Drive(4.0, true);
    EXPECT_EQ(scorer->totalDriftPoints, total) << "nothing counts after the finish";
    EXPECT_EQ(statuses, std::vector<std::string>{"+ " + engine::TextFormat::N0(scorer->bestDrift)});
    EXPECT_EQ(race->_raceState, RaceState::Complete);
    EXPECT_EQ(engine::KeyValueStore::GetInt(GameData::unlockedLevelsKey, 0), Trelvik::MenuManager::CurrentLevel + 1);
}

}  // namespace
}  // namespace raceroute
