// A real race scene of every race type, eight computer drivers, allocates nothing on the heap once the racing has
// settled, except in the frames where a racer's lap ends, it finishes or it drops out (the standings, the result
// and the best times are written then). Name labels switching on and off, collision sounds and the HUD's panels
// all happen in the frames counted here. A pool reaching a new high mark (the first "+ 60 mph" message starts a
// routine of a size not seen before) allocates once, in one frame: a few such frames are allowed, where anything
// done every frame or at every contact would show in hundreds.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "HeadlessRace.h"
#include "content/RaceScene.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/control/Autopilot.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"

namespace {

using RaceType = Trelvik::RaceManager::RaceType;

constexpr float kFrameTime = 0.02f;
constexpr double kSettle = 3.0;    // seconds after "GO!" before counting: the first skids, the first contacts
constexpr double kCounted = 40.0;  // seconds of racing counted
constexpr int kFirstTimeFrames = 3;

struct RacerState {
    int lap = 0;
    bool out = false;
};

std::vector<RacerState> States(const std::vector<Trelvik::Statistics*>& racers) {
    std::vector<RacerState> out;
    out.reserve(racers.size());
    for (const Trelvik::Statistics* r : racers) out.push_back({r->lap, r->finishedRace || r->knockedOut});
    return out;
}

class RaceAllocation : public ::testing::TestWithParam<RaceType> {};

TEST_P(RaceAllocation, RacingFramesAllocateNothingBetweenLapsAndFinishes) {
    testsupport::HeadlessRace race{kFrameTime};
    engine::Engine& engine = race.engine;
    content::RaceScene::Overrides overrides;
    overrides.raceType = GetParam();
    overrides.laps = 3;
    overrides.opponents = 7;
    overrides.seed = 7;
    ASSERT_TRUE(testsupport::LoadShippedRace(engine, "sunpeak_speedway", overrides));
    ASSERT_NE(Trelvik::Statistics::mee.get(), nullptr);
    Trelvik::Autopilot().TakeWheel();
    ASSERT_TRUE(engine.RunUntil(
        [] { return Trelvik::RaceManager::instance && Trelvik::RaceManager::instance->raceStarted; }, 1000));
    const double go = engine::Time::time();
    engine.RunGameSeconds(kSettle);

    const std::vector<Trelvik::Statistics*> racers = engine::FindObjectsOfType<Trelvik::Statistics>();
    ASSERT_EQ(racers.size(), GetParam() == RaceType::TimeTrial || GetParam() == RaceType::Drift ? 1u : 8u);
    std::vector<RacerState> before = States(racers), after;
    after.reserve(racers.size());
    int counted = 0, allocating = 0;
    uint64_t allocations = 0;
    while (engine::Time::time() - go < kSettle + kCounted) {
        testalloc::Scope scope;
        engine.RunFrames(1);
        const uint64_t made = scope.allocations();
        after.clear();
        for (const Trelvik::Statistics* r : racers) after.push_back({r->lap, r->finishedRace || r->knockedOut});
        bool event = false;
        for (size_t i = 0; i < racers.size(); ++i)
            event |= after[i].lap != before[i].lap || after[i].out != before[i].out;
        before.swap(after);
        if (event) continue;
        ++counted;
        if (made) {
            ++allocating;
            allocations += made;
            if (allocating <= 5)
                std::printf("  %.2f s after GO: %llu allocations\n", engine::Time::time() - go,
                            static_cast<unsigned long long>(made));
        }
    }
    EXPECT_GT(counted, static_cast<int>(kCounted / kFrameTime) / 2);
    EXPECT_LE(allocating, kFirstTimeFrames)
        << allocations << " allocations in " << allocating << " of " << counted << " frames";
}

std::string RaceTypeName(const ::testing::TestParamInfo<RaceType>& info) {
    static const char* const names[] = {"Circuit",     "LapKnockout", "TimeTrial", "SpeedTrap",
                                        "Checkpoints", "Elimination", "Drift"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryRaceType, RaceAllocation,
                         ::testing::Values(RaceType::Circuit, RaceType::LapKnockout, RaceType::TimeTrial,
                                           RaceType::SpeedTrap, RaceType::Checkpoints, RaceType::Elimination,
                                           RaceType::Drift),
                         RaceTypeName);

}  // namespace
