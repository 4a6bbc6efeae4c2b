// A car's box against a track mesh gets, contact for contact, the points Bullet's own contact generation finds
// when it is handed every triangle near the box (Bullet's tree mesh of the same triangles): the mesh's grid leaves
// out only triangles too far from the box to give one.
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "engine/physics/GridTriangleMeshShape.h"

namespace {

// Every contact point Bullet reports for a pair, as exact bits, with the triangle it came from.
using Contact = std::tuple<int, uint32_t, uint32_t, uint32_t, uint32_t>;

uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

struct Contacts final : btCollisionWorld::ContactResultCallback {
    std::set<Contact> points;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int index0,
                             const btCollisionObjectWrapper*, int, int index1) override {
        const btVector3& p = cp.getPositionWorldOnB();
        points.insert({std::max(index0, index1), Bits(cp.getDistance()), Bits(p.x()), Bits(p.y()), Bits(p.z())});
        return 0;
    }
};

// A bumpy 16 m square of ground, 8 x 8 quads.
struct Ground {
    std::vector<btVector3> vertices;
    std::vector<int> indices;
    Ground() {
        std::mt19937 random(11);
        std::uniform_real_distribution<float> bump(-0.15f, 0.15f);
        for (int z = 0; z <= 8; ++z)
            for (int x = 0; x <= 8; ++x) vertices.emplace_back(2.0f * x - 8.0f, bump(random), 2.0f * z - 8.0f);
        for (int z = 0; z < 8; ++z)
            for (int x = 0; x < 8; ++x) {
                const int a = z * 9 + x, b = a + 1, c = a + 9, d = c + 1;
                indices.insert(indices.end(), {a, c, b, b, c, d});
            }
    }
};

}  // namespace

TEST(MeshContactTest, ACarsBoxGetsTheContactsBulletFindsWithEveryNearTriangle) {
    Ground ground;
    btTriangleIndexVertexArray array(static_cast<int>(ground.indices.size() / 3), ground.indices.data(),
                                     3 * sizeof(int), static_cast<int>(ground.vertices.size()), &ground.vertices[0][0],
                                     sizeof(btVector3));
    engine::GridTriangleMeshShape grid(&array, ground.vertices, ground.indices);
    btBvhTriangleMeshShape tree(&array, true);
    grid.setMargin(0.04f);
    tree.setMargin(0.04f);

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    auto contacts = [&](btCollisionShape& mesh, btCollisionShape& body, const btTransform& pose) {
        btCollisionObject meshObject, bodyObject;
        meshObject.setCollisionShape(&mesh);
        bodyObject.setCollisionShape(&body);
        bodyObject.setWorldTransform(pose);
        Contacts found;
        world.contactPairTest(&bodyObject, &meshObject, found);
        return found.points;
    };

    std::mt19937 random(5);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    int touching = 0, clear = 0;
    for (int i = 0; i < 1500; ++i) {
        // A car's body box, or its cabin's, tilted as a car on its springs (or rolling), low over the ground.
        btBoxShape box(btVector3(uniform(0.5f, 1.0f), uniform(0.2f, 0.5f), uniform(0.8f, 2.3f)));
        btCompoundShape body;
        const btTransform part(btQuaternion(btVector3(1, 0, 0), uniform(-0.1f, 0.1f)), btVector3(0, 0.3f, 0));
        body.addChildShape(part, &box);
        const btQuaternion turn = btQuaternion(btVector3(0, 1, 0), uniform(-3.2f, 3.2f)) *
                                  btQuaternion(btVector3(1, 0, 0), uniform(-0.3f, 0.3f)) *
                                  btQuaternion(btVector3(0, 0, 1), uniform(-0.3f, 0.3f));
        const btTransform pose(turn, btVector3(uniform(-4, 4), uniform(-0.3f, 0.8f), uniform(-4, 4)));
        const auto ours = contacts(grid, body, pose);
        const auto bullets = contacts(tree, body, pose);
        EXPECT_EQ(ours, bullets) << "case " << i;
        (bullets.empty() ? clear : touching)++;
    }
    // Both kinds of pose came up often: boxes touching the ground and boxes just clear of it.
    EXPECT_GT(touching, 300);
    EXPECT_GT(clear, 300);
}
