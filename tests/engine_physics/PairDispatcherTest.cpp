// Trigger pairs are told apart from touching by the world's own box tests, not by Bullet's contact manifolds:
// those tests must say what Bullet's contact generation says for the same shapes.
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <gtest/gtest.h>

#include <random>

#include "engine/physics/PairDispatcher.h"

using namespace engine;

namespace {

// Bullet's verdict: the deepest contact its algorithm for the two shapes finds (a large number when none).
struct Deepest final : btCollisionWorld::ContactResultCallback {
    float distance = 1e9f;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        distance = std::min(distance, cp.getDistance());
        return 0;
    }
};

class BulletReference {
public:
    BulletReference() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &config_) {}
    float Deepest(btCollisionShape& a, const btTransform& ta, btCollisionShape& b, const btTransform& tb) {
        btCollisionObject oa, ob;
        oa.setCollisionShape(&a);
        oa.setWorldTransform(ta);
        ob.setCollisionShape(&b);
        ob.setWorldTransform(tb);
        struct Deepest result;
        world_.contactPairTest(&oa, &ob, result);
        return result.distance;
    }

private:
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_;
};

struct Poses {
    std::mt19937 random{7};
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }
    btVector3 Vector(float lo, float hi) { return btVector3(Uniform(lo, hi), Uniform(lo, hi), Uniform(lo, hi)); }
    btTransform Pose(float reach) {
        btQuaternion q(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
        if (q.length2() < 1e-4f) q = btQuaternion::getIdentity();
        return btTransform(q.normalized(), Vector(-reach, reach));
    }
};

// Cases closer to touching than this are left out: there the two answers may fairly differ.
constexpr float kClose = 0.005f;

}  // namespace

TEST(PairDispatcherTest, BoxesOverlapExactlyWhenBulletFindsThemPenetrating) {
    BulletReference bullet;
    Poses poses;
    int overlapping = 0, apart = 0;
    for (int i = 0; i < 3000; ++i) {
        const btVector3 halfA = poses.Vector(0.05f, 2.0f), halfB = poses.Vector(0.05f, 2.0f);
        const btTransform ta = poses.Pose(2.5f), tb = poses.Pose(2.5f);
        btBoxShape a(halfA), b(halfB);
        a.setMargin(0);
        b.setMargin(0);
        const float deepest = bullet.Deepest(a, ta, b, tb);
        if (std::fabs(deepest) < kClose) continue;
        const bool ours = PairDispatcher::BoxesOverlap(ta, halfA, tb, halfB);
        EXPECT_EQ(ours, deepest < 0) << "case " << i << ": Bullet's deepest contact " << deepest;
        (ours ? overlapping : apart)++;
    }
    // Both answers came up often: the poses test the separating axes, not only the far and the near.
    EXPECT_GT(overlapping, 500);
    EXPECT_GT(apart, 500);
}

TEST(PairDispatcherTest, BoxMeetsATriangleExactlyWhenBulletFindsThemPenetrating) {
    BulletReference bullet;
    Poses poses;
    int meeting = 0, apart = 0;
    for (int i = 0; i < 3000; ++i) {
        const btVector3 half = poses.Vector(0.05f, 1.5f);
        const btTransform box = poses.Pose(0.5f);
        btVector3 corners[3] = {poses.Vector(-2.5f, 2.5f), poses.Vector(-2.5f, 2.5f), poses.Vector(-2.5f, 2.5f)};
        if ((corners[1] - corners[0]).cross(corners[2] - corners[0]).length() < 0.05f) continue;
        btBoxShape a(half);
        a.setMargin(0);
        btTriangleShape triangle(corners[0], corners[1], corners[2]);
        triangle.setMargin(0);
        const float deepest = bullet.Deepest(a, box, triangle, btTransform::getIdentity());
        if (std::fabs(deepest) < kClose) continue;
        const bool ours = PairDispatcher::BoxMeetsTriangle(box, half, corners);
        EXPECT_EQ(ours, deepest < 0) << "case " << i << ": Bullet's deepest contact " << deepest;
        (ours ? meeting : apart)++;
    }
    EXPECT_GT(meeting, 300);
    EXPECT_GT(apart, 300);
}
