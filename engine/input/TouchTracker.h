#pragma once
// TouchTracker: turns a device's finger events into the RawTouch list of InputDeviceState. Fingers get small ids
// (the lowest free one), and a finger that comes down and lifts between two polls is still reported down for one
// poll and released in the next, so the game sees every tap.
#include <array>
#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/input/InputDeviceState.h"

namespace engine {

class TouchTracker {
public:
    // `externalId` is the device's own finger id. A finger already down just moves.
    void Down(int64_t externalId, glm::vec2 position);
    void Move(int64_t externalId, glm::vec2 position);
    void Up(int64_t externalId, bool canceled = false);
    // Lifts every finger (window lost focus, device removed).
    void CancelAll();

    // Writes the current fingers into `state` and advances their phases for the next poll.
    void Report(InputDeviceState& state);

    int count() const { return count_; }

private:
    struct Finger {
        int64_t externalId = 0;
        int fingerId = 0;
        glm::vec2 position{0.0f};
        RawTouchState state = RawTouchState::Down;
        bool reported = false;   // seen down by the game at least once
        bool upPending = false;  // lifted before the game saw it down
        bool cancelPending = false;
    };
    Finger* FindExternal(int64_t externalId);
    int LowestFreeId() const;

    std::array<Finger, kMaxTouches> fingers_{};
    int count_ = 0;
};

}  // namespace engine
