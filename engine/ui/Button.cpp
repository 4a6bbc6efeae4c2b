/*
 * Turns a pointer click into the game-wide hook followed by the button's own listeners, using up
 * the event only when Click succeeds.
 */
#include "engine/ui/Button.h"

namespace engine {

bool Button::Click() {
    if (!isActiveAndEnabled() || !IsInteractable()) return false;
    if (onAnyClick) onAnyClick();
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (Click()) eventData.Use();
}

void Button::RemapRefs(RefRemap& remap) {
    Selectable::RemapRefs(remap);
    onClick.RemapRefs(remap);
}

}  // namespace engine
