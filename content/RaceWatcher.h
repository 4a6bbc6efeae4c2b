#pragma once
// RaceWatcher: what a running race shows, read after every frame — each change of the race state and each
// countdown text on the race display, with the game time it appeared at — and what became of every racer: its
// lap times, when it finished or was knocked out and why, how often it was put back on the route, and its rank.
// Headless runs print and report it; tests check it. It also condenses the racers' poses into one number, so two
// runs of the same race can be compared.
//
// Watching allocates only when something happens (a state change, a countdown text, a lap, a knock-out): a
// steady frame of racing costs no memory.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "game/race/RaceManager.h"

namespace Trelvik {
class Statistics;
}

namespace content {

class RaceWatcher {
public:
    struct Event {
        enum class Kind { State, Countdown };
        Kind kind;
        std::string text;  // the state's name, or the countdown text ("" when it is cleared)
        double time;       // game seconds since the watcher first saw the race
    };

    // One racer as seen so far. Times are game seconds since the watcher first saw the race.
    struct Racer {
        engine::Ref<Trelvik::Statistics> stats;
        std::string name;     // display name
        std::string vehicle;  // vehicle name
        bool player = false;
        std::vector<float> lapTimes;  // each completed lap, in order
        bool finished = false;
        double finishTime = 0;
        float totalTime = 0;  // the racer's race clock: stopped at the finish, still running otherwise
        bool knockedOut = false;
        double knockoutTime = 0;
        std::string knockoutReason;
        int respawns = 0;  // times put back on the route
        int rank = 0;      // race position, 1 = leading
        int lap = 0;
        engine::Vector3 lastPosition{0.0f};
    };

    // A racer moving further than this between two frames was put back on the route.
    static constexpr float kRespawnJump = 8.0f;

    // Reads the race as it is now; new events are appended. Before a race manager exists nothing happens.
    void Observe();
    const std::vector<Event>& events() const { return events_; }
    const std::vector<Racer>& racers() const { return racers_; }
    // Whether the race has been seen, and the game time it was first seen at.
    bool sawRace() const { return sawRace_; }
    double raceStartTime() const { return raceStart_; }
    // When "GO!" showed (game seconds since the race was first seen); negative until it has.
    double goTime() const { return goTime_; }

    static std::string_view RaceStateName(Trelvik::RaceManager::RaceState state);
    // Why a racer drops out of a race of this type: "knocked out", "eliminated" or "timed out".
    static std::string_view KnockoutReason(Trelvik::RaceManager::RaceType type);
    // FNV-1a over every racer's name, position and rotation (their exact bits), in the scene's racer order.
    static uint64_t RacerHash();

private:
    void FindRacers();
    void ObserveRacer(Racer& racer, const Trelvik::RaceManager& race, double now);

    std::vector<Event> events_;
    std::vector<Racer> racers_;
    bool sawRace_ = false;
    bool racersFound_ = false;
    double raceStart_ = 0;
    double goTime_ = -1;
    Trelvik::RaceManager::RaceState state_ = Trelvik::RaceManager::RaceState::StartingGrid;
    std::string countdown_;
};

}  // namespace content
