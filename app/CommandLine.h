#pragma once
// The game's command line. Unknown or malformed options are reported with the usage text (exit status 2).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool demo = false;
    bool driveTest = false;
    bool uiDemo = false;
    bool lineup = false;
    bool help = false;
    bool fullscreen = false;
    bool verbose = false;
    bool touch = false;  // the on-screen controls in every race, even without a touch screen
    int frames = -1;     // -1: run until quit (window) or the scene's default (headless)
    uint32_t seed = 12345;
    int width = 1280;
    int height = 720;
    std::string dataDir;
    std::string assetsDir;
    std::string screenshot;
    // A written-down session the game plays (taps, keys, screenshots at given times); empty: none.
    std::string script;

    // A race on one track (its id, e.g. "sunpeak_speedway"), with settings that replace the stored ones.
    std::string race;
    std::string raceType;    // a race type's stored name ("Circuit", "LapKnockout", ...); empty: as stored
    std::string difficulty;  // "Easy", "Medium" or "Hard"; empty: as stored
    std::optional<int> laps;
    std::optional<int> opponents;
    std::optional<int> vehicle;
    std::optional<double> seconds;  // --max-seconds: game seconds to race at most; unset: until the race is over
    bool autopilot = false;         // the player's car is driven by the computer driver from the start
    bool idle = false;              // the player's car gets no input at all: it stays on the grid
    bool untilAllFinished = false;  // race on after the race is over until every racer has finished or is out
    std::string report;             // where to write the race report (JSON); empty: no report
    bool seedGiven = false;
    // A career level (1-based) raced as from its level button; unset: none.
    std::optional<int> level;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the line was fine
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
// The usage lines, printed with every error.
const char* UsageText();
// Every option with what it does (--help).
const char* HelpText();

}  // namespace app
