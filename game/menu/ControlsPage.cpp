/*
 * Runs the rebinding panel as a small state machine around awaiting_. Await records the row, the
 * device and the current frame and turns the canvas navigation off; Update polls the input from
 * the next frame on and offers the press to bindings_, which answers with an empty text or a
 * refusal. Finish then ends the wait, stores and applies the bindings, redraws the rows and lets
 * the navigation return a frame later. bindings_ is the page's own copy, loaded anew whenever the
 * panel is enabled.
 */
#include "game/menu/ControlsPage.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace Trelvik {

using engine::Key;
using Action = ControlBindings::Action;

namespace {

// Does no bounds check of its own: row must lie between 0 and actionCount - 1, which Await tests
// and the loops guarantee.
Action ActionAt(int row) {
    return ControlBindings::allActions[static_cast<size_t>(row)];
}

// The first keyboard key pressed this frame, if any.
std::optional<Key> PressedKey() {
    for (int k = static_cast<int>(Key::None) + 1; k < engine::kKeyCount; ++k) {
        const Key key = static_cast<Key>(k);
        // Mouse keys are passed over so that a click does not become the binding, and joystick
        // keys because pad buttons are awaited separately. If two keys go down in one frame, the
        // lower key code wins.
        if (engine::IsMouseKey(key) || engine::IsJoystickKey(key)) continue;
        if (engine::Input::GetKeyDown(key)) return key;
    }
    return std::nullopt;
}

std::optional<Key> PressedPadButton() {
    for (size_t n = 0; n < ControlBindings::padButtons.size(); ++n)
        if (engine::Input::GetJoystickButtonDown(static_cast<int>(n))) return engine::JoystickKey(static_cast<int>(n));
    return std::nullopt;
}

}  // namespace

ControlsPage::ControlsPage() {
    for (int row = 0; row < ControlBindings::actionCount; ++row) {
        // The row is part of the name, as in AwaitKey(2), so each row has an invokable of its own.
        RegisterInvokable("AwaitKey(" + std::to_string(row) + ")", &ControlsPage::AwaitKey, row);
        RegisterInvokable("AwaitPad(" + std::to_string(row) + ")", &ControlsPage::AwaitPad, row);
    }
    RegisterInvokable("RestoreDefaults", &ControlsPage::RestoreDefaults);
    RegisterInvokable("Close", &ControlsPage::Close);
}

void ControlsPage::RemapRefs(engine::RefRemap& remap) {
    for (auto& r : keyLabels) remap(r);
    for (auto& r : padLabels) remap(r);
    remap(message);
    remap(navigator);
}

void ControlsPage::OnEnable() {
    bindings_ = ControlBindings::Load(ControlBindings::ShippedMapping());
    awaiting_.reset();
    Show();
    Say(kHint);
}

void ControlsPage::OnDisable() {
    awaiting_.reset();
    // Leaving the panel in mid-wait skips Finish, so the navigation that Await turned off has to
    // be restored here.
    if (engine::UiNavigator* n = navigator.get()) n->SetEnabled(true);
}

bool ControlsPage::IsOpen() const {
    return gameObject().activeInHierarchy();
}

void ControlsPage::Close() {
    gameObject().SetActive(false);
}

void ControlsPage::AwaitKey(int row) {
    Await(row, false);
}

void ControlsPage::AwaitPad(int row) {
    Await(row, true);
}

void ControlsPage::Await(int row, bool pad) {
    if (row < 0 || row >= ControlBindings::actionCount) return;
    const Action action = ActionAt(row);
    // An action on a gamepad axis has no button to bind, so the page says where it is and starts
    // no wait. A wait already running for another row goes on.
    if (pad && !ControlBindings::HasPadButton(action)) {
        Say(std::string(ControlBindings::ActionLabel(action)) + " is on the gamepad's " +
            std::string(ControlBindings::PadAxisLabel(action)) + ".");
        return;
    }
    // The tap (or the Return) that asked for the key is not the key.
    awaiting_ = Awaited{row, pad, engine::Time::frameCount()};
    if (engine::UiNavigator* n = navigator.get()) n->SetEnabled(false);
    Show();
    Say(std::string(pad ? "Press a gamepad button for " : "Press a key for ") +
        std::string(ControlBindings::ActionLabel(action)) + " (Escape: keep it).");
}

void ControlsPage::Update() {
    if (!awaiting_) {
        // Finish leaves its frame number here, and the navigation returns on the first later
        // Update: a wait ended in frame 500 brings it back in frame 501. Zero means nothing is
        // pending.
        if (navigatorBackAt_ != 0 && engine::Time::frameCount() > navigatorBackAt_) {
            navigatorBackAt_ = 0;
            if (engine::UiNavigator* n = navigator.get()) n->SetEnabled(true);
        }
        return;
    }
    if (engine::Time::frameCount() <= awaiting_->since) return;
    const Action action = ActionAt(awaiting_->row);
    // Tested before the scans, so Escape cannot be bound from this page and also ends a wait for a
    // pad button.
    if (engine::Input::GetKeyDown(Key::Escape)) {
        Finish(kHint);
        return;
    }
    if (awaiting_->pad) {
        const std::optional<Key> pressed = PressedPadButton();
        if (!pressed) return;
        // An empty refusal means the button was accepted. A refused press ends the wait as well,
        // so the player has to tap the row again to try another.
        const std::string refusal = bindings_.BindPad(action, ControlBindings::PadButtonOf(*pressed));
        Finish(refusal.empty() ? "Saved." : refusal);
    } else {
        const std::optional<Key> pressed = PressedKey();
        if (!pressed) return;
        const std::string refusal = bindings_.BindKey(action, *pressed, ControlBindings::ShippedMapping());
        Finish(refusal.empty() ? "Saved." : refusal);
    }
}

void ControlsPage::Finish(const std::string& outcome) {
    // Cleared before Show runs, or the row would go on reading "..." instead of its binding.
    awaiting_.reset();
    bindings_.Save();
    // Save has to come first: ApplyStored is handed no bindings, so it cannot see changes that
    // exist only in bindings_.
    ControlBindings::ApplyStored();
    Show();
    Say(outcome);
    // The key that ended the wait does not also move the focus.
    navigatorBackAt_ = engine::Time::frameCount();
}

void ControlsPage::RestoreDefaults() {
    awaiting_.reset();
    bindings_ = ControlBindings::Defaults(ControlBindings::ShippedMapping());
    bindings_.Save();
    ControlBindings::ApplyStored();
    Show();
    Say("The game's own controls are back.");
}

void ControlsPage::Show() {
    for (int row = 0; row < ControlBindings::actionCount; ++row) {
        const Action action = ActionAt(row);
        const bool waitingKey = awaiting_ && awaiting_->row == row && !awaiting_->pad;
        const bool waitingPad = awaiting_ && awaiting_->row == row && awaiting_->pad;
        // The label lists may be shorter than the action list or hold empty references; such
        // labels are skipped.
        if (static_cast<size_t>(row) < keyLabels.size())
            if (engine::Text* t = keyLabels[static_cast<size_t>(row)].get())
                t->SetText(waitingKey ? std::string("...") : std::string(engine::KeyName(bindings_.key(action))));
        if (static_cast<size_t>(row) < padLabels.size())
            if (engine::Text* t = padLabels[static_cast<size_t>(row)].get())
                t->SetText(waitingPad ? std::string("...")
                           : ControlBindings::HasPadButton(action)
                               ? bindings_.button(action)
                               : std::string(ControlBindings::PadAxisLabel(action)));
    }
}

void ControlsPage::Say(const std::string& text) {
    if (engine::Text* t = message.get()) t->SetText(text);
}

}  // namespace Trelvik
