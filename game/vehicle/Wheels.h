#pragma once
// Wheels: one wheel of a vehicle, on the object of its WheelCollider. It gives the collider the suspension the
// vehicle controller asks for, and every frame turns the controller's verdict that the wheel slips into smoke, a
// skid sound that follows the slip and a strip on the ground. Without a SurfaceManager in the scene the wheel
// has no effects at all. Marks start with the first ground that has a physics material and stay on; the wheel
// also reports whether it stands on an off-road material surface of the surface list, which the vehicle reads
// from its rear-right wheel as its penalty-surface state.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/WheelHit.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicle/Skidmark.h"
#include "game/vehicle/SurfaceManager.h"

namespace Trelvik {

class Wheels : public engine::Behaviour {
    BR_COMPONENT(Wheels)
public:
    // Opacity of the marks a slipping wheel lays.
    static constexpr float kSkidIntensity = 0.5f;

    engine::Ref<SurfaceManager> surfaceManager;
    engine::Ref<engine::WheelCollider> wheelCollider;
    engine::WheelHit wheelHit;
    engine::Ref<Skidmark> skidmarks;
    int lastSkid = -1;  // ring slot of this wheel's strip in progress; -1 = none
    engine::Ref<engine::AudioSource> skidAudioSource;
    bool shouldEmit = false;             // written by the vehicle controller every frame
    bool wheelOnPenaltySurface = false;  // on an off-road material surface now
    engine::Ref<engine::ParticleSystem> particleToEmit;
    bool useSkidmarks = false;                       // latched with wheelOnPenaltySurface
    std::vector<std::string> wheelParticleChildren;  // smoke templates already attached, by name

    // Suspension for the vehicle: spring and damper (the spring's rest point stays), wheel mass, damping rate 1.
    void SetupWheelCollider(float mass, float spring, float damper);

    void Start() override;
    void Update() override;
    void RemapRefs(engine::RefRemap& remap) override;

private:
    void SetupComponents();
    void AttachSkidParticle(const engine::Ref<engine::SceneObject>& skidParticle);
    void Emit();
    // The material belongs to an off-road surface of the surface list (by the material itself or its name).
    bool IsPenaltySurface(const engine::PhysicMaterial& material) const;
};

}  // namespace Trelvik
