#pragma once
// Button: a Selectable that raises onClick when tapped (down and up on it without dragging away), once per tap,
// while it is interactable. Listeners can be added, removed by handle, replaced, or bound by name to a scene
// component's registered method.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
    BR_COMPONENT(Button)
public:
    UiEvent<> onClick;

    // Clicks the button as a tap would; false (nothing raised) when it is inactive or not interactable.
    bool Click();

    void OnPointerClick(PointerEventData& eventData) override;
    void RemapRefs(RefRemap& remap) override;
};

}  // namespace engine
