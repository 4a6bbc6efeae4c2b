#pragma once
// Touch: one finger on the screen as the game reads it. Positions are in pixels with the origin at the bottom-left
// corner of the window; on the desktop the left mouse button acts as one finger.
#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    glm::vec2 position{0.0f};
    // Movement since the previous frame (zero in the frame the finger comes down).
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace engine
