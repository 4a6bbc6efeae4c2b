/*
 * Keeps a list of weakly held toggles and turns the others off when one reports that it is on. The
 * on state itself lives in each toggle, so every question about it is answered by scanning the
 * list. Entries whose toggle is gone are skipped while reading and dropped at the next
 * UnregisterToggle.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

// Toggles join a group when they are enabled: a copy starts with none.
ToggleGroup::ToggleGroup(const ToggleGroup& other) : Behaviour(other), allowSwitchOff(other.allowSwitchOff) {}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    // Registering twice is harmless, so SetGroup and OnEnable need not check first.
    for (const auto& t : toggles_)
        if (t.get() == &toggle) return;
    toggles_.push_back(Ref<Toggle>(toggle));
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

size_t ToggleGroup::toggleCount() const {
    return static_cast<size_t>(
        std::count_if(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return bool(t); }));
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    // Copy first: a listener may change the group.
    for (Toggle* t : ActiveToggles())
        if (t != &toggle) {
            // Written directly, since going through Set would bring in the group's own rule again.
            t->isOn_ = false;
            t->UpdateGraphic();
            if (sendCallback) t->onValueChanged.Invoke(false);
        }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (const auto& t : toggles_)
        if (t && t->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const auto& t : toggles_)
        if (t && t->isOn()) on.push_back(t.get());
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    for (Toggle* t : ActiveToggles()) {
        // Set would refuse to turn off the last toggle when allowSwitchOff is false; the direct
        // write clears them all.
        t->isOn_ = false;
        t->UpdateGraphic();
        if (sendCallback) t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff || AnyTogglesOn()) return;
    for (const auto& t : toggles_)
        if (t) {
            t->SetIsOn(true);
            // Leaves the loop at once: listeners run by SetIsOn may change toggles_ and invalidate
            // the iteration.
            return;
        }
}

}  // namespace engine
