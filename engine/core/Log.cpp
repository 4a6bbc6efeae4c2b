/*
 * Sends each line to stderr, if enabled, and then to the attached sinks in attach order. Info,
 * Warning and Error all pass through Write, and LogCapture is itself a sink that stores what it
 * receives.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
struct SinkSlot {
    int id;
    Log::Sink sink;
};
std::vector<SinkSlot>& Sinks() {
    static std::vector<SinkSlot> sinks;
    return sinks;
}
int g_nextSinkId = 1;
bool g_stderrEnabled = true;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}
}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    if (g_stderrEnabled) {
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    // A sink may detach itself; iterate over a snapshot of the count.
    auto& sinks = Sinks();
    for (size_t i = 0; i < sinks.size(); ++i) sinks[i].sink(level, text);
}

int Log::AttachSink(Sink sink) {
    // Ids count up instead of reusing list positions, so they stay valid when an earlier sink is
    // erased.
    int id = g_nextSinkId++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}

void Log::DetachSink(int id) {
    auto& sinks = Sinks();
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->id == id) {
            sinks.erase(it);
            return;
        }
    }
}

void Log::SetStderrEnabled(bool enabled) {
    g_stderrEnabled = enabled;
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so the destructor must detach it. The text is copied
    // because the view may not outlive the call.
    id_ = Log::AttachSink([this](LogLevel level, std::string_view text) {
        entries_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::DetachSink(id_);
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& e : entries_)
        if (e.level == level && e.text == text) return true;
    return false;
}

// Compares the whole text, not a part of it, and without the "error: " style prefix, which only
// stderr gets.
int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& e : entries_)
        if (e.text == text) ++n;
    return n;
}

}  // namespace engine
