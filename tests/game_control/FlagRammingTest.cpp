// The flag mission's ramming rule: the player takes the flag by driving into the opponent that carries it, and
// the opponent cannot take it straight back. Two boxes in a world without a floor or gravity, pushed together by the
// physics, so the rule runs from a real contact.
#include "ControlFixture.h"
#include "engine/core/Vec.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/physics/RigidBody.h"
#include "game/control/OpponentControl.h"
#include "game/control/OpponentManager.h"
#include "game/control/PlayerManager.h"

namespace controltest {
namespace {

using engine::SceneObject;
using engine::Vector3;

class FlagRamming : public ControlFixture {
protected:
    FlagRamming() { engine::PhysicsSubsystem::Install(engine); }

    // The player's car at the origin, the opponent 6 m to its right; the opponent carries the flag.
    void BuildMission(const char* opponentTag = "Opponent") {
        Build();
        engine::Scene& scene = engine.scene();
        scene.BeginBuild();
        Body(*car, Vector3(0, 0, 0));
        playerFlag = &engine::CreateObject("PlayerFlag", &car->transform());
        playerFlag->SetActive(false);
        mine = &car->AddComponent<Trelvik::PlayerManager>();
        mine->playerFlag = playerFlag;

        opponent = &engine::CreateObject("Opponent");
        opponent->SetTag(opponentTag);
        Body(*opponent, Vector3(6, 0, 0));
        // The collider sits on a part of the opponent: the flag is found up the parent chain.
        SceneObject& part = engine::CreateObject("Bodywork", &opponent->transform());
        part.AddComponent<engine::BoxCollider>().SetSize(Vector3(2, 1, 4));
        opponentFlag = &engine::CreateObject("Flag", &opponent->transform());
        carrier = &opponent->AddComponent<Trelvik::OpponentManager>();
        carrier->flag = opponentFlag;
        carrier->gotFlag = true;
        driver = &opponent->AddComponent<Trelvik::OpponentControl>();
        scene.EndBuild();
        engine.RunFrames(1);
    }

    static void Body(SceneObject& object, Vector3 at) {
        object.transform().SetPosition(at);
        engine::RigidBody& body = object.AddComponent<engine::RigidBody>();
        body.SetUseGravity(false);
        if (!object.GetComponentInChildren<engine::BoxCollider>())
            object.AddComponent<engine::BoxCollider>().SetSize(Vector3(2, 1, 4));
    }

    // Drives the player's car into the opponent and lets the contact be delivered.
    void Ram() {
        // Sideways into it: the car is still held along its length while the race settles.
        car->GetComponent<engine::RigidBody>()->SetVelocity(Vector3(15, 0, 0));
        engine.RunFrames(30);
    }

    SceneObject* playerFlag = nullptr;
    SceneObject* opponent = nullptr;
    SceneObject* opponentFlag = nullptr;
    Trelvik::PlayerManager* mine = nullptr;
    Trelvik::OpponentManager* carrier = nullptr;
    Trelvik::OpponentControl* driver = nullptr;
};

TEST_F(FlagRamming, RammingTheCarrierTakesItsFlagAndDisarmsIt) {
    BuildMission();
    Ram();
    EXPECT_TRUE(mine->gotFlag);
    EXPECT_TRUE(playerFlag->activeSelf());
    EXPECT_FALSE(carrier->gotFlag);
    EXPECT_FALSE(opponentFlag->activeSelf());
    // The opponent lost it and cannot take it back for 3 s; the player's own right to take flags is untouched.
    EXPECT_FALSE(driver->canTakeFlag);
    EXPECT_TRUE(control->canTakeFlag);
    engine.RunFrames(3 * 60);
    EXPECT_TRUE(driver->canTakeFlag);
}

TEST_F(FlagRamming, NoFlagChangesHandsWithoutACarrierOrWhileDisarmed) {
    struct Case {
        const char* what;
        const char* tag;
        bool carrying;
        bool playerArmed;
    };
    for (const Case& c :
         {Case{"not an opponent", "Untagged", true, true}, Case{"opponent without the flag", "Opponent", false, true},
          Case{"player still disarmed", "Opponent", true, false}}) {
        SCOPED_TRACE(c.what);
        BuildMission(c.tag);
        carrier->gotFlag = c.carrying;
        control->canTakeFlag = c.playerArmed;
        Ram();
        EXPECT_FALSE(mine->gotFlag);
        EXPECT_EQ(carrier->gotFlag, c.carrying);
        EXPECT_TRUE(driver->canTakeFlag);
        engine::DestroyImmediate(*car);
        engine::DestroyImmediate(*opponent);
        engine::DestroyImmediate(input->gameObject());
    }
}

}  // namespace
}  // namespace controltest
