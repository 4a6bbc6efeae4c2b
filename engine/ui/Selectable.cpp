/*
 * Counts the pointers over and on a widget and turns the counts, with the interactable flags, into
 * a tint on the target graphic. Pointer handlers change the counts, and ApplyState derives the
 * state again on each Update, so a change in a flag or group shows without a notification.
 * Selection is recorded but does not affect the tint.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    return !hasOwner() || CanvasGroup::For(gameObject()).interactable;
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order sets the priority: disabled beats pressed, and pressed beats highlighted.
    // ApplyState follows the same order.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (down_ > 0) return SelectionState::Pressed;
    if (inside_ > 0) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
}

void Selectable::OnEnable() {
    ApplyState(true);
}

void Selectable::OnDisable() {
    // Forget held pointers, or an up or exit missed while disabled would leave the widget stuck
    // pressed or highlighted.
    down_ = inside_ = 0;
    ApplyState(true);
}

void Selectable::Update() {
    ApplyState(false);
}

void Selectable::RemapRefs(RefRemap& remap) {
    remap(targetGraphic);
}

void Selectable::ApplyState(bool instant) {
    Graphic* g = target();
    if (!g) return;
    if (transition != Transition::ColorTint) {
        // White clears a tint left over from before the transition was switched off.
        g->SetTint(Color::White());
        return;
    }
    // The tint follows the groups as this frame's layout found them (no walk up the tree per widget per frame).
    const RectTransform* rt = RectTransform::Of(gameObject());
    // The layout's answer counts only if it was stored this frame; otherwise the groups are looked
    // up directly.
    const bool groupsAllow = rt && rt->layoutFrame() == Time::frameCount()
                                 ? rt->layoutInteractable()
                                 : CanvasGroup::For(gameObject()).interactable;
    SelectionState state = SelectionState::Disabled;
    if (interactable && groupsAllow)
        state = down_ > 0     ? SelectionState::Pressed
                : inside_ > 0 ? SelectionState::Highlighted
                              : SelectionState::Normal;
    Color goal = colors.normalColor;
    switch (state) {
        case SelectionState::Normal:
            goal = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            goal = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            goal = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            goal = colors.disabledColor;
            break;
    }
    if (instant || colors.fadeDuration <= 0) {
        g->SetTint(goal);
        return;
    }
    // Each channel moves towards the goal at a rate that crosses the whole range in fadeDuration.
    const float step = Time::unscaledDeltaTime() / colors.fadeDuration;
    // With a fade of 0.1 s and a frame of 0.016 s the step is 0.16: a channel going from 1 to 0.72
    // passes 0.84, then stops at 0.72 without overshooting.
    const Color& now = g->tint();
    const auto toward = [step](float a, float b) { return a < b ? std::min(b, a + step) : std::max(b, a - step); };
    g->SetTint(Color(toward(now.r, goal.r), toward(now.g, goal.g), toward(now.b, goal.b), toward(now.a, goal.a)));
}

void Selectable::OnPointerDown(PointerEventData&) {
    ++down_;
    // A press shows at once, so even a quick tap is visible; the release fades.
    ApplyState(true);
}

void Selectable::OnPointerUp(PointerEventData&) {
    // An up that arrives after OnDisable reset the count must not take it to -1, or the next press
    // would only bring it back to 0.
    down_ = std::max(0, down_ - 1);
    ApplyState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    // No tint here: the next Update starts the fade.
    ++inside_;
}

void Selectable::OnPointerExit(PointerEventData&) {
    inside_ = std::max(0, inside_ - 1);
}

void Selectable::OnSelect() {
    selected_ = true;
}

void Selectable::OnDeselect() {
    selected_ = false;
}

}  // namespace engine
