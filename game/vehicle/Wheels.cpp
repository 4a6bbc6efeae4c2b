#include "game/vehicle/Wheels.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Quat.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/RigidBody.h"

namespace Trelvik {

void Wheels::SetupWheelCollider(float mass, float spring, float damper) {
    if (!wheelCollider) wheelCollider = GetComponent<engine::WheelCollider>();
    engine::WheelCollider* collider = wheelCollider.get();
    if (!collider) return;
    collider->suspensionSpring.spring = spring;
    collider->suspensionSpring.damper = damper;
    collider->mass = mass;
    collider->wheelDampingRate = 1.0f;
}

void Wheels::Start() {
    SurfaceManager* manager = engine::FindObjectOfType<SurfaceManager>();
    if (!manager) return;  // no surfaces listed: this wheel stays without effects
    surfaceManager = manager;
    SetupComponents();
    for (const TerrainSurface& s : manager->terrainSurfaceTypes) AttachSkidParticle(s.skidParticle);
    for (const PhysicMaterialSurface& s : manager->physicMaterialSurface) AttachSkidParticle(s.skidParticle);
    // The first child smokes. A wheel object with no children of its own gets the first listed surface's
    // smoke, whatever it drives on.
    if (transform().childCount() > 0)
        particleToEmit = transform().GetChild(0)->gameObject().GetComponent<engine::ParticleSystem>();
}

void Wheels::SetupComponents() {
    if (!wheelCollider) wheelCollider = GetComponent<engine::WheelCollider>();
    skidmarks = engine::FindObjectOfType<Skidmark>();
    skidAudioSource = GetComponent<engine::AudioSource>();
    if (engine::AudioSource* source = skidAudioSource.get()) {
        source->spatialBlend = 1.0f;
        source->loop = true;
    }
}

void Wheels::AttachSkidParticle(const engine::Ref<engine::SceneObject>& skidParticle) {
    const engine::SceneObject* source = skidParticle.get();
    if (!source) return;
    const std::string& name = source->name();
    if (std::find(wheelParticleChildren.begin(), wheelParticleChildren.end(), name) != wheelParticleChildren.end())
        return;
    engine::SceneObject& copy =
        engine::Instantiate(*source, transform().position(), engine::Quat::Identity(), &transform());
    // The smoke comes in puffs on demand, never on its own.
    for (engine::ParticleSystem* ps : copy.GetComponentsInChildren<engine::ParticleSystem>(true))
        ps->emissionEnabled = false;
    wheelParticleChildren.push_back(name);
}

void Wheels::Update() {
    if (!surfaceManager) return;
    engine::WheelCollider* collider = wheelCollider.get();
    if (!collider) return;

    collider->GetGroundHit(wheelHit);
    const engine::Collider* ground = wheelHit.collider.get();
    const engine::PhysicMaterial* material = ground ? ground->material().get() : nullptr;
    // Marks come with the first surface that has a material, and stay on for the race.
    if (material) useSkidmarks = true;
    // The penalty follows the ground under the wheel: latched, one touch of the grass would spoil every drift
    // for the rest of the race, and a road with a material would make every drift count for nothing.
    wheelOnPenaltySurface = material && IsPenaltySurface(*material);
    // Smoke, marks and the skid's sound are only there to be seen and heard.
    if (engine::Engine::ShowsNothing()) return;
    engine::AudioSource* audio = skidAudioSource.get();
    // The skid loop runs all race long; its volume makes it heard.
    if (audio && audio->clip && !audio->isPlaying()) audio->Play();
    Emit();
}

bool Wheels::IsPenaltySurface(const engine::PhysicMaterial& material) const {
    const SurfaceManager* manager = surfaceManager.get();
    if (!manager) return false;
    for (const PhysicMaterialSurface& s : manager->physicMaterialSurface)
        if (s.surfaceType == SurfaceType::OffRoad && s.physicMaterial &&
            (s.physicMaterial.get() == &material || s.physicMaterial->name == material.name))
            return true;
    return false;
}

void Wheels::Emit() {
    engine::WheelCollider& collider = *wheelCollider.get();
    engine::AudioSource* audio = skidAudioSource.get();
    if (shouldEmit && collider.isGrounded()) {
        if (engine::ParticleSystem* smoke = particleToEmit.get()) smoke->Emit(1);
        if (Skidmark* marks = skidmarks.get()) {
            if (useSkidmarks) {
                // Laid one physics step ahead, where the tyre will be when the mark is drawn.
                const engine::RigidBody* body = collider.attachedRigidbody();
                const engine::Vector3 velocity = body ? body->velocity() : engine::Vector3(0.0f);
                const engine::Vector3 p = wheelHit.point + velocity * engine::Time::fixedDeltaTime();
                lastSkid = marks->AddSkidMark(p, wheelHit.normal, kSkidIntensity, lastSkid);
            } else {
                lastSkid = -1;
            }
        }
        if (audio)
            audio->volume = std::min(1.0f, std::fabs(wheelHit.sidewaysSlip) + std::fabs(wheelHit.forwardSlip) + 0.5f);
    } else {
        lastSkid = -1;  // the strip ends; the next slip starts a new one
        if (audio) audio->volume = std::max(0.0f, audio->volume - engine::Time::deltaTime());
    }
}

void Wheels::RemapRefs(engine::RefRemap& remap) {
    remap(surfaceManager);
    remap(wheelCollider);
    remap(skidmarks);
    remap(skidAudioSource);
    remap(particleToEmit);
}

}  // namespace Trelvik
