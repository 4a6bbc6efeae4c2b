/*
 * Eases a point towards a target like a damped spring; the caller keeps velocity between calls.
 */
#include "engine/core/Vec.h"

#include <algorithm>

namespace engine {

Vector3 Vec::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    if (deltaTime <= 0.0f) return current;
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x) closely: x = 1 gives 0.3683 against 0.3679.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    // Capping the distance limits the speed; the spring then aims at a nearer point on the same
    // line.
    Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    Vector3 limitedTarget = current - change;

    Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vector3 output = limitedTarget + (change + temp) * decay;

    // Passing the target is not allowed: stop on it.
    if (Dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = Vector3(0.0f);
    }
    return output;
}

}  // namespace engine
