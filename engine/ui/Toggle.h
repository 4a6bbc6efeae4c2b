#pragma once
// Toggle: an on/off switch. A tap flips it (raising onValueChanged with the new state); its graphic (the check
// mark) shows while it is on. In a ToggleGroup only one toggle is on at a time: turning one on turns the others
// off, and unless the group allows switching off, tapping the toggle that is on leaves it on.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
    BR_COMPONENT(Toggle)
public:
    Toggle() = default;
    Toggle(const Toggle& other);

    // Shown while on.
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);

    // What a tap does (nothing when inactive or not interactable); returns whether it did anything.
    bool Click();

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& eventData) override;
    void RemapRefs(RefRemap& remap) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void UpdateGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
