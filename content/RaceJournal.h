#pragma once
// RaceJournal: the race rules at work, read after every frame alongside the race watcher — when each racer's laps
// ended, each checkpoint and speed trap it passed (with the time added or the speed read), its drift totals, who
// set off each knock-out and the standings at that moment, every race message and finish text the player saw,
// the fail screen, and each ghost shown with the lap it replays. Headless runs add it to their race report.
//
// Like the watcher it allocates only when something happens: a steady frame of racing costs no memory.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "nlohmann/json.hpp"

namespace Trelvik {
class Statistics;
}

namespace content {

class RaceWatcher;

class RaceJournal {
public:
    // A checkpoint or speed trap passed. Times are game seconds since the watcher first saw the race.
    struct Passage {
        double time = 0;
        int lap = 0;         // the racer's lap when it passed
        int index = 0;       // which of the race's checkpoints (or speed traps), 0-based in route order
        float value = 0.0f;  // time added (a checkpoint) or speed read (a speed trap)
        float clock = 0.0f;  // the racer's lap clock just after
    };
    struct Racer {
        engine::Ref<Trelvik::Statistics> stats;
        std::vector<double> lapEnds;
        std::vector<Passage> checkpoints;
        std::vector<Passage> speedTraps;
        int bestLap = 0;  // 1-based lap of the race's best lap so far; 0 before the first lap ends
        float bestLapTime = 0.0f;
        // As last seen.
        int lap = 0;
        bool out = false;  // finished or knocked out: nothing more counts
        bool knockedOut = false;
        float speedRecord = 0.0f;
        std::vector<bool> passed;
    };
    struct Standing {
        std::string name;
        int rank = 0;
        bool out = false;
    };
    struct Knockout {
        std::string name;
        double time = 0;
        std::string trigger;              // "lap end", "elimination clock" or "race clock"
        std::string by;                   // the racer whose lap end set it off; empty for a clock
        int byLap = 0;                    // the lap that racer completed
        std::vector<Standing> standings;  // the position table just after, first to last, the knocked-out below
    };
    struct Message {
        double time = 0;
        std::string text;
    };
    struct Ghost {
        double time = 0;
        std::string racer;  // whose best lap it drives
        int lap = 0;        // the lap it replays, 1-based
        float lapTime = 0.0f;
    };

    // Reads the race as it is now; call after the watcher's Observe of the same frame.
    void Observe(const RaceWatcher& watcher);

    const std::vector<Racer>& racers() const { return racers_; }
    const std::vector<Knockout>& knockouts() const { return knockouts_; }
    const std::vector<Message>& messages() const { return messages_; }
    const std::vector<Message>& finishedTexts() const { return finishedTexts_; }
    const std::vector<Ghost>& ghosts() const { return ghosts_; }

    // Adds what was seen to a race report written from the same watcher: per racer (same order), per knock-out
    // (matched by name and time), the messages, the fail screen, the ghosts, and the checkpoint clock's settings.
    void AddTo(nlohmann::ordered_json& report) const;

private:
    void ObserveRacer(Racer& racer, double now);
    void ObserveKnockout(const Racer& racer, double now);
    void ObserveDisplay(double now);
    void ObserveGhost(double now);

    std::vector<Racer> racers_;
    std::vector<Knockout> knockouts_;
    std::vector<Message> messages_;
    std::vector<Message> finishedTexts_;
    std::vector<Ghost> ghosts_;
    std::string message_;
    std::string finishedText_;
    bool failSeen_ = false;
    double failTime_ = 0;
    std::string failTitle_;
    std::string failReason_;
    engine::ObjectId ghostId_;
};

}  // namespace content
