/*
 * Holds one on/off state and sends the toggle's own changes through Set, which checks the group's
 * rule, stores the state, has the group turn the others off, updates the graphic and then raises
 * the event. Membership has two parts: group_ remembers the group, while OnEnable and OnDisable
 * add and remove the toggle in the group's list.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine {

// A copy joins its group when enabled, like the original did.
Toggle::Toggle(const Toggle& other)
    : Selectable(other),
      graphic(other.graphic),
      onValueChanged(other.onValueChanged),
      isOn_(other.isOn_),
      group_(other.group_) {}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    // In a group that needs one on, the toggle that is on cannot be turned off on its own.
    if (!on && group_ && group_->isActiveAndEnabled() && !group_->allowSwitchOff && isActiveAndEnabled()) {
        // Switching off is refused only when no other listed toggle is on.
        bool another = false;
        for (Toggle* t : group_->ActiveToggles()) another = another || t != this;
        if (!another) return;
    }
    isOn_ = on;
    // isOn_ is already true here, so listeners of the toggles being turned off see this one on.
    if (on && group_ && isActiveAndEnabled()) group_->NotifyToggleOn(*this, notify);
    UpdateGraphic();
    // Comes last because a listener may destroy this toggle; no member is touched afterwards.
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_.get() == group) return;
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(*this);
    group_ = Ref<ToggleGroup>(group);
    // A toggle that is not active is only remembered here; OnEnable registers it later.
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(*this);
        // Joining while on turns the new group's other toggles off and raises their events.
        if (isOn_) group->NotifyToggleOn(*this);
    }
}

bool Toggle::Click() {
    if (!isActiveAndEnabled() || !IsInteractable()) return false;
    Set(!isOn_, true);
    return true;
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) g->RegisterToggle(*this);
    UpdateGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(*this);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (Click()) eventData.Use();
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::RemapRefs(RefRemap& remap) {
    Selectable::RemapRefs(remap);
    remap(graphic);
    remap(group_);
    onValueChanged.RemapRefs(remap);
}

}  // namespace engine
