/*
 * Keeps a run's terminal output down to warnings and errors, moves the engine on by one frame per
 * call and says when a loop should end. The log filter lasts as long as its object, whose
 * destructor restores normal stderr output.
 */
#include "app/RunLoop.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/input/WindowEvents.h"

namespace app {

ConsoleLog::ConsoleLog(bool verbose) : verbose_(verbose) {
    if (verbose_) return;
    engine::Log::SetStderrEnabled(false);
    sink_ = engine::Log::AttachSink([](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Info) return;
        // The view carries its own length and need not end in a zero byte, hence the explicit
        // precision.
        std::fprintf(stderr, "%s%.*s\n",
                     level == engine::LogLevel::Error ? "error: " : "warning: ", static_cast<int>(text.size()),
                     text.data());
    });
}

ConsoleLog::~ConsoleLog() {
    if (verbose_) return;
    engine::Log::DetachSink(sink_);
    engine::Log::SetStderrEnabled(true);
}

FrameClock::FrameClock(engine::Engine& engine, bool fixedStep)
    : engine_(engine), fixedStep_(fixedStep), last_(std::chrono::steady_clock::now()) {}

void FrameClock::Advance() {
    if (engine_.headless() || fixedStep_) {
        engine_.Step();
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    engine_.Frame(std::chrono::duration<double>(now - last_).count());
    // Reusing the reading taken before Frame counts the time spent inside it towards the next
    // frame.
    last_ = now;
}

bool Stopped(const engine::Engine& engine) {
    return engine.quitRequested() || engine::WindowEvents::QuitRequested();
}

}  // namespace app
