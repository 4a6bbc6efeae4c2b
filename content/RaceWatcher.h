#pragma once
// RaceWatcher: what a running race shows, read after every frame — each change of the race state and each
// countdown text on the race display, with the game time it appeared at. Headless runs print it; tests check
// it. It also condenses the racers' poses into one number, so two runs of the same race can be compared.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/race/RaceManager.h"

namespace content {

class RaceWatcher {
public:
    struct Event {
        enum class Kind { State, Countdown };
        Kind kind;
        std::string text;  // the state's name, or the countdown text ("" when it is cleared)
        double time;       // game seconds since the watcher first saw the race
    };

    // Reads the race as it is now; new events are appended. Before a race manager exists nothing happens.
    void Observe();
    const std::vector<Event>& events() const { return events_; }
    // Whether the race has been seen, and the game time it was first seen at.
    bool sawRace() const { return sawRace_; }
    double raceStartTime() const { return raceStart_; }

    static std::string_view RaceStateName(Trelvik::RaceManager::RaceState state);
    // FNV-1a over every racer's name, position and rotation (their exact bits), in the scene's racer order.
    static uint64_t RacerHash();

private:
    std::vector<Event> events_;
    bool sawRace_ = false;
    double raceStart_ = 0;
    Trelvik::RaceManager::RaceState state_ = Trelvik::RaceManager::RaceState::StartingGrid;
    std::string countdown_;
};

}  // namespace content
