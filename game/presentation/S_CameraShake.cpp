/*
 * Offsets the object at random around the local position read in Awake, frame by frame in a
 * routine, then puts it back.
 */
#include "game/presentation/S_CameraShake.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Trelvik {

void S_CameraShake::Awake() {
    restPosition_ = transform().localPosition();
    _instance = this;
}

void S_CameraShake::OnDestroy() {
    if (_instance.get() == this) _instance.reset();
}

void S_CameraShake::Shake(float duration, float amount) {
    // Two routines would both write the position, and the older would end the newer shake's motion
    // early by resetting it.
    if (shake_) StopRoutine(shake_);
    shake_ = StartRoutine(ShakeRoutine(duration, amount));
}

engine::Routine S_CameraShake::ShakeRoutine(float duration, float amount) {
    float elapsed = 0.0f;
    while (elapsed < duration) {
        transform().SetLocalPosition(restPosition_ + engine::Random::InsideUnitSphere() * amount);
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
    transform().SetLocalPosition(restPosition_);
}

}  // namespace Trelvik
