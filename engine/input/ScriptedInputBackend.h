#pragma once
// ScriptedInputBackend: input for tests and headless scripts. Whatever is set here is what the next poll reports,
// and it stays until changed: hold a key for ten frames by holding it, stepping ten frames, releasing it.
// Taps, mouse movement, wheel notches and typed text last one poll.
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/input/InputBackend.h"
#include "engine/input/TouchTracker.h"

namespace engine {

class ScriptedInputBackend : public InputBackend {
public:
    ScriptedInputBackend();

    void Poll(InputDeviceState& state, float dt) override;
    bool emulatedTiltActive() const override { return false; }
    bool touchScreenPresent() const override { return touchScreen_; }
    std::optional<float> AxisOverride(std::string_view name) const override;
    bool ButtonOverride(std::string_view name) const override;
    bool HasOverrides() const override { return !axes_.empty() || !buttons_.empty(); }

    // Keys, mouse buttons and gamepad buttons (Key::JoystickButton0 ..).
    void HoldKey(Key key);
    void ReleaseKey(Key key);
    // Down and up again before the next poll: reads as pressed and released in the same frame.
    void TapKey(Key key);
    void ReleaseAllKeys();

    // A named axis reads exactly this value (GetAxis and GetAxisRaw) until cleared.
    void SetAxis(std::string_view name, float value);
    void ClearAxis(std::string_view name);
    // A named button is held until released (in addition to the keys the mapping gives it).
    void HoldButton(std::string_view name);
    void ReleaseButton(std::string_view name);
    void ClearOverrides();

    // The first gamepad. Axes: sticks -1 .. 1 (up and right positive), triggers 0 .. 1.
    void ConnectGamepad(bool connected = true);
    void SetGamepadAxis(GamepadAxis axis, float value);
    void HoldGamepadButton(GamepadButton button) { HoldKey(JoystickKey(button)); }
    void ReleaseGamepadButton(GamepadButton button) { ReleaseKey(JoystickKey(button)); }

    // Pixels, origin bottom-left. Moving also reports the movement as this poll's mouse delta.
    void SetMousePosition(glm::vec2 position);
    void Scroll(glm::vec2 notches);

    // Fingers by the script's own ids; the game sees small finger ids as on a device.
    void TouchDown(int id, glm::vec2 position);
    void TouchMove(int id, glm::vec2 position);
    void TouchUp(int id);
    void TouchCancel(int id);

    void SetAcceleration(glm::vec3 acceleration);
    // Plays a device with (or without) a touch screen.
    void SetTouchScreen(bool present) { touchScreen_ = present; }

    // Window events for the next poll.
    void TypeText(std::string_view utf8);
    void RequestQuit();

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    // Backspace and Return also edit the focused text field.
    void NoteEditKey(Key key);

    std::bitset<kKeyCount> held_;
    std::bitset<kKeyCount> tapped_;
    std::bitset<kKeyCount> pressed_;
    std::bitset<kKeyCount> released_;
    std::unordered_map<std::string, float, Hash, std::equal_to<>> axes_;
    std::unordered_set<std::string, Hash, std::equal_to<>> buttons_;
    bool gamepadConnected_ = false;
    std::array<float, kGamepadAxisCount> gamepadAxes_{};
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 mouseDelta_{0.0f};
    glm::vec2 scroll_{0.0f};
    TouchTracker touches_;
    glm::vec3 acceleration_{0.0f, 0.0f, -1.0f};
    std::string text_;
    int pendingBackspaces_ = 0;
    bool pendingReturn_ = false;
    bool quit_ = false;
    bool touchScreen_ = false;
};

}  // namespace engine
