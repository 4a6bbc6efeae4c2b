/*
 * Checks a box's size and turns it into a Bullet shape with its offset and volume, all with the
 * scale applied.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

void BoxCollider::SetSize(const Vector3& size) {
    if (!IsFinite(size)) {
        Log::Error("BoxCollider '" + gameObject().name() + "': ignored a non-finite size");
        return;
    }
    size_ = size;
    MarkChanged();
}

std::unique_ptr<ColliderShape> BoxCollider::BuildShape(const Vector3& scale, bool onBody) const {
    (void)onBody;
    // A flat box (a floor plate) is allowed: it keeps a few millimetres of thickness.
    const Vector3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vector3(0.0025f));
    // Two finite factors can still overflow to infinity when multiplied.
    if (!IsFinite(half)) {
        Log::Error("BoxCollider '" + gameObject().name() + "': its size or scale is not a finite number");
        return nullptr;
    }
    auto s = std::make_unique<ColliderShape>();
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // A fifth of the thinnest half extent, at most 0.04: a unit cube gets 0.04, a flat plate 0.2 *
    // 0.0025 = 0.0005.
    box->setMargin(std::min(0.04f, 0.2f * std::min(half.x, std::min(half.y, half.z))));
    s->shape = std::move(box);
    s->offset = ToBt(center() * scale);
    // Uses the clamped half extents, so a flat 10 by 10 plate has 10 * 0.005 * 10 = 0.5 and not
    // zero.
    s->volume = 8.0f * half.x * half.y * half.z;
    return s;
}

}  // namespace engine
