#pragma once
// ReplaySeekBar: the replay's progress bar as a control: a press on it jumps the replay to that moment, and
// dragging along it scrubs, the racers placed where they were at each moment passed.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/PointerHandlers.h"

namespace Trelvik {

class ReplaySeekBar : public engine::Behaviour,
                      public engine::IPointerDownHandler,
                      public engine::IInitializePotentialDragHandler,
                      public engine::IDragHandler {
    BR_COMPONENT(ReplaySeekBar)
public:
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;

    // Where along the bar (0 .. 1) a screen point lies; false when the bar has no size.
    bool FractionAt(const engine::Vector2& screenPoint, float& fraction) const;

private:
    void SeekTo(const engine::PointerEventData& eventData);
};

}  // namespace Trelvik
