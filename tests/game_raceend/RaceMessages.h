#pragma once
// The race messages a test saw come up on the message line, each showing once, looked up together with those
// still waiting in the display's queue.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

class RaceMessages {
public:
    // Called after each frame with the message line's text.
    void Note(const std::string& shown) {
        if (!shown.empty() && (shown_.empty() || shown_.back() != shown)) shown_.push_back(shown);
    }
    bool Saw(const std::string& message, const std::vector<std::string>& queued) const {
        return Count(message) > 0 || std::find(queued.begin(), queued.end(), message) != queued.end();
    }
    // Showings on the message line.
    int Count(const std::string& message) const {
        return static_cast<int>(std::count(shown_.begin(), shown_.end(), message));
    }
    // Showings and queued entries together.
    int Count(const std::string& message, const std::vector<std::string>& queued) const {
        return Count(message) + static_cast<int>(std::count(queued.begin(), queued.end(), message));
    }

    bool empty() const { return shown_.empty(); }
    void clear() { shown_.clear(); }
    // Compares the showings, in order.
    bool operator==(const std::vector<std::string>& shown) const { return shown_ == shown; }
    friend void PrintTo(const RaceMessages& messages, std::ostream* out) {
        for (const std::string& m : messages.shown_) *out << '"' << m << "\" ";
    }

private:
    std::vector<std::string> shown_;
};
