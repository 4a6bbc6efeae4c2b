#pragma once
// Graphic: the base of everything the canvas draws (Image, RawImage, Text). A graphic fills its object's
// RectTransform; draw order is the hierarchy's order (parents first, then children in sibling order), so later
// siblings are on top, and the same order decides which graphic a pointer hits. A graphic with raycastTarget
// catches pointers even when fully transparent (an invisible hit area); one without lets them pass.
#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas2D;

class Graphic : public Behaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }

    // Widgets tint their graphic (hover, press, disabled) without touching color.
    const Color& tint() const { return tint_; }
    void SetTint(const Color& c) { tint_ = c; }
    // color × tint, with the alpha of the canvas groups above multiplied in.
    Color DrawColor(float groupAlpha) const;

    // Tell the object's rectangle that its graphics changed.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Draws into the 2D canvas at the given placement.
    virtual void Draw(Canvas2D& canvas, const RectTransform::Placement& placement, const Color& drawColor) = 0;
    // Whether a screen point hits this graphic at the given placement (the rectangle, by default).
    virtual bool HitTest(const Vector2& screenPoint, const RectTransform::Placement& placement) const;

private:
    Color tint_ = Color::White();
};

}  // namespace engine
