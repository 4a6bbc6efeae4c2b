#pragma once
// S_CameraShake: shakes its object about its resting place for a moment (a hard knock, an explosion).
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace Trelvik {

class S_CameraShake : public engine::Behaviour {
    BR_COMPONENT(S_CameraShake)
public:
    static inline engine::Ref<S_CameraShake> _instance;

    void Awake() override;
    void OnDestroy() override;

    // For duration seconds of game time the object jumps about within amount metres of its rest, then settles
    // back. A new shake replaces the one running.
    void Shake(float duration, float amount);

    const engine::Vector3& restPosition() const { return restPosition_; }

private:
    engine::Routine ShakeRoutine(float duration, float amount);

    engine::Vector3 restPosition_{0.0f, 0.0f, 0.0f};  // local position at creation
    engine::RoutineHandle shake_;
};

}  // namespace Trelvik
