#pragma once
// ToggleGroup: keeps at most one of its toggles on (radio buttons: the steering methods, graphics levels).
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Toggle;

class ToggleGroup : public Behaviour {
    BR_COMPONENT(ToggleGroup)
public:
    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup& other);

    // Whether the toggle that is on may be tapped off, leaving none on.
    bool allowSwitchOff = false;

    // Turns every other toggle of the group off (raising their onValueChanged when sendCallback).
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Turns the first toggle on when none is and switching off is not allowed.
    void EnsureValidState();

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    size_t toggleCount() const;

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
