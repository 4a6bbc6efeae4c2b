/*
 * Holds a set bit for two layers that meet, and writes it in both layers' rows so that asking from
 * either side gives the same answer.
 */
#include "engine/physics/LayerCollisionMatrix.h"

#include "engine/core/Layers.h"

namespace engine {

LayerCollisionMatrix::LayerCollisionMatrix() {
    rows_.fill(0xffffffffu);
    const int ignoreCollision = LayerMask::NameToLayer("IgnoreCollision");
    const int racers = LayerMask::NameToLayer("Default");
    if (ignoreCollision >= 0) {
        if (racers >= 0) SetIgnore(ignoreCollision, racers, true);
        SetIgnore(ignoreCollision, ignoreCollision, true);
    }
    // The SetIgnore calls above bump the counter; the defaults start at revision 0.
    revision_ = 0;
}

void LayerCollisionMatrix::SetIgnore(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    // A call that changes nothing leaves the revision alone, so it causes no re-filter.
    if (Ignores(a, b) == ignore) return;
    if (ignore) {
        rows_[a] &= ~(1u << b);
        rows_[b] &= ~(1u << a);
    } else {
        rows_[a] |= 1u << b;
        rows_[b] |= 1u << a;
    }
    ++revision_;
}

bool LayerCollisionMatrix::Ignores(int a, int b) const {
    // An out-of-range layer meets nothing, in step with MaskOf's 0.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (rows_[a] & (1u << b)) == 0;
}

uint32_t LayerCollisionMatrix::MaskOf(int layer) const {
    if (layer < 0 || layer >= 32) return 0;
    return rows_[layer];
}

}  // namespace engine
