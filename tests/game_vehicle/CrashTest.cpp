// Hard impacts: one crash sound per contact point at 5 m/s or more, when a sound manager exists and the vehicle
// has crash sounds; a note in the log for touching an opponent (a car tagged "Opponent", or a thing so tagged).
#include <gtest/gtest.h>

#include "TestCar.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "game/presentation/SoundManager.h"

using namespace engine;
using namespace vehicletest;

namespace {

// Counts the contact points of the hard hits the car feels.
class HitRecorder : public Behaviour {
    BR_COMPONENT(HitRecorder)
public:
    int hardContacts = 0;
    void OnCollisionEnter(const Collision& c) override {
        if (glm::length(c.relativeVelocity) >= 5.0f) hardContacts += c.contactCount();
    }
};

class CrashTest : public ::testing::Test {
protected:
    CrashTest() : audio(AudioSubsystem::InstallNull(engine)) {
        Log::SetStderrEnabled(false);
        PhysicsSubsystem::Install(engine);
        Ground();
    }
    // A wall across the road 12 m ahead, and the car sent at it.
    TestCar CarAtWall(float speed, bool sounds, const char* wallTag = "Untagged") {
        SceneObject& wall = CreateObject("Wall");
        wall.SetTag(wallTag);
        wall.transform().SetPosition(Vector3(0, 1, 12));
        wall.AddComponent<BoxCollider>().SetSize(Vector3(20, 2, 1));
        TestCar t = BuildCar(Vector3(0.0f), [&](Trelvik::Car_Controller& c) {
            if (sounds)
                for (const char* n : {"crash1", "crash2", "crash3"}) c.crashSounds.push_back(ClipLibrary::Get(n));
        });
        RunSteps(engine, 30);
        t.car->Unfreeze();
        t.body->SetVelocity(Vector3(0, 0, speed));
        return t;
    }
    int Crashes() const {
        int n = 0;
        for (const char* c : {"crash1", "crash2", "crash3"}) n += audio.CountPlays(c);
        return n;
    }

    Engine engine;
    NullAudioBackend& audio;
    LogCapture log;
};

TEST_F(CrashTest, AHardHitPlaysOneSoundPerContactPoint) {
    CreateObject("SoundManager").AddComponent<Trelvik::SoundManager>();
    TestCar t = CarAtWall(15.0f, true);
    auto& hits = t.root->AddComponent<HitRecorder>();
    engine.RunGameSeconds(2.0);
    EXPECT_GE(hits.hardContacts, 1);
    EXPECT_EQ(Crashes(), hits.hardContacts);
    for (const auto& play : audio.plays()) {
        if (play.clip.rfind("crash", 0) != 0) continue;
        EXPECT_NEAR(play.position.z, 11.5f, 0.6f) << "at the contact point";
    }
}

TEST_F(CrashTest, ASoftTouchStaysSilent) {
    CreateObject("SoundManager").AddComponent<Trelvik::SoundManager>();
    TestCar t = CarAtWall(3.0f, true);
    engine.RunGameSeconds(5.0);
    EXPECT_LT(t.root->transform().position().z, 12.0f);
    EXPECT_EQ(Crashes(), 0) << "below 5 m/s";
}

TEST_F(CrashTest, NoSoundManagerNoCrashSound) {
    CarAtWall(15.0f, true);
    engine.RunGameSeconds(2.0);
    EXPECT_EQ(Crashes(), 0);
}

TEST_F(CrashTest, NoCrashSoundsNoSoundAndTouchingAnOpponentIsLogged) {
    CreateObject("SoundManager").AddComponent<Trelvik::SoundManager>();
    CarAtWall(15.0f, false, "Opponent");
    engine.RunGameSeconds(2.0);
    EXPECT_EQ(Crashes(), 0);
    EXPECT_EQ(log.Count("collided with opponent"), 1);
}

// A real rival: its tag on the car, the contact on its body box (a child of the car).
TEST_F(CrashTest, RunningIntoAnOpponentsCarIsLogged) {
    TestCar rival = BuildCar(Vector3(0, 0, 12));
    rival.root->SetTag("Opponent");
    TestCar mine = BuildCar(Vector3(0.0f));
    RunSteps(engine, 30);
    mine.car->Unfreeze();
    mine.body->SetVelocity(Vector3(0, 0, 8));
    engine.RunGameSeconds(3.0);
    EXPECT_GE(log.Count("collided with opponent"), 1);
}

}  // namespace
