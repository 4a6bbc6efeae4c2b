#include "game/presentation/ScreenFit.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace Trelvik {

float ScreenFit::MatchFor(const engine::Vector2& screen, const engine::Vector2& reference) {
    return engine::CanvasScaler::FitMatch(screen, reference);
}

void ScreenFit::Fit() {
    engine::CanvasScaler* scaler = GetComponent<engine::CanvasScaler>();
    if (!scaler) return;
    scaler->matchWidthOrHeight = MatchFor(engine::Canvas::ScreenSize(), scaler->referenceResolution);
}

}  // namespace Trelvik
