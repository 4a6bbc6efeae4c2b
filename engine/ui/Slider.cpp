/*
 * Keeps a number inside its limits and shows it by moving the anchors of a fill and a handle. A
 * press or drag is turned into a fraction of the track, then into a value by SetNormalizedValue,
 * and ends in Set like a value given by code. Set stores the clamped result, places the visuals
 * and only then raises the event, so listeners find the slider already up to date.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/SceneObject.h"

namespace engine {

// The limits may be given in either order. NaN and both infinities become the lower limit, so even
// positive infinity does not land on the upper one.
float Slider::ClampValue(float v) const {
    const float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    const float next = ClampValue(v);
    // Compares with the stored value after clamping and rounding, so with wholeNumbers a drag from
    // 3.1 to 3.3 raises nothing.
    const bool changed = next != value_;
    value_ = next;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // Equal limits would leave no range to divide by.
    if (Mathf::Approximately(minValue, maxValue)) return 0.0f;
    return Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float n) {
    SetValue(Mathf::Lerp(minValue, maxValue, n));
}

void Slider::Start() {
    UpdateVisuals();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    value_ = ClampValue(value_);
    UpdateVisuals();
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (IsInteractable()) UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsInteractable()) UpdateDrag(eventData);
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // The finger moves along the handle's sliding area, else the fill area, else the slider itself.
    RectTransform* track = nullptr;
    if (RectTransform* h = handleRect.get()) track = h->parentRect();
    if (!track)
        if (RectTransform* f = fillRect.get()) track = f->parentRect();
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    Vector2 local;
    if (!track->ScreenPointToLocalPoint(eventData.position, local)) return;
    const Rect r = track->rect();
    const int axis = vertical() ? 1 : 0;
    const float length = r.size()[axis];
    if (length <= 0) return;
    // With the track starting at -100 and 200 long, a finger at 50 gives 0.75, or 0.25 when
    // reversed.
    float n = Mathf::Clamp01((local[axis] - r.min()[axis]) / length);
    if (reversed()) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int axis = vertical() ? 1 : 0;
    if (RectTransform* f = fillRect.get()) {
        // At 0.25 a reversed fill spans 0.75 to 1 with the handle at 0.75. The anchors of the
        // other axis stay as they were laid out.
        f->anchorMin[axis] = reversed() ? 1.0f - n : 0.0f;
        f->anchorMax[axis] = reversed() ? 1.0f : n;
    }
    if (RectTransform* h = handleRect.get()) {
        const float at = reversed() ? 1.0f - n : n;
        h->anchorMin[axis] = at;
        h->anchorMax[axis] = at;
    }
}

void Slider::RemapRefs(RefRemap& remap) {
    Selectable::RemapRefs(remap);
    remap(fillRect);
    remap(handleRect);
    onValueChanged.RemapRefs(remap);
}

}  // namespace engine
