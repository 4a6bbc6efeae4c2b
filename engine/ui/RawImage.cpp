/*
 * Draws the rectangle as a single quad, taking its corners through the placement's matrix so that
 * rotation and scale carry over to the picture.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/Canvas2D.h"

namespace engine {

void RawImage::Draw(Canvas2D& canvas, const RectTransform::Placement& placement, const Color& c) {
    const Rect& r = placement.rect;
    if (c.a <= 0 || r.empty()) return;
    const auto at = [&](float x, float y) { return Vector2(placement.toScreen * glm::vec3(x, y, 1.0f)); };
    const Rect& uv = uvRect;
    // Corners and texture coordinates both run bottom-left, top-left, top-right, bottom-right; the
    // two orders must stay matched.
    canvas.DrawQuad({at(r.xMin(), r.yMin()), at(r.xMin(), r.yMax()), at(r.xMax(), r.yMax()), at(r.xMax(), r.yMin())},
                    {Vector2(uv.xMin(), uv.yMin()), Vector2(uv.xMin(), uv.yMax()), Vector2(uv.xMax(), uv.yMax()),
                     Vector2(uv.xMax(), uv.yMin())},
                    c, texture);
}

}  // namespace engine
