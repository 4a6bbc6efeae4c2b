#pragma once
// UiDriver: plays the player's fingers and keyboard on the UI, for tests and headless scripts. Elements are
// found by name path from a root object ("Canvas/Pause/Resume") or by name alone, active ones only. Every
// action goes through the event system exactly as a finger would — it lands on whatever is on top at the
// element's centre — and steps the engine a frame after each step, so its effect is in place on return.
// Click, by contrast, presses a named button directly (headless scripts that only need the button's action).
// A name that finds nothing logs one error and the action returns false.
#include <optional>
#include <string_view>

#include "engine/core/MathTypes.h"

namespace engine {

class Engine;
class SceneObject;

class UiDriver {
public:
    // pointerId: the scripted finger this driver plays (drivers with different ids can hold two fingers down).
    explicit UiDriver(Engine& engine, int pointerId = 0);

    static SceneObject* FindElement(std::string_view path);
    // The screen centre of an element's rectangle.
    static std::optional<Vector2> CenterOf(std::string_view path);
    // Clicks the Button (or flips the Toggle) at path at once, without fingers or frames.
    static bool Click(std::string_view path);

    // Down and up on the element's centre: two frames.
    bool Tap(std::string_view path);
    void TapAt(const Vector2& screenPoint);
    // Finger down on the element (one frame) and stays down.
    bool Press(std::string_view path);
    void PressAt(const Vector2& screenPoint);
    // The finger moves (one frame).
    void MoveTo(const Vector2& screenPoint);
    // The finger lifts where it is (one frame).
    void Release();
    // Down at from, steps moves to `to`, then up: steps + 2 frames.
    void Drag(const Vector2& from, const Vector2& to, int steps);
    // Drags from the element's centre by offset.
    bool DragElement(std::string_view path, const Vector2& offset, int steps);

    // Typed into the selected element (a focused text field), one frame each.
    void Type(std::string_view utf8);
    void Backspace(int count = 1);
    void Submit();

    bool isDown() const { return down_; }

private:
    bool Ready() const;

    Engine& engine_;
    int pointerId_;
    bool down_ = false;
    Vector2 position_{0.0f};
};

}  // namespace engine
