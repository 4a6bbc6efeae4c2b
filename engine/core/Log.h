#pragma once
// Log: the engine's diagnostic lines. Every line goes to stderr (unless muted) and to every attached sink,
// so tests can assert on the game's exact texts. Diagnostic lines never drive behaviour.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Returns an id for DetachSink.
    static int AttachSink(Sink sink);
    static void DetachSink(int id);
    // Quiet stderr (tests, headless batch runs); sinks still receive every line.
    static void SetStderrEnabled(bool enabled);
};

// Collects every line while alive; the usual test fixture.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    int id_;
};

}  // namespace engine
