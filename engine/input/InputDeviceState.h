#pragma once
// InputDeviceState: what a device back end reports at each poll, before any mapping. Held flags are the state
// after the poll; the pressed/released flags catch a press and release that both happened since the last poll,
// so a quick tap still reads as "down this frame".
#include <array>
#include <bitset>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/input/Key.h"

namespace engine {

// Gamepad axes of the first gamepad. Sticks read -1 .. 1 with up and right positive; triggers read 0 .. 1.
enum class GamepadAxis : int { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
inline constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);

enum class RawTouchState : uint8_t { Down, Released, Canceled };

// A finger as the back end sees it. Ids are small and reused: the lowest id free when the finger comes down.
// A finger that left reports Released (or Canceled) in one poll and is gone in the next.
struct RawTouch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    RawTouchState state = RawTouchState::Down;
};

inline constexpr int kMaxTouches = 10;

struct InputDeviceState {
    std::bitset<kKeyCount> held;
    std::bitset<kKeyCount> pressed;   // went down since the last poll (even if already up again)
    std::bitset<kKeyCount> released;  // went up since the last poll

    glm::vec2 mousePosition{0.0f};  // pixels, origin bottom-left
    glm::vec2 mouseDelta{0.0f};     // pixels moved since the last poll, y up
    glm::vec2 scrollDelta{0.0f};    // wheel notches since the last poll, y away from the user

    bool gamepadConnected = false;
    std::array<float, kGamepadAxisCount> gamepadAxes{};

    std::array<RawTouch, kMaxTouches> touches{};
    int touchCount = 0;

    // Phone-style accelerometer in units of gravity: a phone lying flat reads (0, 0, -1).
    glm::vec3 acceleration{0.0f, 0.0f, -1.0f};

    // One-poll events reset before each poll; held state carries over.
    void ClearEdges() {
        pressed.reset();
        released.reset();
        mouseDelta = glm::vec2(0.0f);
        scrollDelta = glm::vec2(0.0f);
    }
};

}  // namespace engine
