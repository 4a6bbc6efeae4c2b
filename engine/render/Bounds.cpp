/*
 * Grows, tests and transforms boxes; growing goes through the corners, the rest works on centre
 * and half-size.
 */
#include "engine/render/Bounds.h"

#include <cmath>

namespace engine {

void Bounds::Encapsulate(const Vector3& p) {
    *this = MinMax(glm::min(min(), p), glm::max(max(), p));
}

void Bounds::Encapsulate(const Bounds& b) {
    *this = MinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
}

bool Bounds::Contains(const Vector3& p) const {
    Vector3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

// Boxes overlap when their centres are no further apart than the summed half-sizes on all three
// axes; touching counts.
bool Bounds::Intersects(const Bounds& b) const {
    Vector3 d = glm::abs(b.center - center);
    Vector3 e = extents + b.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

Bounds Bounds::Transformed(const Matrix4& m) const {
    // Centre moves with the matrix; each extent axis contributes its absolute image (Arvo's method).
    Bounds out;
    out.center = Vector3(m * Vector4(center, 1.0f));
    for (int row = 0; row < 3; ++row) {
        float e = 0;
        // The matrix is indexed column first. Absolute values keep extents from cancelling or
        // turning negative under rotation.
        for (int col = 0; col < 3; ++col) e += std::fabs(m[col][row]) * extents[col];
        out.extents[row] = e;
    }
    return out;
}

}  // namespace engine
