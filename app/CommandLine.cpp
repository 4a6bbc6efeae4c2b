/*
 * Turns the argument list into an Options value or one error message, and holds the usage and help
 * texts. ParseCommandLine runs a Parser, which walks the arguments once from left to right and
 * offers each to three groups of options in turn; an option with a value moves the shared index
 * past that value. The walk stops at the first error. Clashes between options are judged by
 * CheckModes after the walk, because only then is every option known. Nothing is printed here: a
 * non-empty error is the sign of failure, and options read before it stay filled in.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <span>
#include <string>
#include <string_view>

#include "game/race/RaceManager.h"

namespace app {
namespace {

// The spellings that end up in Options::difficulty. Matching ignores case, so "hard" is stored as
// "Hard". The help text writes these names out by hand and has to be changed along with them.
constexpr std::array<std::string_view, 3> kDifficulties = {"Easy", "Medium", "Hard"};
// The grid has ten slots: the player and nine opponents.
constexpr int kMaxOpponents = 9;
// This limit and the one on opponents also stand as plain numbers in the help text, so change both
// places together.
constexpr int kMaxLaps = 1000;
constexpr int kMaxLevel = 30;  // the most levels a career holds
// 86400 seconds. The error message for --max-seconds words this limit as "at most a day".
constexpr double kMaxSeconds = 24.0 * 3600.0;

// Succeeds only when the whole text is one number that fits T. std::from_chars takes no leading
// spaces or plus sign, and no minus sign for an unsigned T; on failure it leaves out as it was.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The pointer test refuses trailing characters: "12abc" parses as 12 but stops before the end.
    // Empty text fails through ec, and so does a number too large for T.
    return ec == std::errc() && ptr == end;
}

bool SameLetters(std::string_view a, std::string_view b) {
    // The size test must come first: this form of std::equal reads as many characters from b as a
    // has, and would run past a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, and a plain char
               // above 127 may be negative, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The stored spelling of a name given in any case; empty when it is none of them.
std::string Canonical(std::span<const std::string_view> names, std::string_view given) {
    for (std::string_view name : names)
        if (SameLetters(name, given)) return std::string(name);
    // Callers take the empty string as "no match", so the lists passed in must not contain an
    // empty name.
    return {};
}

// "A, B, C", or "A, B or C" with a last word.
std::string Listed(std::span<const std::string_view> names, std::string_view last = ", ") {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        // The separator goes before each name but the first, and last is used only before the
        // final one. Three names with " or " give "Easy, Medium or Hard"; a single name comes out
        // alone.
        if (i > 0) out += i + 1 == names.size() ? last : ", ";
        out += names[i];
    }
    return out;
}

// The options that only mean something for a race.
std::string RaceOptionWithoutRace(const Options& o) {
    // Returns the first option found in this fixed order, not in the order typed, or an empty
    // string. --autopilot is not in the list, since it also applies to races started from the
    // menu.
    if (!o.raceType.empty()) return "--type";
    // The optional fields are tested for being set, not for their value, so "--opponents 0" counts
    // as given.
    if (o.laps) return "--laps";
    if (o.opponents) return "--opponents";
    if (!o.difficulty.empty()) return "--difficulty";
    if (o.vehicle) return "--vehicle";
    if (o.seconds) return "--max-seconds";
    if (o.idle) return "--idle";
    if (o.untilAllFinished) return "--until-all-finished";
    if (!o.report.empty()) return "--report";
    return {};
}

// The settings a career level fixes itself.
std::string LevelSetting(const Options& o) {
    // A shorter list than the one for a missing race: --vehicle, --max-seconds, --idle and
    // --report do not touch what the level fixes, so they stay allowed with --level.
    if (!o.raceType.empty()) return "--type";
    if (o.laps) return "--laps";
    if (o.opponents) return "--opponents";
    if (!o.difficulty.empty()) return "--difficulty";
    return {};
}

// Returns the first clash as a message, or an empty string when the options fit together. It works
// on the filled Options, so the order in which they were typed makes no difference.
std::string CheckModes(const Options& o) {
    // A drive test may take a track: --race TRACK --drive-test drives the test on it.
    const int modes = (o.race.empty() && !o.driveTest ? 0 : 1) + (o.demo ? 1 : 0) + (o.uiDemo ? 1 : 0) +
                      (o.lineup ? 1 : 0) + (o.level ? 1 : 0);
    // --race and --drive-test share one term of the sum, so "--race TRACK --drive-test" counts 1
    // and passes, while "--race TRACK --level 3" counts 2 and is refused.
    if (modes > 1) return "choose one of --race, --level, --demo, --drive-test, --ui-demo and --lineup";
    if (o.autopilot && o.idle) return "choose one of --autopilot and --idle";
    if (o.uiDemo && o.headless) return "--ui-demo draws in a window: leave out --headless";
    if (o.lineup && o.headless) return "--lineup draws in a window: leave out --headless";
    if (!o.script.empty() && (o.demo || o.uiDemo || o.driveTest || o.lineup))
        return "--script plays the game or a race: leave out the showcases";
    // A level has to return before the check for stray race options below: o.race is empty here,
    // so "--level 3 --vehicle 2" would otherwise be told that it needs --race.
    if (o.level) {
        const std::string fixed = LevelSetting(o);
        if (!fixed.empty()) return fixed + " is the level's own: leave it out with --level";
        return {};
    }
    // This also covers the showcases and a drive test without a track: "--demo --laps 3" is
    // refused here because no track was named.
    if (o.race.empty()) {
        const std::string stray = RaceOptionWithoutRace(o);
        if (!stray.empty()) return stray + " needs --race TRACK";
    }
    return {};
}

}  // namespace

// Written by hand and not derived from the Parser, so a new option has to be added here, in
// HelpText and in the matching Parser method.
const char* UsageText() {
    return "usage: brontal-race [--headless] [--script FILE] [--autopilot] [--frames N] [--seed S] [--data-dir DIR]\n"
           "                    [--assets DIR]\n"
           "                    [--race TRACK [--type T] [--laps N] [--opponents N] [--difficulty D]\n"
           "                                  [--vehicle N] [--max-seconds S] [--idle]\n"
           "                                  [--until-all-finished] [--report PATH]]\n"
           "                    [--level N [--vehicle N] [--max-seconds S] [--idle] [--report PATH]]\n"
           "                    [--demo | --drive-test | --ui-demo | --lineup] [--size WxH] [--fullscreen]\n"
           "                    [--screenshot PATH] [--touch] [--verbose] [--help]\n";
}

const char* HelpText() {
    // Put together on the first call, because the race type names are fetched from RaceManager,
    // and kept as a static so that the pointer returned stays valid for later use by the caller.
    static const std::string text =
        std::string(
            "Brontal Race: races cars and trucks against computer drivers.\n"
            "\n"
            "With no options the game opens in a window: the title card, then the menu (garage, level pages,\n"
            "settings). Progress is saved in the player's data folder.\n"
            "\n"
            "Running:\n"
            "  --headless          no window, no audio device; frames advance by a fixed step, so a run repeats\n"
            "                      exactly with the same seed\n"
            "  --frames N          how many frames to run (demos; windowed: until the window is closed)\n"
            "  --seed S            seed of the random draws (default 12345)\n"
            "  --data-dir DIR      keep the saved progress and settings in DIR (default: the player's data folder\n"
            "                      for the windowed game; in memory for headless runs and races from --race)\n"
            "  --assets DIR        read tracks, vehicles and texts from DIR instead of the game's assets\n"
            "  --verbose           print every diagnostic line, not just warnings and errors\n"
            "  --script FILE       play a session written down as JSON (taps on buttons by name, keys, screenshots\n"
            "                      at given seconds; see app/ScriptPlayer.h), in the window or with --headless;\n"
            "                      a headless game without a script stops once the menu is up. With --race or\n"
            "                      --level the times are game seconds since the race scene came up, and the race\n"
            "                      steps fixed 0.02 s frames in a window too, so it replays as it was written\n"
            "  --autopilot         the computer drives the player's car in every race (with --race: from the start)\n"
            "  --touch             drive with the on-screen controls, as on a phone: the mouse is the finger, [ and ]\n"
            "                      tilt (or a gamepad's motion sensor); the steering method is the one chosen in the\n"
            "                      settings (touch buttons unless tilt or the wheel was chosen). A touch screen, or\n"
            "                      tilt or the wheel chosen in the settings, bring them up without it\n"
            "\n"
            "A race (--race TRACK; --headless races as fast as the computer can and prints the race states and\n"
            "the countdown with their game times):\n"
            "  --race TRACK        the track's id, e.g. sunpeak_speedway (an unknown id lists the tracks)\n"
            "  --type T            ") +
        Listed(Trelvik::RaceManager::RaceTypeNames(), " or ") +
        "\n"
        "  --laps N            laps of the race, 1 to 1000\n"
        "  --opponents N       computer drivers, 0 to 9\n"
        "  --difficulty D      Easy, Medium or Hard\n"
        "  --vehicle N         the player's vehicle, numbered from 0 in garage order\n"
        "  --max-seconds S     game seconds to race at most (default: until the race is over, at most 1800);\n"
        "                      --seconds is the same\n"
        "  --idle              nobody drives the player's car: it stays on the grid (keys do nothing)\n"
        "  --until-all-finished  race on after the race is over (the player's finish) until every racer has\n"
        "                      finished or dropped out, within --max-seconds; the report says allFinished\n"
        "  --report PATH       write what happened as JSON: the settings used, the countdown, every racer's\n"
        "                      laps, knock-outs and respawns, the ranks, the player's reward and progress\n"
        "  These replace the stored race settings for this run. MENU, GARAGE and NEXT on the race's screens\n"
        "  go on to the menu, and the run goes on as the game from there (with --level too).\n"
        "  --level N           career level N (from 1; assets/levels.json) instead of --race, chosen as its\n"
        "                      level button does:\n"
        "                      the level's own race type, laps, opponents, difficulty, game type and reward;\n"
        "                      with --data-dir the progress it pays and opens carries over to the next run.\n"
        "                      --vehicle, --max-seconds, --autopilot and --report work as for --race; headless\n"
        "                      and --autopilot runs close the help popups and start from the grid by\n"
        "                      themselves. A level not open yet is raced without opening it.\n"
        "\n"
        "Showcases:\n"
        "  --demo              the renderer's demo scene in a window (with --headless: the engine's demo)\n"
        "  --drive-test        one car through a scripted drive; exit status 1 when it misbehaves;\n"
        "                      with --race TRACK on that track, steering along its route\n"
        "  --ui-demo           the race HUD and every widget, played by a script (window only)\n"
        "  --lineup            every vehicle side by side on a pad, names in front (window only)\n"
        "\n"
        "Window:\n"
        "  --size WxH          window size in pixels (default 1280x720)\n"
        "  --fullscreen        start full screen (F11 switches)\n"
        "  --screenshot PATH   save the last frame as a PNG\n"
        "\n"
        "Driving (keyboard; a gamepad takes over when one is used):\n"
        "  Up / W              accelerate               gamepad: right trigger\n"
        "  Down / S            brake, then reverse      gamepad: left trigger\n"
        "  Left, Right / A, D  steer                    gamepad: left stick\n"
        "  Space               handbrake                gamepad: B\n"
        "  Left Shift          nitro                    gamepad: A\n"
        "  Return              back on the road         gamepad: Y\n"
        "  Esc                 pause                    gamepad: Start\n"
        "  V                   change the camera        gamepad: Back\n"
        "  Q / E / C           look left / right / back gamepad: LB / RB / right stick click\n"
        "  In the menus: mouse or touch, the arrow keys with Return and Esc, or the pad with A and B.\n"
        "\n"
        "  --help, -h          this text\n"
        "\n"
        "Exit status: 0 done (a race: it ended as the rules say, or at --max-seconds / --frames), 1 a track,\n"
        "vehicle or report file could not be used, a race that never ended or a showcase that failed (a\n"
        "picture asked for and not saved included), 2 a bad command line. A damaged save file is not an\n"
        "error: it is moved aside with a warning, keeping what can still be read, and the game goes on.\n"
        "Only one copy of the game uses a save folder at a time; another one started on it says so and\n"
        "keeps its progress only until it closes.\n";
    return text.c_str();
}

namespace {

// Reads the arguments left to right; the first bad one stops it with its message.
class Parser {
public:
    // Keeps a reference, not a copy: the vector has to outlive the Parser and must not change
    // while it runs.
    explicit Parser(const std::vector<std::string>& args) : args_(args) {}

    ParseResult Parse() {
        // The loop's own step moves past the option; Value has already moved i_ past its argument.
        // For "--laps 3 --idle", i_ goes from 0 to 1 inside RaceOption, then to 2 for --idle.
        for (; i_ < args_.size() && r_.error.empty(); ++i_) {
            const std::string& a = args_[i_];
            // Each group returns true when it knows the option, even if its value was bad, in
            // which case r_.error is already set. Returning false for a bad value would replace
            // that message with "unknown option".
            if (!Switch(a) && !RunOption(a) && !RaceOption(a)) r_.error = "unknown option \"" + a + "\"";
        }
        // With --help the combination is not checked, so "--help --demo --lineup" still gives the
        // help. A malformed or unknown option is an error even beside --help.
        if (r_.error.empty() && !r_.options.help) r_.error = CheckModes(r_.options);
        return r_;
    }

private:
    // The options without a value.
    bool Switch(const std::string& a) {
        Options& o = r_.options;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--drive-test") {
            o.driveTest = true;
        } else if (a == "--ui-demo") {
            o.uiDemo = true;
        } else if (a == "--lineup") {
            o.lineup = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--touch") {
            o.touch = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--idle") {
            o.idle = true;
        } else if (a == "--until-all-finished") {
            o.untilAllFinished = true;
        } else {
            return false;
        }
        return true;
    }

    // How the game runs: frames, seed, folders, the window.
    bool RunOption(const std::string& a) {
        Options& o = r_.options;
        std::string v;
        if (a == "--frames") {
            // The option was recognised, so this returns true; Value has stored the message about
            // the missing argument.
            if (!Value(v)) return true;
            // Negative numbers are refused because -1 is the default in Options and means that no
            // count was given. 0 is accepted.
            if (!ParseNumber(v, o.frames) || o.frames < 0)
                r_.error = "--frames takes a whole number >= 0, not \"" + v + "\"";
        } else if (a == "--seed") {
            if (!Value(v)) return true;
            // The seed is a uint32_t, so 4294967295 is the largest accepted; "-1" and 4294967296
            // both fail in ParseNumber.
            if (!ParseNumber(v, o.seed)) r_.error = "--seed takes a whole number >= 0, not \"" + v + "\"";
            // Lets later code tell "--seed 12345" from the default, which has the same value.
            o.seedGiven = true;
        } else if (a == "--data-dir") {
            // There are two ways to fail: no argument at all, where Value sets the message, and an
            // argument that is the empty string, which is caught here. The && keeps the second
            // message from overwriting the first.
            if (Value(o.dataDir) && o.dataDir.empty()) r_.error = "--data-dir needs a folder";
        } else if (a == "--assets") {
            if (Value(o.assetsDir) && o.assetsDir.empty()) r_.error = "--assets needs a folder";
        } else if (a == "--script") {
            if (Value(o.script) && o.script.empty()) r_.error = "--script needs a file";
        } else if (a == "--screenshot") {
            // The result can be dropped, since Value records a missing argument itself. Unlike the
            // folders, an empty path is let through.
            Value(o.screenshot);
        } else if (a == "--size") {
            if (!Value(v)) return true;
            // Splits at the first lower-case x: "1280x720" gives "1280" and "720". In "1280x720x2"
            // the second part is "720x2", which ParseNumber refuses. The limits are tested last,
            // once both numbers have been read.
            size_t x = v.find('x');
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.width) ||
                !ParseNumber(v.substr(x + 1), o.height) || o.width < 160 || o.height < 120 || o.width > 16384 ||
                o.height > 16384)
                r_.error = "--size takes WIDTHxHEIGHT, e.g. 1280x720, not \"" + v + "\"";
        } else {
            return false;
        }
        return true;
    }

    // The settings of a race.
    bool RaceOption(const std::string& a) {
        Options& o = r_.options;
        std::string v;
        if (a == "--race") {
            if (Value(o.race) && o.race.empty()) r_.error = "--race needs a track";
        } else if (a == "--level") {
            Whole(o.level, 1, kMaxLevel);
        } else if (a == "--type") {
            if (!Value(v)) return true;
            // Stores the list's own spelling rather than the typed one, so later comparisons can
            // be exact. An empty result means the name was not in the list.
            o.raceType = Canonical(Trelvik::RaceManager::RaceTypeNames(), v);
            if (o.raceType.empty())
                r_.error =
                    "--type takes one of " + Listed(Trelvik::RaceManager::RaceTypeNames()) + ", not \"" + v + "\"";
        } else if (a == "--difficulty") {
            if (!Value(v)) return true;
            o.difficulty = Canonical(kDifficulties, v);
            if (o.difficulty.empty())
                r_.error = "--difficulty takes one of " + Listed(kDifficulties) + ", not \"" + v + "\"";
        } else if (a == "--laps") {
            Whole(o.laps, 1, kMaxLaps);
        } else if (a == "--opponents") {
            Whole(o.opponents, 0, kMaxOpponents);
        } else if (a == "--vehicle") {
            // 1 << 20 is 1048576, just a ceiling on the number. How many vehicles there are is not
            // looked up here, so a value that passes may still name none.
            Whole(o.vehicle, 0, 1 << 20);
        } else if (a == "--report") {
            if (Value(o.report) && o.report.empty()) r_.error = "--report needs a file name";
        } else if (a == "--max-seconds" || a == "--seconds") {
            if (!Value(v)) return true;
            double s = 0;
            // std::from_chars also reads "inf" and "nan" for a double. NaN would slip through both
            // comparisons, as each is false for it, so isfinite has to catch it.
            if (!ParseNumber(v, s) || !std::isfinite(s) || s <= 0 || s > kMaxSeconds)
                r_.error = a + " takes a number of seconds above 0 (at most a day), not \"" + v + "\"";
            else
                o.seconds = s;
        } else {
            return false;
        }
        return true;
    }

    // The argument after the option; false (with the message) when there is none.
    bool Value(std::string& out) {
        // On failure i_ does not move, so args_[i_] is still the option to be named in the
        // message.
        if (i_ + 1 >= args_.size()) {
            r_.error = args_[i_] + " needs a value";
            return false;
        }
        // Takes the next argument as it stands, even when it starts with a dash. That is how
        // "--laps -1" reaches the range check and gets a message about the range.
        out = args_[++i_];
        return true;
    }

    // A whole number from lo to hi.
    void Whole(std::optional<int>& out, int lo, int hi) {
        // Has to be fetched before Value moves i_ on; afterwards args_[i_] is the value, and the
        // message would name "0" instead of "--laps".
        const std::string& option = args_[i_];
        std::string v;
        if (!Value(v)) return;
        int n = 0;
        // Both ends are allowed: with lo 0 and hi 9, "0" and "9" pass and "10" is refused. On a
        // refusal out stays unset.
        if (!ParseNumber(v, n) || n < lo || n > hi)
            r_.error = option + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                       ", not \"" + v + "\"";
        else
            out = n;
    }

    const std::vector<std::string>& args_;
    // Index of the argument being read, shared by Parse, Value and Whole.
    size_t i_ = 0;
    ParseResult r_;
};

}  // namespace

// The list must not include the program's name: each element is read as an option or as an
// option's value, so a name in front would be reported as an unknown option.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    return Parser(args).Parse();
}

}  // namespace app
