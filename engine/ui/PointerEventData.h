#pragma once
// PointerEventData: one finger (or the mouse, which is finger 0 on the desktop) as the UI's handlers see it.
// Positions are screen pixels with the origin at the bottom-left of the window, like Input's touches.
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace engine {

class SceneObject;

struct PointerEventData {
    // The finger's id from Input (the mouse's finger on the desktop), or a scripted pointer's id.
    int pointerId = 0;
    Vector2 position{0.0f};
    // Movement since the previous event of this pointer.
    Vector2 delta{0.0f};
    // Where the finger came down.
    Vector2 pressPosition{0.0f};
    // Unscaled time of the last click, and how many clicks came in quick succession (double taps).
    double clickTime = 0;
    int clickCount = 0;
    bool dragging = false;
    // Cleared when the finger moves too far for a tap or a drag starts elsewhere.
    bool eligibleForClick = false;
    // A drag target can start dragging at once, without waiting for the finger to move past the threshold
    // (a slider follows the finger from the first pixel).
    bool useDragThreshold = true;
    // Set by a handler that consumed the event (informational; dispatch does not stop).
    bool used = false;

    // The top-most raycast target under the pointer now, the object that took the press, the object being dragged
    // and the object the pointer is over for enter/exit. Null when none or gone.
    Ref<SceneObject> pointerCurrentRaycast;
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> rawPointerPress;
    Ref<SceneObject> pointerDrag;
    Ref<SceneObject> pointerEnter;

    void Use() { used = true; }
};

}  // namespace engine
