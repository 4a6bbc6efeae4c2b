#pragma once
// Bounds: an axis-aligned box given by its centre and half-size (extents).
#include "engine/core/MathTypes.h"

namespace engine {

struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};

    Bounds() = default;
    // size is the full size on each axis.
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    static Bounds MinMax(const Vector3& lo, const Vector3& hi) { return Bounds((lo + hi) * 0.5f, hi - lo); }

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }

    // Grows the box to hold p (or the other box).
    void Encapsulate(const Vector3& p);
    void Encapsulate(const Bounds& b);
    bool Contains(const Vector3& p) const;
    bool Intersects(const Bounds& b) const;
    // The world box around this local box carried by the matrix (rotation and scale included).
    Bounds Transformed(const Matrix4& m) const;
};

}  // namespace engine
