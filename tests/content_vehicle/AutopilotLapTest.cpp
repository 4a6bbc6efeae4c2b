// Every vehicle of the player's garage, handed to the computer driver in a race against three rivals, drives a
// clean lap: it crosses the line without once being put back on the route. A car whose brakes lock its driven
// wheels, or that is too fast for the bends it is given, spins or leaves the road and is respawned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessRace.h"
#include "content/RaceScene.h"
#include "content/RaceWatcher.h"
#include "content/TrackDesign.h"
#include "content/VehicleDesign.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/control/Autopilot.h"
#include "game/control/OpponentControl.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"

namespace {

constexpr float kFrameTime = 0.02f;
// The slowest vehicle laps the longest track in about 150 s; a car that needs this long has been stuck.
constexpr double kLapLimit = 400.0;
// Enough traffic to brake and steer round, not so much that the start turns into a pile-up.
constexpr int kOpponents = 3;

// The garage's vehicle numbers, 0 to one less than the number of player vehicles in the shipped table.
std::vector<int> GarageVehicles() {
    std::string error;
    const auto table = content::VehicleTable::LoadFile(content::VehicleTable::DefaultPath(), error);
    std::vector<int> numbers;
    if (table)
        for (size_t i = 0; i < table->players.size(); ++i) numbers.push_back(static_cast<int>(i));
    return numbers;
}

class AutopilotLap : public ::testing::TestWithParam<int> {
protected:
    testsupport::HeadlessRace race{kFrameTime};
    engine::Engine& engine = race.engine;
};

TEST_P(AutopilotLap, ComputerDriverLapsWithoutARespawn) {
    const int vehicle = GetParam();
    const std::vector<std::string> tracks = content::TrackDesign::ShippedTracks();
    ASSERT_FALSE(tracks.empty());
    // The vehicles take turns over the tracks, so every track is driven and the whole garage stays quick to run.
    const std::string& track = tracks[static_cast<size_t>(vehicle) % tracks.size()];

    content::RaceScene::Overrides overrides;
    overrides.laps = 1;
    overrides.opponents = kOpponents;
    overrides.vehicle = vehicle;
    overrides.seed = 12345;
    ASSERT_TRUE(testsupport::LoadShippedRace(engine, track, overrides));
    // The player's car under the computer driver from the grid on, as --autopilot hands it over.
    ASSERT_NE(Trelvik::Statistics::mee.get(), nullptr);
    Trelvik::Autopilot().TakeWheel();
    ASSERT_NE(Trelvik::Statistics::mee->GetComponent<Trelvik::OpponentControl>(), nullptr);

    content::RaceWatcher watcher;
    const content::RaceWatcher::Racer* me = nullptr;
    for (int frame = 0; frame * kFrameTime < kLapLimit + 30.0; ++frame) {
        engine.RunFrames(1);
        watcher.Observe();
        if (!me)
            for (const content::RaceWatcher::Racer& r : watcher.racers())
                if (r.player) me = &r;
        if (me && !me->lapTimes.empty()) break;
    }
    ASSERT_NE(me, nullptr) << "no race on " << track;
    EXPECT_EQ(me->respawns, 0) << me->vehicle << " on " << track;
    ASSERT_EQ(me->lapTimes.size(), 1u) << me->vehicle << " did not finish its lap of " << track;
    EXPECT_LT(me->lapTimes[0], kLapLimit) << me->vehicle << " on " << track;
    std::printf("  %-8s %-22s lap %6.1f s\n", me->vehicle.c_str(), track.c_str(), me->lapTimes[0]);
}

INSTANTIATE_TEST_SUITE_P(PlayerGarage, AutopilotLap, ::testing::ValuesIn(GarageVehicles()),
                         [](const auto& info) { return "Vehicle" + std::to_string(info.param); });

}  // namespace
