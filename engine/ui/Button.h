#pragma once
// Button: a Selectable that raises onClick when tapped (down and up on it without dragging away), once per tap,
// while it is interactable. Listeners can be added, removed by handle, replaced, or bound by name to a scene
// component's registered method. Every click also calls the one game-wide onAnyClick hook (the click sound).
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
    BR_COMPONENT(Button)
public:
    UiEvent<> onClick;

    // Heard on every click of every button, before its own listeners: the game's one hook for the click sound.
    static inline void (*onAnyClick)() = nullptr;

    // Clicks the button as a tap would; false (nothing raised) when it is inactive or not interactable.
    bool Click();

    void OnPointerClick(PointerEventData& eventData) override;
    void RemapRefs(RefRemap& remap) override;
};

}  // namespace engine
