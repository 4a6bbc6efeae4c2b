#pragma once
// ControlBindings: which keyboard key and which gamepad button drive each race action, as the player chose them
// on the controls page. Stored in the key-value store ("Controls.Key.<Action>" = a key name,
// "Controls.Pad.<Action>" = a gamepad button name of the input mapping) and laid over the input mapping of
// assets/input.json and the race's input manager: accelerate and brake become the "Vertical" keys, steering the
// "Horizontal" keys, the handbrake the "Jump" key; the other actions are keys and buttons of the input manager.
// On the gamepad, accelerating, braking and steering stay on the triggers and the stick.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/InputMapping.h"
#include "engine/input/Key.h"

namespace Trelvik {

class InputManager;

class ControlBindings {
public:
    enum class Action {
        Accelerate,
        Brake,
        SteerLeft,
        SteerRight,
        Handbrake,
        Nitro,
        Respawn,
        Camera,
        LookBack,
        Pause,
    };
    static constexpr int actionCount = 10;
    static constexpr std::array<Action, actionCount> allActions = {
        Action::Accelerate, Action::Brake,   Action::SteerLeft, Action::SteerRight, Action::Handbrake,
        Action::Nitro,      Action::Respawn, Action::Camera,    Action::LookBack,   Action::Pause};

    // "Nitro", "LookBack", ...: the action's part of its store keys.
    static std::string_view ActionId(Action action);
    // "NITRO", "LOOK BACK", ...: what the controls page calls it.
    static std::string_view ActionLabel(Action action);
    // Whether the action has a gamepad button (the others are on the triggers and the stick).
    static bool HasPadButton(Action action);
    // What drives a stick or trigger action on the gamepad: "RT", "LT", "STICK".
    static std::string_view PadAxisLabel(Action action);
    // The gamepad buttons an action can take, as the input mapping names them ("A", "LB", ...), and the name of
    // the one at place n of the pad's numbering (JoystickButton n), or "" beyond them.
    static constexpr std::array<std::string_view, 10> padButtons = {
        "A", "B", "X", "Y", "LB", "RB", "Back", "Start", "LeftAnalogueClick", "RightAnalogueClick"};
    static std::string_view PadButtonOf(engine::Key joystickKey);

    std::array<engine::Key, actionCount> keys{};
    std::array<std::string, actionCount> pad{};

    engine::Key& key(Action a) { return keys[static_cast<size_t>(a)]; }
    engine::Key key(Action a) const { return keys[static_cast<size_t>(a)]; }
    std::string& button(Action a) { return pad[static_cast<size_t>(a)]; }
    const std::string& button(Action a) const { return pad[static_cast<size_t>(a)]; }

    // The game's own controls: the first keys of the mapping's "Vertical", "Horizontal" and "Jump" and the input
    // manager's built-in keys and buttons.
    static ControlBindings Defaults(const engine::InputMapping& mapping);
    // The stored choices over Defaults(mapping). A stored name that is not a key (or not a pad button) is logged
    // once and the default kept.
    static ControlBindings Load(const engine::InputMapping& mapping);
    void Save() const;

    // Binds the key to the action unless another action already has it (its own key or one of the mapping's
    // second keys for steering and the pedals); returns "" when bound, else the message saying why not.
    std::string BindKey(Action action, engine::Key key, const engine::InputMapping& mapping);
    // The same for a gamepad button name of padButtons.
    std::string BindPad(Action action, std::string_view button);

    void ApplyTo(engine::InputMapping& mapping) const;
    void ApplyTo(InputManager& input) const;
    // The stored choices onto the running engine's input mapping (over the shipped file) and the scene's input
    // manager, if there is one.
    static void ApplyStored();
    // The running engine's mapping as the shipped file has it, without the player's choices.
    static engine::InputMapping ShippedMapping();
};

}  // namespace Trelvik
