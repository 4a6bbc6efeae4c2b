#pragma once
// TextAlpha: makes the text on its object blink, fading in and out on real time so it keeps blinking while the
// game is paused.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace Trelvik {

class TextAlpha : public engine::Behaviour {
    BR_COMPONENT(TextAlpha)
public:
    float fadeSpeed = 2.0f;
    engine::Ref<engine::Text> text;

    void Awake() override;
    void Update() override;
    void RemapRefs(engine::RefRemap& remap) override { remap(text); }

    // The alpha at t seconds: 0 → 1 → 0 every 2 / fadeSpeed seconds.
    static float AlphaAt(double t, float fadeSpeed);
};

}  // namespace Trelvik
