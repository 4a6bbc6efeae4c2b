/*
 * Keeps a capsule's authored size and turns it, with the object's scale, into a Bullet shape. The
 * setters refuse non-finite sizes but store negative ones as given; BuildShape works on absolute
 * values.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    if (!std::isfinite(radius)) {
        Log::Error("CapsuleCollider '" + gameObject().name() + "': ignored a non-finite radius");
        return;
    }
    radius_ = radius;
    MarkChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!std::isfinite(height)) {
        Log::Error("CapsuleCollider '" + gameObject().name() + "': ignored a non-finite height");
        return;
    }
    height_ = height;
    MarkChanged();
}

void CapsuleCollider::SetDirection(Direction direction) {
    direction_ = direction;
    MarkChanged();
}

std::unique_ptr<ColliderShape> CapsuleCollider::BuildShape(const Vector3& scale, bool onBody) const {
    (void)onBody;
    const Vector3 a = glm::abs(scale);
    const int axis = static_cast<int>(direction_);
    const float along = a[axis];
    // The round ends can't be stretched into ellipsoids, so the larger of the two cross scales
    // sets the radius.
    const float across = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
    const float r = std::max(std::fabs(radius_) * across, 0.0025f);
    // Bullet wants the length between the centres of the two ends. With radius 0.5, height 2,
    // direction Y and scale (2, 3, 1), r is 1 and straight is 6 - 2 = 4.
    const float straight = std::max(0.0f, std::fabs(height_) * along - 2.0f * r);
    if (!std::isfinite(r) || !std::isfinite(straight)) {
        Log::Error("CapsuleCollider '" + gameObject().name() + "': its size or scale is not a finite number");
        return nullptr;
    }
    auto s = std::make_unique<ColliderShape>();
    switch (direction_) {
        case Direction::X:
            s->shape = std::make_unique<btCapsuleShapeX>(r, straight);
            break;
        case Direction::Y:
            s->shape = std::make_unique<btCapsuleShape>(r, straight);
            break;
        case Direction::Z:
            s->shape = std::make_unique<btCapsuleShapeZ>(r, straight);
            break;
    }
    // The signed scale is used here, so mirroring the object moves the centre to the other side.
    s->offset = ToBt(center() * scale);
    s->volume = 3.14159265f * r * r * straight + 4.18879f * r * r * r;
    return s;
}

}  // namespace engine
