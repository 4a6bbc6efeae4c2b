/*
 * Holds one set of keys and gamepad buttons for the race actions and carries it between the store
 * and the input code. Defaults builds a set from a mapping and the input manager's built-in
 * fields, Load lays valid stored names over it, and the two ApplyTo overloads write it out, each
 * covering the part the other does not. BindKey and BindPad change the set in memory only; Save
 * and then ApplyStored make a choice last and take effect. ApplyStored starts from the shipped
 * mapping each time, so older choices never pile up in it.
 */
#include "game/control/ControlBindings.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSubsystem.h"
#include "engine/store/KeyValueStore.h"
#include "game/control/InputManager.h"

namespace Trelvik {

using engine::Key;
using engine::KeyValueStore;

namespace {

// An empty padAxis has a second meaning: HasPadButton reads it as "this action takes a button".
struct ActionInfo {
    std::string_view id, label, padAxis;
};

// Rows must follow the order of the Action enum, because Info uses the enum value as the index.
// The id is part of the store keys, so changing one cuts players off from the choice they saved
// under it.
constexpr std::array<ActionInfo, ControlBindings::actionCount> kActions = {{
    {"Accelerate", "ACCELERATE", "RT"},
    {"Brake", "BRAKE", "LT"},
    {"SteerLeft", "STEER LEFT", "STICK"},
    {"SteerRight", "STEER RIGHT", "STICK"},
    {"Handbrake", "HANDBRAKE", ""},
    {"Nitro", "NITRO", ""},
    {"Respawn", "RESPAWN", ""},
    {"Camera", "CAMERA", ""},
    {"LookBack", "LOOK BACK", ""},
    {"Pause", "PAUSE", ""},
}};

const ActionInfo& Info(ControlBindings::Action a) {
    return kActions[static_cast<size_t>(a)];
}

std::string KeyStoreKey(ControlBindings::Action a) {
    return "Controls.Key." + std::string(Info(a).id);
}

std::string PadStoreKey(ControlBindings::Action a) {
    return "Controls.Pad." + std::string(Info(a).id);
}

// The mapping's first "keys" entry of that name, or null.
engine::AxisSource* KeysEntry(engine::InputMapping& mapping, std::string_view name) {
    // The type is compared too, so an entry of the same name but another type is passed over.
    for (engine::AxisSource& e : mapping.entries)
        if (e.name == name && e.type == engine::AxisSourceType::Keys) return &e;
    return nullptr;
}

const engine::AxisSource* KeysEntry(const engine::InputMapping& mapping, std::string_view name) {
    // Casting const away is harmless here: the other overload only searches, and its result is
    // handed out as const again.
    return KeysEntry(const_cast<engine::InputMapping&>(mapping), name);
}

// The input manager's own key and pad button of the actions that have them.
constexpr std::pair<ControlBindings::Action, engine::Key InputManager::KeyboardInput::*> kManagerKeys[] = {
    {ControlBindings::Action::Nitro, &InputManager::KeyboardInput::nitroKey},
    {ControlBindings::Action::Respawn, &InputManager::KeyboardInput::respawnKey},
    {ControlBindings::Action::Camera, &InputManager::KeyboardInput::switchCamera},
    {ControlBindings::Action::LookBack, &InputManager::KeyboardInput::cameraLookBACK},
    {ControlBindings::Action::Pause, &InputManager::KeyboardInput::pauseKey}};
// The handbrake is listed here but not among the keys above: its key belongs to a mapping axis,
// its button to the input manager.
constexpr std::pair<ControlBindings::Action, std::string InputManager::XboxControllerInput::*> kManagerButtons[] = {
    {ControlBindings::Action::Handbrake, &InputManager::XboxControllerInput::handbrakeButton},
    {ControlBindings::Action::Nitro, &InputManager::XboxControllerInput::nitroButton},
    {ControlBindings::Action::Respawn, &InputManager::XboxControllerInput::respawnButton},
    {ControlBindings::Action::Camera, &InputManager::XboxControllerInput::switchCamera},
    {ControlBindings::Action::LookBack, &InputManager::XboxControllerInput::cameraLookBACK},
    {ControlBindings::Action::Pause, &InputManager::XboxControllerInput::pauseButton}};

bool IsPadButton(std::string_view name) {
    // The match is exact, so "LB" is accepted and "lb" is not.
    return std::find(ControlBindings::padButtons.begin(), ControlBindings::padButtons.end(), name) !=
           ControlBindings::padButtons.end();
}

}  // namespace

std::string_view ControlBindings::ActionId(Action a) {
    return Info(a).id;
}

std::string_view ControlBindings::ActionLabel(Action a) {
    return Info(a).label;
}

bool ControlBindings::HasPadButton(Action a) {
    return Info(a).padAxis.empty();
}

std::string_view ControlBindings::PadAxisLabel(Action a) {
    return Info(a).padAxis;
}

std::string_view ControlBindings::PadButtonOf(Key joystickKey) {
    if (!engine::IsJoystickKey(joystickKey)) return {};
    // The place is counted from JoystickButton0: JoystickButton4 gives 4, which is "LB", and
    // places from 10 up give an empty name.
    const auto n = static_cast<size_t>(static_cast<int>(joystickKey) - static_cast<int>(Key::JoystickButton0));
    return n < padButtons.size() ? padButtons[n] : std::string_view{};
}

ControlBindings ControlBindings::Defaults(const engine::InputMapping& mapping) {
    ControlBindings b;
    // Freshly built structs supply the axis names and built-in keys. The scene's own manager would
    // be the wrong source, as ApplyTo may already have written the player's choices into it.
    const InputManager::KeyboardInput keyboard;
    const InputManager::XboxControllerInput gamepad;
    // Gives the entry's positive or negative key; the fallback steps in both when the entry is
    // missing and when its key is None.
    const auto first = [&](std::string_view name, bool positive, Key fallback) {
        const engine::AxisSource* e = KeysEntry(mapping, name);
        const Key k = e ? (positive ? e->positive : e->negative) : Key::None;
        return k != Key::None ? k : fallback;
    };
    b.key(Action::Accelerate) = first(keyboard.verticalAxis, true, Key::UpArrow);
    b.key(Action::Brake) = first(keyboard.verticalAxis, false, Key::DownArrow);
    // Left is the negative side of the horizontal axis and right the positive one; ApplyTo and the
    // second keys in BindKey have to keep to the same sides.
    b.key(Action::SteerLeft) = first(keyboard.horizontalAxis, false, Key::LeftArrow);
    b.key(Action::SteerRight) = first(keyboard.horizontalAxis, true, Key::RightArrow);
    b.key(Action::Handbrake) = first(keyboard.handbrakeAxis, true, Key::Space);
    for (const auto& [action, field] : kManagerKeys) b.key(action) = keyboard.*field;
    for (const auto& [action, field] : kManagerButtons) b.button(action) = gamepad.*field;
    return b;
}

ControlBindings ControlBindings::Load(const engine::InputMapping& mapping) {
    // Starting from a full set means that an action with nothing stored, or with an unusable name,
    // still has its default.
    ControlBindings b = Defaults(mapping);
    for (const Action a : allActions) {
        if (const std::string k = KeyStoreKey(a); KeyValueStore::HasKey(k)) {
            const std::string name = KeyValueStore::GetString(k);
            const std::optional<Key> key = engine::KeyFromName(name);
            // Refuses the same kinds of key as BindKey, so a stored name can't bring in a mouse or
            // joystick key that the player could not have chosen.
            if (key && *key != Key::None && !engine::IsJoystickKey(*key) && !engine::IsMouseKey(*key))
                b.key(a) = *key;
            else
                engine::Log::Warning("The stored key \"" + name + "\" for " + std::string(ActionLabel(a)) +
                                     " is not a key; the game's own is used.");
        }
        // A stored button for a trigger or stick action is ignored without a warning, since
        // nothing would use it.
        if (const std::string k = PadStoreKey(a); HasPadButton(a) && KeyValueStore::HasKey(k)) {
            const std::string name = KeyValueStore::GetString(k);
            if (IsPadButton(name))
                b.button(a) = name;
            else
                engine::Log::Warning("The stored gamepad button \"" + name + "\" for " + std::string(ActionLabel(a)) +
                                     " is not a button; the game's own is used.");
        }
    }
    return b;
}

void ControlBindings::Save() const {
    // The named object lives until the function ends and so spans all the writes below; a
    // temporary would be gone before the loop.
    const KeyValueStore::Batch together;
    for (const Action a : allActions) {
        // Unchanged actions are written as well. After a save, a later change to the defaults no
        // longer reaches them.
        KeyValueStore::SetString(KeyStoreKey(a), engine::KeyName(key(a)));
        if (HasPadButton(a)) KeyValueStore::SetString(PadStoreKey(a), button(a));
    }
}

std::string ControlBindings::BindKey(Action action, Key k, const engine::InputMapping& mapping) {
    if (k == Key::None || engine::IsJoystickKey(k) || engine::IsMouseKey(k))
        return "Only a key of the keyboard can be chosen here.";
    const InputManager::KeyboardInput keyboard;
    // The second keys of the pedals and steering (WASD) stay theirs.
    const engine::AxisSource* vertical = KeysEntry(mapping, keyboard.verticalAxis);
    const engine::AxisSource* horizontal = KeysEntry(mapping, keyboard.horizontalAxis);
    // A missing axis entry gives None, which can't match below because k has already been checked
    // against None.
    const std::pair<Key, Action> seconds[] = {{vertical ? vertical->altPositive : Key::None, Action::Accelerate},
                                              {vertical ? vertical->altNegative : Key::None, Action::Brake},
                                              {horizontal ? horizontal->altNegative : Key::None, Action::SteerLeft},
                                              {horizontal ? horizontal->altPositive : Key::None, Action::SteerRight}};
    std::optional<Action> holder;
    for (const Action other : allActions)
        if (other != action && key(other) == k) holder = other;
    // An action may take its own second key as its first: if W is the second key for accelerating,
    // binding W to Accelerate passes, while binding it to Nitro is refused.
    for (const auto& [second, owner] : seconds)
        if (second == k && owner != action) holder = owner;
    // A taken key is refused rather than swapped, and the set stays as it was, so no action loses
    // its key.
    if (holder)
        return std::string(engine::KeyName(k)) + " is already used for " + std::string(ActionLabel(*holder)) + ".";
    key(action) = k;
    return {};
}

std::string ControlBindings::BindPad(Action action, std::string_view name) {
    if (!HasPadButton(action))
        return std::string(ActionLabel(action)) + " stays on " + std::string(PadAxisLabel(action)) + ".";
    if (!IsPadButton(name)) return "Only a gamepad button can be chosen here.";
    // Actions on the triggers and the stick are left out of the search, because their button
    // entries are not in use.
    for (const Action other : allActions)
        if (other != action && HasPadButton(other) && button(other) == name)
            return std::string(name) + " is already used for " + std::string(ActionLabel(other)) + ".";
    button(action) = std::string(name);
    return {};
}

void ControlBindings::ApplyTo(engine::InputMapping& mapping) const {
    const InputManager::KeyboardInput keyboard;
    // Only the first keys are replaced. The second keys keep working next to them, which is why
    // BindKey guards those against other actions.
    if (engine::AxisSource* e = KeysEntry(mapping, keyboard.verticalAxis)) {
        e->positive = key(Action::Accelerate);
        e->negative = key(Action::Brake);
    }
    if (engine::AxisSource* e = KeysEntry(mapping, keyboard.horizontalAxis)) {
        e->positive = key(Action::SteerRight);
        e->negative = key(Action::SteerLeft);
    }
    if (engine::AxisSource* e = KeysEntry(mapping, keyboard.handbrakeAxis)) e->positive = key(Action::Handbrake);
}

void ControlBindings::ApplyTo(InputManager& input) const {
    // The fields are reached through the same member tables that Defaults reads, so a new row in a
    // table is covered in both directions.
    for (const auto& [action, field] : kManagerKeys) input.keyboardInput.*field = key(action);
    for (const auto& [action, field] : kManagerButtons) input.xboxControllerInput.*field = button(action);
}

engine::InputMapping ControlBindings::ShippedMapping() {
    return engine::InputMapping::Shipped();
}

void ControlBindings::ApplyStored() {
    engine::InputMapping mapping = ShippedMapping();
    // Load has to come before ApplyTo, because it takes the defaults from this mapping while it
    // still holds the shipped keys.
    const ControlBindings bindings = Load(mapping);
    bindings.ApplyTo(mapping);
    // The mapping can be moved away here: bindings is a separate object and still serves the input
    // manager below. Without a running engine this step is skipped.
    if (engine::Engine::HasCurrent())
        if (auto* input = engine::Engine::Current().GetSubsystem<engine::InputSubsystem>())
            input->system().SetMapping(std::move(mapping));
    if (InputManager* manager = InputManager::instance.get()) bindings.ApplyTo(*manager);
}

}  // namespace Trelvik
