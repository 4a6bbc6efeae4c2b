/*
 * Computes the label's alpha from unscaled time alone, so no fade state is kept between frames and
 * disabled or empty labels are simply skipped.
 */
#include "game/presentation/TextAlpha.h"

#include <cmath>

#include "engine/core/Time.h"

namespace Trelvik {

void TextAlpha::Awake() {
    if (!text) text = GetComponent<engine::Text>();
}

float TextAlpha::AlphaAt(double t, float fadeSpeed) {
    const double phase = std::fmod(t * fadeSpeed, 2.0);
    // Folds a phase of 0 to 2 into a triangle: 0.5 gives 0.5, 1 gives 1, 1.5 gives 0.5. A negative
    // phase is first raised by 2, since fmod keeps the sign.
    return static_cast<float>(1.0 - std::fabs((phase < 0.0 ? phase + 2.0 : phase) - 1.0));
}

void TextAlpha::Update() {
    engine::Text* label = text.get();
    if (!label || !label->enabled() || label->text().empty()) return;
    label->color.a = AlphaAt(engine::Time::unscaledTime(), fadeSpeed);
}

}  // namespace Trelvik
