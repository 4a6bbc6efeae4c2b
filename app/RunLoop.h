#pragma once
// What every run of the game shares: the terminal's share of the log, the frame clock, and when to stop.
#include <chrono>

namespace engine {
class Engine;
}

namespace app {

// Diagnostic lines stay quiet unless asked for; warnings and errors always reach the terminal.
class ConsoleLog {
public:
    explicit ConsoleLog(bool verbose);
    ~ConsoleLog();
    ConsoleLog(const ConsoleLog&) = delete;
    ConsoleLog& operator=(const ConsoleLog&) = delete;

private:
    bool verbose_;
    int sink_ = 0;
};

// Advances one frame: a fixed step headless (or when asked: a scripted run replays the same in a window), the real
// time elapsed in a window.
class FrameClock {
public:
    explicit FrameClock(engine::Engine& engine, bool fixedStep = false);
    void Advance();

private:
    engine::Engine& engine_;
    bool fixedStep_;
    std::chrono::steady_clock::time_point last_;
};

// The game asked to quit, or the window was closed.
bool Stopped(const engine::Engine& engine);

}  // namespace app
