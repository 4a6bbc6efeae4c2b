// Wheels: smoke copies from the surface list, skid marks latched by a surface material, the penalty flag following
// an off-road material underfoot, the skid sound following the slip; and nothing at all without a surface manager.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "TestCar.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicle/Skidmark.h"
#include "game/vehicle/SurfaceManager.h"

using namespace engine;
using namespace vehicletest;
using Trelvik::Car_Controller;
using Trelvik::Skidmark;
using Trelvik::SurfaceManager;
using Trelvik::Wheels;

namespace {

class WheelsTest : public ::testing::Test {
protected:
    WheelsTest() {
        Log::SetStderrEnabled(false);
        PhysicsSubsystem::Install(engine);
        marks = &CreateObject("Skidmarks").AddComponent<Skidmark>();
    }

    SceneObject& SmokeTemplate(const std::string& name) {
        SceneObject& t = engine.templates().CreateObject(name);
        t.AddComponent<ParticleSystem>().emissionEnabled = true;
        return t;
    }
    // Two terrain smokes, the first listed again under a material surface, and a surface without smoke.
    SurfaceManager& Surfaces() {
        auto& m = CreateObject("SurfaceManager").AddComponent<SurfaceManager>();
        SceneObject& smoke = SmokeTemplate("TyreSmoke");
        m.terrainSurfaceTypes.push_back({"Asphalt", Trelvik::SurfaceType::OnRoad, smoke});
        m.terrainSurfaceTypes.push_back({"Gravel", Trelvik::SurfaceType::OffRoad, SmokeTemplate("Dust")});
        m.terrainSurfaceTypes.push_back({"Kerb", Trelvik::SurfaceType::OnRoad, nullptr});
        m.physicMaterialSurface.push_back({"Grass", Trelvik::SurfaceType::OffRoad, grass, smoke});
        m.physicMaterialSurface.push_back({"Asphalt", Trelvik::SurfaceType::OnRoad, asphalt, nullptr});
        return m;
    }
    // A car that counts every wheel as slipping, rolling forwards at 10 m/s.
    TestCar SlidingCar() {
        TestCar t = BuildCar(Vector3(0.0f), [](Car_Controller& c) { c.forwardSlipLimit = 0.0f; });
        for (Wheels* w : t.wheelFx) w->gameObject().AddComponent<AudioSource>().clip = nullptr;
        RunSteps(engine, 30);
        t.car->Unfreeze();
        t.body->SetVelocity(Vector3(0, 0, 10));
        return t;
    }
    static int Smoke(const TestCar& t) {
        int n = 0;
        for (const Wheels* w : t.wheelFx)
            if (const ParticleSystem* p = w->particleToEmit.get()) n += p->particleCount();
        return n;
    }

    Engine engine;
    Skidmark* marks = nullptr;
    std::shared_ptr<const PhysicMaterial> grass = PhysicMaterial::Make("Grass");
    std::shared_ptr<const PhysicMaterial> asphalt = PhysicMaterial::Make("Asphalt");
};

TEST_F(WheelsTest, WithoutASurfaceManagerAWheelHasNoEffects) {
    Ground(2000.0f, PhysicMaterial::Make("Asphalt"));
    TestCar t = SlidingCar();
    engine.RunFrames(60);
    for (const Wheels* w : t.wheelFx) {
        EXPECT_TRUE(w->shouldEmit);
        EXPECT_EQ(w->transform().childCount(), 0);
        EXPECT_FALSE(w->particleToEmit);
        EXPECT_FALSE(w->wheelOnPenaltySurface);
        EXPECT_FALSE(w->skidAudioSource);
    }
    EXPECT_EQ(marks->markIndex, 0);
    EXPECT_FALSE(t.car->onPenaltySurface);
}

TEST_F(WheelsTest, EveryWheelGetsOneQuietCopyOfEachListedSmoke) {
    Ground();
    Surfaces();
    TestCar t = SlidingCar();
    for (const Wheels* w : t.wheelFx) {
        EXPECT_EQ(w->wheelParticleChildren, (std::vector<std::string>{"TyreSmoke", "Dust"}));
        ASSERT_EQ(w->transform().childCount(), 2);
        for (Transform* c : w->transform().children()) {
            EXPECT_FALSE(c->gameObject().GetComponent<ParticleSystem>()->emissionEnabled);
            EXPECT_EQ(c->position(), w->transform().position());
        }
        // The first child smokes: the first listed surface's smoke, whatever the ground.
        EXPECT_EQ(w->particleToEmit.get(), w->transform().GetChild(0)->gameObject().GetComponent<ParticleSystem>());
    }
    // A copy of a racer that already has its smoke (a ghost, a replay) adds none.
    SceneObject& copy = Instantiate(*t.root);
    engine.Step();
    for (const Wheels* w : copy.GetComponentsInChildren<Wheels>()) EXPECT_EQ(w->transform().childCount(), 2);
}

TEST_F(WheelsTest, MarksStayOnOnceAMaterialIsTouchedAndThePenaltyFollowsTheGrass) {
    SceneObject& plain = Ground();
    Surfaces();
    TestCar t = SlidingCar();
    auto slideOn = [&](std::shared_ptr<const PhysicMaterial> material) {
        plain.GetComponent<BoxCollider>()->SetMaterial(std::move(material));
        t.body->SetVelocity(Vector3(0, 0, 10));
        const int before = marks->markIndex;
        engine.RunFrames(30);
        return marks->markIndex - before;
    };
    EXPECT_EQ(slideOn(nullptr), 0) << "no marks on a plain surface";
    EXPECT_GT(Smoke(t), 0) << "smoke on any ground";
    EXPECT_FALSE(t.car->onPenaltySurface);

    EXPECT_GT(slideOn(asphalt), 4 * 3);
    for (const Wheels* w : t.wheelFx) {
        EXPECT_TRUE(w->useSkidmarks);
        EXPECT_GE(w->lastSkid, 0);
        EXPECT_EQ(marks->skidmarks[static_cast<size_t>(w->lastSkid)].Intensity, 127);
    }
    EXPECT_FALSE(t.car->onPenaltySurface) << "the road is no penalty";

    EXPECT_GT(slideOn(grass), 0);
    EXPECT_TRUE(t.car->onPenaltySurface);
    // A grass of the track's own making is known by its name.
    EXPECT_GT(slideOn(PhysicMaterial::Make("Grass")), 0);
    EXPECT_TRUE(t.car->onPenaltySurface);

    // Back on ground without a material: marks go on (latched), the penalty ends with the grass.
    EXPECT_GT(slideOn(nullptr), 0);
    EXPECT_FALSE(t.car->onPenaltySurface);
}

TEST_F(WheelsTest, AStripEndsWhenTheSlipStopsAndTheSkidSoundFades) {
    Ground(2000.0f, PhysicMaterial::Make("Asphalt"));
    Surfaces();
    TestCar t = SlidingCar();
    engine.RunFrames(10);
    Wheels& w = *t.wheelFx[2];
    AudioSource& skid = *w.skidAudioSource.get();
    EXPECT_EQ(skid.spatialBlend, 1.0f);
    EXPECT_TRUE(skid.loop);
    // Louder with the slip, never above full.
    EXPECT_FLOAT_EQ(skid.volume,
                    std::min(1.0f, std::fabs(w.wheelHit.sidewaysSlip) + std::fabs(w.wheelHit.forwardSlip) + 0.5f));
    EXPECT_GE(w.lastSkid, 0);

    t.car->forwardSlipLimit = 100.0f;
    t.car->sidewaySlipLimit = 100.0f;
    const float loud = skid.volume;
    engine.Step();
    EXPECT_EQ(w.lastSkid, -1);
    EXPECT_NEAR(skid.volume, loud - 1.0f / 60.0f, 1e-5f);
    engine.RunFrames(120);
    EXPECT_EQ(skid.volume, 0.0f);
}

}  // namespace
