/*
 * Reapplies Expand and the upright flag every frame, so a changed flag takes hold at once.
 */
#include "game/presentation/ScreenFit.h"

#include "engine/ui/CanvasScaler.h"

namespace Trelvik {

void ScreenFit::Fit() {
    engine::CanvasScaler* scaler = GetComponent<engine::CanvasScaler>();
    if (!scaler) return;
    scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
    scaler->uprightOnTallScreens = upright;
}

}  // namespace Trelvik
