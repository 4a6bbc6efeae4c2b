#pragma once
// EventSystem: turns fingers into UI events. Once per frame, right after the input poll, for every finger (the mouse is
// a finger on the desktop), the hovering mouse and any scripted pointer:
// - finds the top-most raycast target under it (canvases by sort order, then draw order);
// - sends enter / exit as the pointer moves over objects (to every object from the target up to the root that
//   has a handler), down to the first handler from the target upwards, and up to whatever took the down;
// - sends a click when the finger lifts over the same object that took the down, unless a drag took over;
// - starts a drag on the first drag handler from the target upwards once the finger moves past dragThreshold
//   pixels, then sends drag moves and an end (and a drop on the object under the finger).
// The canvases are laid out once, before the frame's first raycast; a frame where no pointer presses, moves or
// lifts (a finger held still, no mouse, a headless run) lays nothing out and casts no rays.
// Fingers are independent: two fingers can hold two buttons, or steer and brake at once.
// The object last pressed that can be selected (a widget) is the selection; it hears typed text.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class SceneObject;
class Graphic;

class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The event system of the running UI (nullptr when none is installed).
    static EventSystem* current();

    // How far (pixels) a finger moves before a press becomes a drag.
    float dragThreshold = 10.0f;
    // Presses on the same object within this many seconds count as one multi-click.
    double multiClickTime = 0.3;
    // The scripted pointer ids start here, clear of any finger id.
    static constexpr int kScriptedPointerBase = 1000;
    // The hovering mouse (enter and exit only; its button is a finger).
    static constexpr int kMousePointerId = -1;

    // One frame of events (called by the UI subsystem after the input poll).
    void Process();

    // The top-most raycast target under a screen point, from the canvases as they are now (during the event pass:
    // as that pass's layout found them).
    SceneObject* RaycastTop(const Vector2& screenPoint);
    // Whether any finger, or the hovering mouse, is over a raycast target (the game ignores such taps).
    bool IsPointerOverUi() const;
    bool IsPointerOverUi(int pointerId) const;
    // The live state of a pointer, or nullptr when it is not down or hovering.
    const PointerEventData* pointer(int pointerId) const;

    SceneObject* currentSelected() const { return selected_.get(); }
    void SetSelected(SceneObject* object);

    // Scripted pointers for tests and headless scripts: delivered in order at the next Process, as if a finger did
    // them. Ids are added to kScriptedPointerBase.
    void QueuePointerDown(int id, const Vector2& screenPoint);
    void QueuePointerMove(int id, const Vector2& screenPoint);
    void QueuePointerUp(int id);
    // Typed text (UTF-8), backspaces and Return for the selected object at the next Process.
    void QueueText(std::string_view utf8, int backspaces = 0, bool submit = false);

    // Forgets every pointer and the selection (the scene was replaced).
    void Reset();

private:
    struct Pointer {
        bool inUse = false;
        bool down = false;
        bool seen = false;  // reported by the input this frame
        PointerEventData data;
        // The objects the pointer is over, target first then its parents, for enter / exit.
        std::array<Ref<SceneObject>, 24> hovered;
        int hoveredCount = 0;
        Ref<SceneObject> lastPress;
    };
    struct Scripted {
        enum Kind { Down, Move, Up } kind;
        int id;
        Vector2 position;
    };

    Pointer* Find(int id);
    const Pointer* Find(int id) const;
    Pointer& Acquire(int id);
    void Press(Pointer& p, const Vector2& position);
    void Move(Pointer& p, const Vector2& position);
    void Release(Pointer& p, bool canceled);
    void Drag(Pointer& p);
    void UpdateHover(Pointer& p, SceneObject* target);
    void ProcessTouches();
    void ProcessScripted();
    void ProcessMouseHover();
    void ProcessText();
    void LayoutCanvases();

    std::vector<Pointer> pointers_;
    std::vector<Scripted> scripted_;
    std::vector<Scripted> scriptedBatch_;
    std::string queuedText_;
    int queuedBackspaces_ = 0;
    bool queuedSubmit_ = false;
    Ref<SceneObject> selected_;
    Vector2 lastMouse_{0.0f};
    bool mouseSeen_ = false;
    bool mouseMoved_ = false;
    bool processing_ = false;  // inside Process
    bool laidOut_ = false;     // this Process has laid the canvases out
    EventSystem* previous_ = nullptr;
};

}  // namespace engine
