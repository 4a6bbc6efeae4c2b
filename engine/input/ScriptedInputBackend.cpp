/*
 * Stores what a script sets and hands it over at the next Poll. Held keys, positions, pad axes and
 * tilt are copied and kept, while edges, movement, scrolling and text are copied and then cleared,
 * so calls made between two polls add up. Named axis and button overrides bypass Poll and are
 * looked up by name instead.
 */
#include "engine/input/ScriptedInputBackend.h"

#include "engine/input/WindowEvents.h"

namespace engine {
namespace {
int Index(Key key) {
    return static_cast<int>(key);
}
// Keeps None and Count out of the bitsets, whose operator[] does no range check.
bool Valid(Key key) {
    return key != Key::None && Index(key) > 0 && Index(key) < kKeyCount;
}
}  // namespace

ScriptedInputBackend::ScriptedInputBackend() {
    text_.reserve(64);
}

void ScriptedInputBackend::Poll(InputDeviceState& state, float dt) {
    (void)dt;
    state.held = held_;
    // A tap sets both edges but not held, so a tapped key that is not also held reads as down and
    // up in one frame.
    state.pressed = pressed_ | tapped_;
    state.released = released_ | tapped_;
    pressed_.reset();
    released_.reset();
    tapped_.reset();

    state.mousePosition = mousePosition_;
    state.mouseDelta = mouseDelta_;
    state.scrollDelta = scroll_;
    mouseDelta_ = scroll_ = glm::vec2(0.0f);

    state.gamepadConnected = gamepadConnected_;
    // Axes set while no pad is connected are stored but read as 0 until ConnectGamepad(true).
    state.gamepadAxes = gamepadConnected_ ? gamepadAxes_ : std::array<float, kGamepadAxisCount>{};
    state.acceleration = acceleration_;
    touches_.Report(state);

    // Text goes out first, then backspaces, then Return, whatever order the script called them in.
    if (!text_.empty()) WindowEvents::AddText(text_);
    text_.clear();
    for (; pendingBackspaces_ > 0; --pendingBackspaces_) WindowEvents::AddBackspace();
    if (pendingReturn_) WindowEvents::AddReturn();
    pendingReturn_ = false;
    if (quit_) WindowEvents::RequestQuit();
    quit_ = false;
}

// Holding a key that is already held does nothing: no second press edge and no extra backspace.
void ScriptedInputBackend::HoldKey(Key key) {
    if (!Valid(key) || held_[Index(key)]) return;
    held_[Index(key)] = true;
    pressed_[Index(key)] = true;
    NoteEditKey(key);
}

void ScriptedInputBackend::NoteEditKey(Key key) {
    if (key == Key::Backspace) ++pendingBackspaces_;
    if (key == Key::Return || key == Key::KeypadEnter) pendingReturn_ = true;
}

// Released before the poll that would have shown the press, a key reports both edges and is not
// held, just like a tap.
void ScriptedInputBackend::ReleaseKey(Key key) {
    if (!Valid(key) || !held_[Index(key)]) return;
    held_[Index(key)] = false;
    released_[Index(key)] = true;
}

void ScriptedInputBackend::TapKey(Key key) {
    if (!Valid(key)) return;
    tapped_[Index(key)] = true;
    NoteEditKey(key);
}

// Adds to released_ rather than replacing it, so keys let go earlier in this frame keep their
// edge.
void ScriptedInputBackend::ReleaseAllKeys() {
    released_ |= held_;
    held_.reset();
}

void ScriptedInputBackend::SetAxis(std::string_view name, float value) {
    auto it = axes_.find(name);
    if (it != axes_.end())
        it->second = value;
    else
        axes_.emplace(std::string(name), value);
}
void ScriptedInputBackend::ClearAxis(std::string_view name) {
    auto it = axes_.find(name);
    if (it != axes_.end()) axes_.erase(it);
}
void ScriptedInputBackend::HoldButton(std::string_view name) {
    buttons_.emplace(name);
}
void ScriptedInputBackend::ReleaseButton(std::string_view name) {
    auto it = buttons_.find(name);
    if (it != buttons_.end()) buttons_.erase(it);
}
void ScriptedInputBackend::ClearOverrides() {
    axes_.clear();
    buttons_.clear();
}

std::optional<float> ScriptedInputBackend::AxisOverride(std::string_view name) const {
    // Asked for every named input every frame: with nothing held down by a script, no name is hashed.
    if (axes_.empty()) return std::nullopt;
    auto it = axes_.find(name);
    if (it == axes_.end()) return std::nullopt;
    return it->second;
}
bool ScriptedInputBackend::ButtonOverride(std::string_view name) const {
    return !buttons_.empty() && buttons_.find(name) != buttons_.end();
}

void ScriptedInputBackend::ConnectGamepad(bool connected) {
    gamepadConnected_ = connected;
    if (connected) return;
    // Pulling the pad out lets go of everything on it.
    for (int b = 0; b < kJoystickButtonCount; ++b) ReleaseKey(JoystickKey(b));
    gamepadAxes_ = {};
}

void ScriptedInputBackend::SetGamepadAxis(GamepadAxis axis, float value) {
    gamepadAxes_[static_cast<int>(axis)] = value;
}

// The delta is taken before the position changes and is summed: moving x from 0 to 10 and then to
// 4 reports 10 - 6 = 4.
void ScriptedInputBackend::SetMousePosition(glm::vec2 position) {
    mouseDelta_ += position - mousePosition_;
    mousePosition_ = position;
}
void ScriptedInputBackend::Scroll(glm::vec2 notches) {
    scroll_ += notches;
}

void ScriptedInputBackend::TouchDown(int id, glm::vec2 position) {
    touches_.Down(id, position);
}
void ScriptedInputBackend::TouchMove(int id, glm::vec2 position) {
    touches_.Move(id, position);
}
void ScriptedInputBackend::TouchUp(int id) {
    touches_.Up(id);
}
void ScriptedInputBackend::TouchCancel(int id) {
    touches_.Up(id, true);
}

void ScriptedInputBackend::SetAcceleration(glm::vec3 acceleration) {
    acceleration_ = acceleration;
}

void ScriptedInputBackend::TypeText(std::string_view utf8) {
    text_.append(utf8);
}
void ScriptedInputBackend::RequestQuit() {
    quit_ = true;
}

}  // namespace engine
