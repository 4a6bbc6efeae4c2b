// The missions' direction arrows look at their target every frame, and the player's arrow turns to the opponent
// that rams the flag off the player's car.
#include <cmath>

#include "AiFixture.h"
#include "engine/core/Vec.h"
#include "engine/physics/Collision.h"
#include "game/control/OpponentManager.h"
#include "game/control/PlayerManager.h"
#include "game/presentation/AiArrowDirection.h"
#include "game/presentation/PlayerArrowLookAt.h"

namespace aitest {
namespace {

// Both arrow components run the same test body, so they must behave alike and both have a target
// field.
template <class Arrow>
class ArrowTest : public AiFixture {};

using Arrows = ::testing::Types<Trelvik::PlayerArrowLookAt, Trelvik::AiArrowDirection>;
TYPED_TEST_SUITE(ArrowTest, Arrows);

// Compares unit vectors, so the expected direction may have any length except zero.
void ExpectFacing(const engine::Transform& arrow, const Vector3& direction) {
    const Vector3 forward = arrow.forward();
    const Vector3 want = engine::Vec::Normalized(direction);
    EXPECT_NEAR(forward.x, want.x, 1e-4f);
    EXPECT_NEAR(forward.y, want.y, 1e-4f);
    EXPECT_NEAR(forward.z, want.z, 1e-4f);
}

TYPED_TEST(ArrowTest, FollowsItsTargetAndKeepsItsLastHeadingWithoutOne) {
    // The base class depends on the template parameter, so its members are found only through
    // this->.
    this->engine.scene().BeginBuild();
    SceneObject& holder = engine::CreateObject("Arrow");
    holder.transform().SetPosition(Vector3(0.0f, 2.0f, 0.0f));
    auto& arrow = holder.AddComponent<TypeParam>();
    SceneObject& goal = engine::CreateObject("Goal");
    goal.transform().SetPosition(Vector3(10.0f, 2.0f, 10.0f));
    arrow.target = goal.transform();
    this->engine.scene().EndBuild();

    this->engine.Step();
    // The goal lies at (10, 0, 10) from the arrow, which has the same heading as (1, 0, 1).
    ExpectFacing(holder.transform(), Vector3(1.0f, 0.0f, 1.0f));
    goal.transform().SetPosition(Vector3(-5.0f, 7.0f, 0.0f));  // above and to the left: it tilts up too
    this->engine.Step();
    // (-5, 7, 0) minus the arrow's (0, 2, 0) gives (-5, 5, 0), a 45 degree tilt.
    ExpectFacing(holder.transform(), Vector3(-5.0f, 5.0f, 0.0f));
    engine::Destroy(goal);
    this->engine.Step();
    this->engine.Step();
    // The target handle empties once the goal is gone. The arrow must cope with that and keep its
    // last heading.
    EXPECT_FALSE(arrow.target);
    ExpectFacing(holder.transform(), Vector3(-5.0f, 5.0f, 0.0f));
}

using FlagArrowTest = AiFixture;

TEST_F(FlagArrowTest, RammingTheFlagOffThePlayerTurnsThePlayersArrowToTheTaker) {
    SceneObject* player = nullptr;
    Trelvik::PlayerManager* carrier = nullptr;
    Trelvik::PlayerArrowLookAt* arrow = nullptr;
    Build([&] {
        me->AddComponent<Trelvik::OpponentManager>();
        player = &Racer("Player", Vector3(0.0f, 0.0f, 5.0f));
        player->SetTag("Player");
        carrier = &player->AddComponent<Trelvik::PlayerManager>();
        carrier->gotFlag = true;
        SceneObject& drop = engine::CreateObject("Drop01");
        arrow = &engine::CreateObject("PlayerArrow").AddComponent<Trelvik::PlayerArrowLookAt>();
        // Starts on another object, so the final check can pass only if the collision changed the
        // target.
        arrow->target = drop.transform();
    });
    engine::Collision contact;
    contact.gameObject = player;
    // The contact is handed over directly, with only the struck object filled in, so no physics
    // step is needed.
    driver->OnCollisionEnter(contact);
    EXPECT_FALSE(carrier->gotFlag);
    // The flag changes hands: the carrier loses it and the rammer gains it in the same call.
    EXPECT_TRUE(me->GetComponent<Trelvik::OpponentManager>()->gotFlag);
    EXPECT_EQ(arrow->target.get(), &me->transform());
}

}  // namespace
}  // namespace aitest
