/*
 * Turns a press or drag on the bar into a fraction of its width and seeks the replay there, doing
 * nothing without a replay manager.
 */
#include "game/presentation/ReplaySeekBar.h"

#include "engine/core/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/race/ReplayManager.h"

namespace Trelvik {

void ReplaySeekBar::OnPointerDown(engine::PointerEventData& eventData) {
    SeekTo(eventData);
}

void ReplaySeekBar::OnInitializePotentialDrag(engine::PointerEventData& eventData) {
    // The replay follows the finger from the first pixel.
    eventData.useDragThreshold = false;
}

void ReplaySeekBar::OnDrag(engine::PointerEventData& eventData) {
    SeekTo(eventData);
}

bool ReplaySeekBar::FractionAt(const engine::Vector2& screenPoint, float& fraction) const {
    const engine::RectTransform* bar = GetComponent<engine::RectTransform>();
    engine::Vector2 local;
    if (!bar || !bar->ScreenPointToLocalPoint(screenPoint, local)) return false;
    const engine::Rect r = bar->rect();
    // Guards the division below; on a false return, fraction is left untouched.
    if (r.width <= 0.0f) return false;
    // With xMin -200 and width 400, a local x of 100 gives 0.75. A drag past either end holds at 0
    // or 1.
    fraction = engine::Mathf::Clamp01((local.x - r.xMin()) / r.width);
    return true;
}

void ReplaySeekBar::SeekTo(const engine::PointerEventData& eventData) {
    float fraction = 0.0f;
    if (ReplayManager* replay = ReplayManager::instance.get(); replay && FractionAt(eventData.position, fraction))
        replay->Seek(fraction);
}

}  // namespace Trelvik
