/*
 * Plays one scripted pointer and a keyboard by queuing input on the current event system and then
 * stepping the engine, so the queued input is there for that frame. The calls that take a path
 * resolve it to a screen point first and then share the point-based calls. down_ links a press to
 * the moves and the release that follow it. Click is the exception: it calls the widget directly
 * and needs neither an event system nor a frame.
 */
#include "engine/ui/UiDriver.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {
void NotFound(std::string_view path) {
    Log::Error("UI: no active element '" + std::string(path) + "'");
}
}  // namespace

UiDriver::UiDriver(Engine& engine, int pointerId) : engine_(engine), pointerId_(pointerId) {}

SceneObject* UiDriver::FindElement(std::string_view path) {
    // Lookup uses the current engine's scene, whereas frames are stepped on engine_.
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().scene().Find(path);
}

std::optional<Vector2> UiDriver::CenterOf(std::string_view path) {
    SceneObject* o = FindElement(path);
    const RectTransform* rt = o ? o->GetComponent<RectTransform>() : nullptr;
    if (!rt) {
        // The two failures are logged apart: an element without a RectTransform, and no element at
        // all.
        if (o)
            Log::Error("UI: '" + std::string(path) + "' has no RectTransform");
        else
            NotFound(path);
        return std::nullopt;
    }
    return rt->screenCenter();
}

bool UiDriver::Click(std::string_view path) {
    SceneObject* o = FindElement(path);
    if (!o) {
        NotFound(path);
        return false;
    }
    // Button is tried first, so an object carrying both a Button and a Toggle is clicked as a
    // button.
    if (Button* b = o->GetComponent<Button>()) {
        if (b->Click()) return true;
        Log::Error("UI: button '" + std::string(path) + "' is not interactable");
        return false;
    }
    if (Toggle* t = o->GetComponent<Toggle>()) {
        if (t->Click()) return true;
        Log::Error("UI: toggle '" + std::string(path) + "' is not interactable");
        return false;
    }
    Log::Error("UI: '" + std::string(path) + "' is not a button or toggle");
    return false;
}

// Checked before each queued action, because current() may be null and is dereferenced right
// after.
bool UiDriver::Ready() const {
    if (EventSystem::current()) return true;
    Log::Error("UI: no event system is running (install the UI subsystem)");
    return false;
}

bool UiDriver::Tap(std::string_view path) {
    if (!Ready()) return false;
    const auto c = CenterOf(path);
    if (!c) return false;
    TapAt(*c);
    return true;
}

void UiDriver::TapAt(const Vector2& p) {
    PressAt(p);
    // The press has already run its frame here, so down and up reach the UI in separate frames.
    Release();
}

bool UiDriver::Press(std::string_view path) {
    if (!Ready()) return false;
    const auto c = CenterOf(path);
    if (!c) return false;
    PressAt(*c);
    return true;
}

void UiDriver::PressAt(const Vector2& p) {
    if (!Ready()) return;
    // Queued before Step; the other way round, the press would wait for a later frame.
    EventSystem::current()->QueuePointerDown(pointerId_, p);
    down_ = true;
    position_ = p;
    engine_.Step();
}

void UiDriver::MoveTo(const Vector2& p) {
    // A move without a press is dropped and costs no frame.
    if (!Ready() || !down_) return;
    EventSystem::current()->QueuePointerMove(pointerId_, p);
    position_ = p;
    engine_.Step();
}

void UiDriver::Release() {
    if (!Ready() || !down_) return;
    EventSystem::current()->QueuePointerUp(pointerId_);
    down_ = false;
    engine_.Step();
}

void UiDriver::Drag(const Vector2& from, const Vector2& to, int steps) {
    PressAt(from);
    steps = std::max(1, steps);
    // With steps = 4 the moves land at 0.25, 0.5, 0.75 and 1 of the way, so the last one is at the
    // end point. A count below 1 still makes one move.
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (float(i) / float(steps)));
    Release();
}

bool UiDriver::DragElement(std::string_view path, const Vector2& offset, int steps) {
    if (!Ready()) return false;
    // The centre is read once, before the press, so the path stays fixed even if the element moves
    // with the drag.
    const auto c = CenterOf(path);
    if (!c) return false;
    Drag(*c, *c + offset, steps);
    return true;
}

void UiDriver::Type(std::string_view utf8) {
    if (!Ready()) return;
    EventSystem::current()->QueueText(utf8);
    engine_.Step();
}

void UiDriver::Backspace(int count) {
    if (!Ready()) return;
    // Deletions travel through the same queue call as text, with a count and no characters.
    EventSystem::current()->QueueText({}, count);
    engine_.Step();
}

void UiDriver::Submit() {
    if (!Ready()) return;
    EventSystem::current()->QueueText({}, 0, true);
    engine_.Step();
}

}  // namespace engine
