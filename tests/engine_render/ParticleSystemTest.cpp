// Particle systems: repeatable from their seed, born at their rate or on demand, capped by their pool, aged by
// game time, and allocation-free once running.
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Quat.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {
// Speed, size and direction are drawn from ranges, so the seed has something visible to decide.
// The callers construct an Engine before calling this.
ParticleSystem& MakeSystem(const char* name, uint32_t seed) {
    SceneObject& o = CreateObject(name);
    o.transform().SetPosition({1, 2, 3});
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.randomSeed = seed;
    ps.startSpeed = MinMax(1, 4);
    ps.startSize = MinMax(0.2f, 0.8f);
    ps.shapeAngle = 40;
    return ps;
}
}  // namespace

TEST(ParticleSystemTest, SameSeedSameParticlesOtherSeedOthers) {
    Engine engine;
    ParticleSystem& a = MakeSystem("a", 42);
    ParticleSystem& b = MakeSystem("b", 42);
    ParticleSystem& c = MakeSystem("c", 43);
    engine.RunFrames(90);
    ASSERT_GT(a.particleCount(), 5);
    ASSERT_EQ(a.particleCount(), b.particleCount());
    bool differs = false;
    for (int i = 0; i < a.particleCount(); ++i) {
        // Exact equality is intended: the same seed must replay the same arithmetic, so a
        // tolerance would hide drift.
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
        EXPECT_EQ(a.particles()[i].size, b.particles()[i].size);
        differs |= a.particles()[i].position != c.particles()[i].position;
    }
    EXPECT_TRUE(differs);
}

TEST(ParticleSystemTest, BirthsFollowRateAndEmitAndStopAtThePoolSize) {
    Engine engine;
    ParticleSystem& ps = MakeSystem("smoke", 1);
    ps.emissionRate = 10;
    // A lifetime far beyond the test's length means no particle dies, so the count equals the
    // births: 10 a second for 1 second gives 10, give or take one at a frame boundary.
    ps.startLifetime = 100;
    engine.RunGameSeconds(1.0);
    EXPECT_NEAR(ps.particleCount(), 10, 1);

    // Emission off: only Emit adds, and the pool is the ceiling.
    ps.emissionEnabled = false;
    const int living = ps.particleCount();
    engine.RunGameSeconds(1.0);
    EXPECT_EQ(ps.particleCount(), living);
    ps.Emit(5);
    EXPECT_EQ(ps.particleCount(), living + 5);
    ps.Emit(100000);
    EXPECT_EQ(ps.particleCount(), ps.maxParticles);

    // Stopping lets them live on; stopping with clear empties at once.
    ps.Stop();
    EXPECT_EQ(ps.particleCount(), ps.maxParticles);
    ps.Stop(true);
    EXPECT_EQ(ps.particleCount(), 0);

    // Paused game time: nothing ages, nothing is born.
    ps.emissionEnabled = true;
    // Playing again after the stop leaves the zero time scale as the only reason for the count to
    // stay at 0.
    ps.Play();
    Time::SetTimeScale(0);
    engine.RunFrames(30);
    EXPECT_EQ(ps.particleCount(), 0);
    // The time scale is static state, so it is put back to normal speed.
    Time::SetTimeScale(1);
}

TEST(ParticleSystemTest, ParticlesAgeMoveFallAndDie) {
    Engine engine;
    SceneObject& o = CreateObject("nitro");
    o.transform().SetRotation(Quat::Euler(0, 90, 0));  // facing +x
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.emissionEnabled = false;
    // Zero angle and radius remove the random spread, leaving one predictable path along the
    // object's forward axis.
    ps.shapeAngle = 0;
    ps.shapeRadius = 0;
    ps.startSpeed = 10;
    ps.startLifetime = 1.0f;
    ps.startSize = 2.0f;
    ps.sizeOverLifetimeEnd = 0.0f;
    ps.startColor = Color(1, 0.5f, 0, 1);
    ps.startColor2 = ps.startColor;
    ps.colorOverLifetimeEnd = Color(1, 1, 1, 0);
    ps.gravityModifier = 1;
    ps.Emit(1);
    // Half of the 1 second life passes: 10 units a second gives x = 5, and size runs from 2
    // towards 0, reaching 1.
    ps.Simulate(0.5f);
    ASSERT_EQ(ps.particleCount(), 1);
    const Particle& p = ps.particles()[0];
    EXPECT_NEAR(p.position.x, 5.0f, 1e-4f);  // flew along the object's forward
    EXPECT_LT(p.position.y, 0.0f);           // and fell
    EXPECT_NEAR(ps.SizeOf(p), 1.0f, 1e-5f);
    EXPECT_NEAR(ps.ColorOf(p).a, 0.5f, 1e-5f);
    // The lifetime colour multiplies the start colour. Green stays 0.5 * 1 = 0.5, whereas blending
    // from start to end would give 0.75 at half life.
    EXPECT_NEAR(ps.ColorOf(p).g, 0.5f, 1e-5f);
    // Total age becomes 1.1 seconds, past the lifetime of 1.
    ps.Simulate(0.6f);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST(ParticleSystemTest, RunningSystemsAllocateNothing) {
    Engine engine;
    ParticleSystem& ps = MakeSystem("smoke", 3);
    ps.emissionRate = 200;
    ps.maxParticles = 300;
    // Warm up before taking the baseline: 120 steps are 2 seconds, offering about 400 births to a
    // pool of 300, so first-use allocations fall outside the measurement.
    for (int i = 0; i < 120; ++i) ps.Simulate(1.0f / 60);
    const uint64_t before = testalloc::Count();
    for (int i = 0; i < 600; ++i) {
        ps.Simulate(1.0f / 60);
        // Emitting on top of the steady rate puts the on-demand path under the same no-allocation
        // rule.
        ps.Emit(3);
    }
    EXPECT_EQ(testalloc::Count(), before);
    EXPECT_GT(ps.particleCount(), 100);
}
