#include "game/presentation/ScreenFit.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace Trelvik {

float ScreenFit::MatchFor(const engine::Vector2& screen, const engine::Vector2& reference) {
    if (screen.x <= 0.0f || screen.y <= 0.0f || reference.y <= 0.0f) return 0.5f;
    return screen.x / screen.y < reference.x / reference.y ? 0.0f : 1.0f;
}

void ScreenFit::Fit() {
    engine::CanvasScaler* scaler = GetComponent<engine::CanvasScaler>();
    if (!scaler) return;
    scaler->matchWidthOrHeight = MatchFor(engine::Canvas::ScreenSize(), scaler->referenceResolution);
}

}  // namespace Trelvik
