/*
 * Draws a sprite or plain colour into a rectangle as one quad, as nine quads or as a fan of
 * triangles. Image::Draw picks the shape from type, the sprite's border and the fill settings,
 * then hands over to Quad, Sliced or Radial. These work in the rectangle's own coordinates and
 * pass their corners through the placement matrix, so rotation and scale need no extra care.
 * Positions and texture coordinates are cut in step, which keeps the picture aligned with the part
 * drawn.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/render/Canvas2D.h"

namespace engine {
namespace {
Vector2 ToScreen(const glm::mat3& m, const Vector2& p) {
    return Vector2(m * glm::vec3(p, 1.0f));
}

void Quad(Canvas2D& canvas, const glm::mat3& m, const Rect& r, const Rect& uv, const Color& c,
          const std::shared_ptr<const Texture>& tex) {
    // Also drops the empty pieces that Sliced produces when a border is 0 or the middle has no
    // room.
    if (r.width <= 0 || r.height <= 0) return;
    canvas.DrawQuad({ToScreen(m, {r.xMin(), r.yMin()}), ToScreen(m, {r.xMin(), r.yMax()}),
                     ToScreen(m, {r.xMax(), r.yMax()}), ToScreen(m, {r.xMax(), r.yMin()})},
                    {Vector2(uv.xMin(), uv.yMin()), Vector2(uv.xMin(), uv.yMax()), Vector2(uv.xMax(), uv.yMax()),
                     Vector2(uv.xMax(), uv.yMin())},
                    c, tex);
}

// Nine-slice: corners keep the border size (shrunk evenly when the rectangle is smaller than both borders).
void Sliced(Canvas2D& canvas, const glm::mat3& m, const Rect& r, const Sprite& s, float ppuMultiplier, bool center,
            const Color& c) {
    // The floor keeps a zero pixelsPerUnit or multiplier from dividing by zero.
    const float ppu = std::max(1e-3f, s.pixelsPerUnit * ppuMultiplier);
    Vector4 b = s.border / ppu;  // canvas units: left, bottom, right, top
    // Borders of 20 and 20 in a width of 30 give 0.75, so both become 15 and the middle vanishes.
    // Width and height shrink separately.
    const float sx = (b.x + b.z) > r.width ? r.width / (b.x + b.z) : 1.0f;
    const float sy = (b.y + b.w) > r.height ? r.height / (b.y + b.w) : 1.0f;
    b.x *= sx, b.z *= sx, b.y *= sy, b.w *= sy;
    const Rect uv = s.uvRect();
    const float tw = s.texture ? float(s.texture->width()) : 1.0f, th = s.texture ? float(s.texture->height()) : 1.0f;
    const float xs[4] = {r.xMin(), r.xMin() + b.x, r.xMax() - b.z, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + b.y, r.yMax() - b.w, r.yMax()};
    // Texture cuts use the unshrunk border in pixels, so a shrunken corner shows its whole
    // artwork, only smaller.
    const float us[4] = {uv.xMin(), uv.xMin() + s.border.x / tw, uv.xMax() - s.border.z / tw, uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + s.border.y / th, uv.yMax() - s.border.w / th, uv.yMax()};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !center) continue;
            Quad(canvas, m, Rect::MinMax(xs[i], ys[j], xs[i + 1], ys[j + 1]),
                 Rect::MinMax(us[i], vs[j], us[i + 1], vs[j + 1]), c, s.texture);
        }
}

// The point where a ray from the centre of the square -1 .. 1 at this angle (radians) leaves it.
Vector2 SquareEdge(float angle) {
    const Vector2 d(std::cos(angle), std::sin(angle));
    // The larger component becomes 1 or -1: 0 degrees gives (1, 0) and 45 degrees gives (1, 1).
    // The divisor cannot be 0, since sine and cosine are not both 0.
    return d / std::max(std::fabs(d.x), std::fabs(d.y));
}

// Clock sweep: a fan from the centre, split at the corners so the outline stays on the rectangle. Angles are
// counted in quarter turns from the top-right corner of the square -1 .. 1, so corners fall on whole numbers.
void Radial(Canvas2D& canvas, const glm::mat3& m, const Rect& r, const Rect& uv, float amount, int origin,
            bool clockwise, const Color& c, const std::shared_ptr<const Texture>& tex) {
    constexpr float kQuarter = 1.57079632679f;
    const float starts[4] = {-1.5f, -0.5f, 0.5f, 1.5f};  // bottom, right, top, left edge midpoints
    const float t0 = starts[std::clamp(origin, 0, 3)];
    // A full turn is 4 quarters, and clockwise counts down. From the top (0.5), clockwise by half,
    // t1 is -1.5: the fan passes corners 0 and -1 and ends at the bottom middle, covering the
    // right half.
    const float t1 = t0 + (clockwise ? -4.0f : 4.0f) * amount;
    const auto point = [&](float t, Vector2& pos, Vector2& tc) {
        const Vector2 n = SquareEdge((t + 0.5f) * kQuarter) * 0.5f + Vector2(0.5f);  // 0 .. 1 across the rect
        pos = ToScreen(m, r.min() + n * r.size());
        tc = uv.min() + n * uv.size();
    };
    const Vector2 centre = ToScreen(m, r.center()), centreUv = uv.center();
    Vector2 prevPos, prevUv, pos, tc;
    point(t0, prevPos, prevUv);
    // Adds a triangle from the last outline point to t, then makes t the last point, so calls must
    // follow the sweep's order.
    const auto edgeTo = [&](float t) {
        point(t, pos, tc);
        canvas.DrawTriangle(centre, prevPos, pos, c, tex, centreUv, prevUv, tc);
        prevPos = pos, prevUv = tc;
    };
    // Visits the whole numbers strictly between t0 and t1; the closing edgeTo(t1) finishes the
    // partial side.
    if (clockwise)
        for (int k = int(std::ceil(t0)) - 1; float(k) > t1; --k) edgeTo(float(k));
    else
        for (int k = int(std::floor(t0)) + 1; float(k) < t1; ++k) edgeTo(float(k));
    edgeTo(t1);
}
}  // namespace

void Image::Draw(Canvas2D& canvas, const RectTransform::Placement& placement, const Color& c) {
    if (c.a <= 0) return;
    const glm::mat3& m = placement.toScreen;
    Rect r = placement.rect;
    const std::shared_ptr<const Texture> tex = sprite ? sprite->texture : nullptr;
    const Rect uv = sprite ? sprite->uvRect() : Rect(0, 0, 1, 1);
    const bool sliced = sprite && sprite->hasBorder();

    if (type == Type::Filled) {
        const float amount = Mathf::Clamp01(fillAmount);
        if (amount <= 0) return;
        if (fillMethod == FillMethod::Radial360) {
            // A full sweep is the whole rectangle, so one quad replaces the fan.
            if (amount >= 1) return Quad(canvas, m, r, uv, c, tex);
            return Radial(canvas, m, r, uv, amount, fillOrigin, fillClockwise, c, tex);
        }
        const bool horizontal = fillMethod == FillMethod::Horizontal;
        const bool fromFar = fillOrigin == 1;
        Rect part = r, partUv = uv;
        if (horizontal) {
            // Texture and rectangle lose the same share, so the image is uncovered rather than
            // squeezed: at 0.25, a width of 200 draws 50 units showing a quarter of the sprite.
            part.width = r.width * amount;
            if (fromFar) part.x = r.xMax() - part.width;
            partUv.width = uv.width * amount;
            if (fromFar) partUv.x = uv.xMax() - partUv.width;
        } else {
            part.height = r.height * amount;
            if (fromFar) part.y = r.yMax() - part.height;
            partUv.height = uv.height * amount;
            if (fromFar) partUv.y = uv.yMax() - partUv.height;
        }
        // Slices the shortened rectangle with the full border, so partUv is not needed here.
        if (sliced) return Sliced(canvas, m, part, *sprite, pixelsPerUnitMultiplier, fillCenter, c);
        return Quad(canvas, m, part, partUv, c, tex);
    }
    if (type == Type::Sliced && sliced) return Sliced(canvas, m, r, *sprite, pixelsPerUnitMultiplier, fillCenter, c);
    if (preserveAspect && sprite && sprite->rect.width > 0 && sprite->rect.height > 0 && r.width > 0 && r.height > 0) {
        // Reached by Simple images and by Sliced ones without a border. A square sprite in a 200
        // by 100 rectangle becomes 100 wide, moved in by 50.
        const float aspect = sprite->rect.width / sprite->rect.height;
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r = Rect(r.x + (r.width - w) * 0.5f, r.y, w, r.height);
        } else {
            const float h = r.width / aspect;
            r = Rect(r.x, r.y + (r.height - h) * 0.5f, r.width, h);
        }
    }
    Quad(canvas, m, r, uv, c, tex);
}

}  // namespace engine
