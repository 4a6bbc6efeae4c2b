/*
 * Simulates particles in a fixed pool whose first count_ entries are the living ones. Each frame
 * Update calls Simulate, which ages, removes and moves particles and then passes the births now
 * due to Emit. Emit fills the next free entries with values drawn from the system's own generator.
 * RenderRegistry lists the system while it is enabled.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

namespace engine {
namespace {
constexpr float kGravity = 9.81f;

// One material is shared by all systems that keep the default, so editing it changes them all.
std::shared_ptr<Material> DefaultParticleMaterial() {
    static const std::shared_ptr<Material> m = [] {
        auto mat = std::make_shared<Material>("Particles");
        mat->name = "Default-Particle";
        mat->mainTexture = Texture::SoftDot(64);
        return mat;
    }();
    return m;
}

uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    // Zero must not come out: the xorshift in Random01 would stay at 0 forever.
    return x ? x : 0x9e3779b9u;
}
}  // namespace

ParticleSystem::ParticleSystem() : material(DefaultParticleMaterial()) {}

ParticleSystem::~ParticleSystem() {
    RenderRegistry::Remove(this);
}

void ParticleSystem::SetRandomSeed(uint32_t seed) {
    rng_ = Mix(seed + 0x632be5abu);
    seeded_ = true;
}

float ParticleSystem::Random01() {
    if (!seeded_) SetRandomSeed(randomSeed ? randomSeed : id().index * 2654435761u);
    // xorshift32: small, fast and the same everywhere.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The upper 24 bits fit a float exactly, giving 0 to 1 with both ends included.
    return static_cast<float>(rng_ >> 8) * (1.0f / 16777215.0f);
}

Vector3 ParticleSystem::RandomDirection() {
    // Uniform on the sphere, or within the cone about forward (z).
    const float cosMax =
        shape == ParticleShape::Sphere ? -1.0f : std::cos(glm::radians(std::clamp(shapeAngle, 0.0f, 180.0f)));
    // An even spread of z gives an even spread over the sphere's surface. shapeAngle is measured
    // from the axis: at 60 degrees cosMax is 0.5, so z runs from 0.5 to 1.
    const float z = 1.0f - Random01() * (1.0f - cosMax);
    const float phi = Random01() * 6.28318530718f;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vector3(r * std::cos(phi), r * std::sin(phi), z);
}

void ParticleSystem::EnsurePool() {
    const size_t cap = static_cast<size_t>(std::max(0, maxParticles));
    // Follows changes to maxParticles. Shrinking drops the particles at the end, and resizing can
    // invalidate a span taken from particles().
    if (pool_.size() != cap) {
        pool_.resize(cap);
        count_ = std::min(count_, static_cast<int>(cap));
    }
}

void ParticleSystem::Awake() {
    // A copied system brings its source's running state along, so everything is reset before Play.
    count_ = 0;
    emitDebt_ = 0;
    playing_ = false;
    seeded_ = false;
    EnsurePool();
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    RenderRegistry::Add(this);
}
void ParticleSystem::OnDisable() {
    RenderRegistry::Remove(this);
}

void ParticleSystem::Play() {
    playing_ = true;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitDebt_ = 0;
    if (clear) count_ = 0;
}

void ParticleSystem::Emit(int n) {
    EnsurePool();
    const bool world = simulationSpace == ParticleSimulationSpace::World;
    const Transform* t = hasOwner() ? &transform() : nullptr;
    const Quaternion rot = t && world ? t->rotation() : Quaternion(1, 0, 0, 0);
    const Vector3 origin = t && world ? t->position() : Vector3(0.0f);
    const Vector3 scale = t && world ? t->lossyScale() : Vector3(1.0f);
    // Births beyond the pool's size are dropped, not saved for later.
    for (int i = 0; i < n && count_ < static_cast<int>(pool_.size()); ++i) {
        Particle& p = pool_[count_++];
        const Vector3 dir = RandomDirection();
        const Vector3 offset = (shapeRadius > 0 ? dir * (shapeRadius * Random01()) : Vector3(0.0f)) * scale;
        p.position = origin + rot * offset;
        p.velocity = rot * dir * Pick(startSpeed);
        p.age = 0;
        // The floor keeps the divisions by lifetime in SizeOf and ColorOf away from zero.
        p.lifetime = std::max(1e-3f, Pick(startLifetime));
        p.size = Pick(startSize);
        p.rotation = Pick(startRotation);
        p.angularVelocity = Pick(rotationSpeed);
        p.color = Color::Lerp(startColor, startColor2, Random01());
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    EnsurePool();
    const Vector3 gravity(0, -kGravity * gravityModifier, 0);
    // Clamped because a drag * dt above 1 would turn the velocity round.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (int i = 0; i < count_;) {
        Particle& p = pool_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The index stays put, so the particle moved here still gets its update in this step.
            p = pool_[--count_];  // the last one takes the dead one's place
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        ++i;
    }
    if (playing_ && emissionEnabled && emissionRate > 0) {
        // Carries fractions of a particle between steps: rate 10 at dt 0.016 adds 0.16, so the
        // seventh step reaches 1.12, one is born and 0.12 remains.
        emitDebt_ += emissionRate * dt;
        const int born = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(born);
        Emit(born);
    }
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.size * (sizeOverLifetimeStart + (sizeOverLifetimeEnd - sizeOverLifetimeStart) * t);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.color * Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, t);
}

void ParticleSystem::Update() {
    // Particles are only ever seen: in an engine that shows nothing the base hook takes this one out of the
    // frame's pass for good.
    if (Engine::ShowsNothing()) return Component::Update();
    Simulate(Time::deltaTime());
}

}  // namespace engine
