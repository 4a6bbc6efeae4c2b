#pragma once
// Image: a sprite (or a plain colour when there is none) filling the rectangle, tinted by color.
// - Simple: the sprite stretched over the rectangle (preserveAspect fits it inside, centred).
// - Sliced: nine-slice — the sprite's border keeps its size, the middle stretches (rounded panels).
// - Filled: only fillAmount (0 .. 1) of the image is drawn — a bar growing from one edge (Horizontal, Vertical)
//   or a clock sweep around the centre (Radial360: a gauge on a ring sprite). A sliced sprite filled horizontally
//   or vertically keeps its rounded ends.
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public Graphic {
    BR_COMPONENT(Image)
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right, 2 top, 3 left.
    enum Origin { OriginLeft = 0, OriginRight = 1, OriginBottom = 0, OriginTop = 1 };
    enum RadialOrigin { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Sliced: draw the middle part (false leaves a frame).
    bool fillCenter = true;
    // Sliced: scales the border (2 makes the corners half as big).
    float pixelsPerUnitMultiplier = 1.0f;

    void Draw(Canvas2D& canvas, const RectTransform::Placement& placement, const Color& drawColor) override;
};

}  // namespace engine
