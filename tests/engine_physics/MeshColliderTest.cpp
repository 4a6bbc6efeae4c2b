// Mesh colliders: bad data, hulls, and smooth driving over the seams of a road mesh.
#include <gtest/gtest.h>

#include "PhysicsRig.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

using namespace engine;
using namespace rig;

TEST(MeshColliderTest, BadMeshDataMakesNoShapeAndOneError) {
    struct Case {
        const char* what;
        std::vector<Vector3> vertices;
        std::vector<int> indices;
        const char* message;
    };
    const std::vector<Vector3> quad = {{-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}};
    const std::vector<Case> cases = {
        {"index past the vertices",
         quad,
         {0, 2, 1, 1, 2, 4},
         "MeshCollider 'Road': index 4 of triangle 1 is outside the 4 vertices; no shape made"},
        {"negative index",
         quad,
         {0, -1, 1},
         "MeshCollider 'Road': index -1 of triangle 0 is outside the 4 vertices; no shape made"},
        {"not whole triangles",
         quad,
         {0, 2, 1, 1},
         "MeshCollider 'Road': 4 indices are not a whole number of triangles; no shape made"},
        {"no triangles", quad, {}, "MeshCollider 'Road': has no triangles; no shape made"},
        {"non-finite vertex",
         {{0, 0, 0}, {1, std::nanf(""), 0}, {0, 0, 1}},
         {0, 2, 1},
         "MeshCollider 'Road': vertex 1 is not a finite number; no shape made"},
        {"no vertices", {}, {}, "MeshCollider 'Road': has no points; no shape made"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        LogCapture log;
        SceneObject& road = CreateObject("Road");
        road.AddComponent<MeshCollider>().SetTriangles(c.vertices, c.indices);
        w.Steps(3);
        EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0)));
        EXPECT_EQ(log.Count(c.message), 1);
        EXPECT_EQ(log.entries().size(), 1u);
    }
}

TEST(MeshColliderTest, ConvexHullMovesWithItsBodyAndATriangleMeshOnABodyBecomesOne) {
    World w;
    BoxGround();
    const std::vector<Vector3> tetra = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    SceneObject& rock = CreateObject("Rock");
    rock.transform().SetPosition(Vector3(0, 3, 0));
    rock.AddComponent<MeshCollider>().SetConvexPoints(tetra);
    rock.AddComponent<RigidBody>();

    LogCapture log;
    SceneObject& plank = CreateObject("Plank");
    plank.transform().SetPosition(Vector3(5, 3, 0));
    plank.AddComponent<MeshCollider>().SetTriangles(tetra, {0, 1, 2, 0, 2, 3, 0, 3, 1, 1, 3, 2});
    plank.AddComponent<RigidBody>();
    w.Seconds(4);
    EXPECT_EQ(log.Count("MeshCollider 'Plank': a triangle mesh can't move with a body; using its convex hull"), 1);
    for (SceneObject* o : {&rock, &plank}) {
        SCOPED_TRACE(o->name());
        const float y = o->transform().position().y;
        EXPECT_GT(y, -0.5f);  // resting on the ground, not fallen through
        EXPECT_LT(y, 0.5f);
    }
}

TEST(MeshColliderTest, BoxSlidingFastOverRoadSeamsDoesNotBump) {
    // A body skimming a finely cut road at 40 m/s: contacts on the shared triangle edges must not kick it upwards.
    World w;
    GridGround(4, -10, 250, 1.0f);
    SceneObject& sled = CreateObject("Sled");
    sled.transform().SetPosition(Vector3(0.3f, 0.25f, 0));
    auto& box = sled.AddComponent<BoxCollider>();
    box.SetSize(Vector3(1, 0.5f, 2));
    box.SetMaterial(PhysicMaterial::Make("Ice", 0));
    RigidBody& body = sled.AddComponent<RigidBody>();
    body.SetConstraints(RigidbodyConstraints::FreezeRotation);
    w.Steps(20);
    body.SetVelocity(Vector3(0, 0, 40));
    float worstUp = 0;
    w.EveryStep([&] { worstUp = std::max(worstUp, body.velocity().y); });
    w.Seconds(4);
    EXPECT_GT(body.position().z, 150);
    EXPECT_LT(worstUp, 0.2f);
    EXPECT_LT(body.position().y, 0.35f);
}
