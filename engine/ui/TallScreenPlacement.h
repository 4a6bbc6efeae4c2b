#pragma once
// TallScreenPlacement: where a UI rectangle goes on a screen taller than it is wide (a phone held upright). The
// canvas keeps the reference width there, so a layout made for 1280 × 720 gains height but its text gets small:
// this places the rectangle anew — anchor, position and size as RectTransform::Place takes them, grown by
// `scale` about its anchor — and puts the wide placement back when the screen turns wide again.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class TallScreenPlacement : public Behaviour {
    BR_COMPONENT(TallScreenPlacement)
public:
    Anchor anchor = Anchor::Center;
    Vector2 position{0.0f};
    // The size on a tall screen; zero keeps the wide size.
    Vector2 size{0.0f};
    float scale = 1.0f;

    // Gives object its upright place: anchor, position and size as RectTransform::Place takes them (a zero size
    // keeps the wide one), grown by scale about the anchor.
    static TallScreenPlacement& Add(SceneObject& object, Anchor anchor, Vector2 position, Vector2 size = {0.0f, 0.0f},
                                    float scale = 1.0f);

    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

    static bool ScreenIsTall();

private:
    struct Wide {
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Vector3 scale;
    };
    void Apply();

    std::optional<Wide> wide_;
    bool tall_ = false;
};

}  // namespace engine
