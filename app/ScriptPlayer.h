#pragma once
// ScriptPlayer: `--script FILE` — a player's session written down, replayed in a window or headless. The file is
// a JSON array of steps, each at a time in seconds since start-up (the real clock in a window, the fixed step
// headless, so paused screens never stall it) and in time order:
//   {"at": 3.5, "tap": "Garage"}         a finger taps the button or element of that name (or "Canvas/Panel/X"
//                                        path), through the UI's events exactly as a finger would
//   {"at": 4.0, "press": "Throttle"}     a finger goes down on it and stays down; {"release": "Throttle"} lifts it.
//                                        Each pressed element has a finger of its own, so a thumb can hold the
//                                        throttle while the other presses and lifts the steer buttons
//   {"at": 5.0, "key": "RightArrow"}     a key is pressed (a key name of engine/input/Key.h: UpArrow, Return,
//                                        Escape, ...); in a window only the menu keys are played
//   {"at": 5.0, "holdKey": "UpArrow"}    headless: the key goes down and stays down (driving: hold the throttle,
//                                        steer into a corner); {"releaseKey": "UpArrow"} lets it go
//   {"at": 9.0, "screenshot": "a.png"}   saves the picture (windowed runs)
//   {"at": 60, "quit": true}             ends the run
// A name that finds nothing is one logged error and the script goes on. A file that cannot be used gives one
// line naming the file, the step and what was expected.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {
class Engine;
class Renderer;
}  // namespace engine

namespace app {

class ScriptPlayer {
public:
    struct Step {
        enum class Kind { Tap, Press, Release, Key, HoldKey, ReleaseKey, Screenshot, Quit };
        double at = 0.0;
        Kind kind = Kind::Tap;
        std::string what;
    };

    // Throws std::runtime_error with the one line when the file cannot be used.
    static ScriptPlayer Load(const std::string& path);
    static ScriptPlayer Parse(const std::string& text, const std::string& file);
    // The script of a run's --script (none for an empty path); false after the one logged error when it cannot
    // be used.
    static bool LoadInto(const std::string& path, std::optional<ScriptPlayer>& script);

    // Plays every step that is due at `now`; call once a frame, before the frame.
    void Play(engine::Engine& engine, engine::Renderer* renderer, double now);
    bool finished() const { return next_ >= steps_.size() && tapFinger_ < 0; }
    bool quitAsked() const { return quit_; }
    double lastStepTime() const { return steps_.empty() ? 0.0 : steps_.back().at; }
    const std::vector<Step>& steps() const { return steps_; }

private:
    void Run(const Step& step, engine::Engine& engine, engine::Renderer* renderer);
    // A new finger down on the element's centre; -1 when the element is not there.
    int PointerDown(const std::string& what);

    struct Finger {
        std::string what;  // the element it was put on
        int id;
    };

    std::vector<Step> steps_;
    size_t next_ = 0;
    std::vector<Finger> fingers_;  // the pressed fingers
    int tapFinger_ = -1;           // a tap's finger, lifting on the frame after it went down
    bool quit_ = false;
};

}  // namespace app
