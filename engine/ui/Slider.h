#pragma once
// Slider: a value between minValue and maxValue set by dragging along the slider (a tap jumps to the finger).
// The fill rectangle grows from the start edge to the value and the handle sits at the value; both are placed
// inside their parents (the fill area and the handle's sliding area), which also give the length the finger
// moves along. wholeNumbers rounds the value. onValueChanged is raised with each new value.
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
    BR_COMPONENT(Slider)
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float value() const { return ClampValue(value_); }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 .. 1 between minValue and maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void Start() override;
    void OnEnable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void RemapRefs(RefRemap& remap) override;

private:
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateDrag(const PointerEventData& eventData);
    void UpdateVisuals();
    bool vertical() const { return direction == Direction::BottomToTop || direction == Direction::TopToBottom; }
    bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

    float value_ = 0.0f;
};

}  // namespace engine
