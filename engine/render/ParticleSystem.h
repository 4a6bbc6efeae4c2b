#pragma once
// ParticleSystem: camera-facing billboards — smoke from the tyres, the nitro flame, a puff of dust. Particles
// are born by continuous emission (emissionRate per second while playing with emissionEnabled) and by Emit(n),
// then fly with their start speed, fall with gravity × gravityModifier, slow with drag, and die at the end of
// their lifetime; size and colour follow their age from the "over lifetime" start values to the end values.
//
// The pool holds maxParticles and is allocated once; when it is full new particles are not born. The system
// draws its random numbers from a generator of its own (seeded from randomSeed, or from the object when 0), so
// a run is the same every time. It advances with game time in Update.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"

namespace engine {

// A value drawn uniformly between min and max (equal for a constant).
struct MinMax {
    float min = 0, max = 0;
    constexpr MinMax() = default;
    constexpr MinMax(float v) : min(v), max(v) {}
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
};

enum class ParticleSimulationSpace { World, Local };
enum class ParticleShape { Cone, Sphere };

struct Particle {
    Vector3 position;  // world space, or local with local simulation
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    float rotation = 0;         // degrees
    float angularVelocity = 0;  // degrees per second
    Color color;
};

class ParticleSystem final : public Component {
    BR_COMPONENT(ParticleSystem)
public:
    ParticleSystem();
    ParticleSystem(const ParticleSystem&) = default;
    ~ParticleSystem() override;

    bool playOnAwake = true;
    bool emissionEnabled = true;
    float emissionRate = 10.0f;
    int maxParticles = 200;

    MinMax startLifetime{1.5f};
    MinMax startSpeed{2.0f};
    MinMax startSize{0.5f};
    MinMax startRotation{0.0f};
    MinMax rotationSpeed{0.0f};
    // Each particle's start colour is picked between these two.
    Color startColor = Color::White();
    Color startColor2 = Color::White();

    // Multipliers of the start size and colour from birth (start) to death (end).
    float sizeOverLifetimeStart = 1.0f;
    float sizeOverLifetimeEnd = 1.0f;
    Color colorOverLifetimeStart = Color::White();
    Color colorOverLifetimeEnd = Color::White();

    float gravityModifier = 0.0f;
    // Speed lost per second, as a fraction.
    float drag = 0.0f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::World;
    // Cone: along the object's forward axis, spread by shapeAngle degrees; sphere: every way. Particles start
    // within shapeRadius of the object.
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.0f;
    float shapeRadius = 0.1f;
    uint32_t randomSeed = 0;

    // "Particles" with a soft round spot unless set.
    std::shared_ptr<Material> material;

    void Play();
    // Emission stops; living particles finish their lives (or vanish at once with clear).
    void Stop(bool clear = false);
    void Clear() { count_ = 0; }
    bool isPlaying() const { return playing_; }
    // Born now, whether playing or not.
    void Emit(int count);
    // Advances by dt seconds (Update does this with the frame's game time).
    void Simulate(float dt);
    // Restarts the random sequence.
    void SetRandomSeed(uint32_t seed);

    int particleCount() const { return count_; }
    std::span<const Particle> particles() const { return {pool_.data(), static_cast<size_t>(count_)}; }
    // A particle's current size and colour.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EnsurePool();
    float Random01();
    float Pick(const MinMax& r) { return r.min + (r.max - r.min) * Random01(); }
    Vector3 RandomDirection();

    std::vector<Particle> pool_;
    int count_ = 0;
    bool playing_ = false;
    bool seeded_ = false;
    float emitDebt_ = 0;
    uint32_t rng_ = 1;
};

}  // namespace engine
