#pragma once
// Rect: an axis-aligned rectangle given by its lower-left corner and size. Screen rectangles are in pixels with
// the origin at the bottom-left of the window and y up; camera viewports are the same in 0 .. 1 of the target.
#include <algorithm>

#include "engine/core/MathTypes.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        return Rect(xMin, yMin, xMax - xMin, yMax - yMin);
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return Vector2(x, y); }
    constexpr Vector2 max() const { return Vector2(x + width, y + height); }
    constexpr Vector2 center() const { return Vector2(x + width * 0.5f, y + height * 0.5f); }
    constexpr Vector2 size() const { return Vector2(width, height); }
    constexpr bool empty() const { return width <= 0 || height <= 0; }

    // Edges included on the low side, excluded on the high side, so neighbouring rects never both contain a point.
    constexpr bool Contains(const Vector2& p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    bool Overlaps(const Rect& o) const { return !Intersect(*this, o).empty(); }
    // The common part (empty when they do not meet).
    static Rect Intersect(const Rect& a, const Rect& b) {
        float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
        return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
