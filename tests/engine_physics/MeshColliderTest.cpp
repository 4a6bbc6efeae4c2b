// Mesh colliders: bad data, hulls, and smooth driving over the seams of a road mesh.
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <gtest/gtest.h>

#include <bit>

#include "PhysicsRig.h"
#include "engine/core/Log.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/Physics.h"

using namespace engine;
using namespace rig;

// Each bad mesh must be refused whole, with a message that names the object and the first fault.
TEST(MeshColliderTest, BadMeshDataMakesNoShapeAndOneError) {
    struct Case {
        const char* what;
        std::vector<Vector3> vertices;
        std::vector<int> indices;
        const char* message;
    };
    // Spans -5 to 5 in x and z at height 0, so the downward ray at the origin would hit any shape
    // made from it.
    const std::vector<Vector3> quad = {{-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}};
    // Indices are counted within the whole list: the 4 in the first case sits at position 5, and 5
    // / 3 gives triangle 1. With four vertices the valid range is 0 to 3. The last case lacks both
    // vertices and triangles and must report the missing points, so that check comes first.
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
        // Several steps run so that an error repeated on each step would show up in the counts.
        w.Steps(3);
        EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0)));
        EXPECT_EQ(log.Count(c.message), 1);
        // The total is checked as well, so a second message with other wording fails the test.
        EXPECT_EQ(log.entries().size(), 1u);
    }
}

TEST(MeshColliderTest, ConvexHullMovesWithItsBodyAndATriangleMeshOnABodyBecomesOne) {
    World w;
    BoxGround();
    // The origin is a corner of the tetrahedron and its lowest face lies at y = 0, so an object
    // that lands flat ends with its transform near ground height.
    const std::vector<Vector3> tetra = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    SceneObject& rock = CreateObject("Rock");
    rock.transform().SetPosition(Vector3(0, 3, 0));
    rock.AddComponent<MeshCollider>().SetConvexPoints(tetra);
    rock.AddComponent<RigidBody>();

    LogCapture log;
    SceneObject& plank = CreateObject("Plank");
    plank.transform().SetPosition(Vector3(5, 3, 0));
    // The four faces of the same tetrahedron, so its convex hull has the same outline as the
    // rock's. The RigidBody added next is what rules out a triangle mesh.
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
    // Cells of 1 m make the sled cross dozens of seams a second at 40 m/s.
    GridGround(4, -10, 250, 1.0f);
    SceneObject& sled = CreateObject("Sled");
    sled.transform().SetPosition(Vector3(0.3f, 0.25f, 0));
    auto& box = sled.AddComponent<BoxCollider>();
    box.SetSize(Vector3(1, 0.5f, 2));
    // With no friction the sled keeps its speed; at 40 m/s for 4 s it covers 160 m, so the check
    // for more than 150 leaves little room for seams that brake it.
    box.SetMaterial(PhysicMaterial::Make("Ice", 0));
    RigidBody& body = sled.AddComponent<RigidBody>();
    // With rotation frozen, a kick from an edge can't turn into tipping and has to show as upward
    // velocity.
    body.SetConstraints(RigidbodyConstraints::FreezeRotation);
    // The sled settles before it gets its speed and before the recording starts, so landing motion
    // doesn't count as a bump.
    w.Steps(20);
    body.SetVelocity(Vector3(0, 0, 40));
    float worstUp = 0;
    w.EveryStep([&] { worstUp = std::max(worstUp, body.velocity().y); });
    w.Seconds(4);
    EXPECT_GT(body.position().z, 150);
    EXPECT_LT(worstUp, 0.2f);
    EXPECT_LT(body.position().y, 0.35f);
}

// The bounds are compared bit for bit because an ordinary float comparison takes -0 and +0 as
// equal. The smallest y in use is just such a tie, between -0 at vertex 1 and +0 at vertex 2.
TEST(MeshColliderTest, TriangleMeshBoundsAreTheOnesBulletMeasures) {
    // Corners at -0 and +0, a corner no triangle uses (far away: not part of the bounds), a scaled collider.
    const std::vector<Vector3> vertices = {{-0.0f, 2, 5}, {0.0f, -0.0f, -3}, {7, 0.0f, -0.0f},
                                           {1, 4, 2},     {900, 900, 900},   {-2.5f, 1, 0.25f}};
    const std::vector<int> indices = {0, 1, 2, 2, 3, 0, 5, 1, 0};
    World w;
    SceneObject& road = CreateObject("Road");
    MeshCollider& collider = road.AddComponent<MeshCollider>();
    collider.SetTriangles(vertices, indices);
    for (const Vector3 scale : {Vector3(1, 1, 1), Vector3(2, 0.5f, 3)}) {
        // Built directly, without a physics step. The Bullet objects below point into this shape's
        // arrays, so it has to outlive them; being declared first, it is destroyed last.
        const std::unique_ptr<ColliderShape> shape = collider.BuildShape(scale, false);
        ASSERT_TRUE(shape && shape->concave);
        // Bullet's own measure, on the same arrays without the bounds handed over.
        btTriangleIndexVertexArray plain(static_cast<int>(shape->meshIndices.size() / 3), shape->meshIndices.data(),
                                         3 * sizeof(int), static_cast<int>(shape->meshVertices.size()),
                                         shape->meshVertices.front().m_floats, sizeof(btVector3));
        // The last argument skips building the tree, which measuring the bounds doesn't need. No
        // scaling is set here, so a match at the second scale requires meshVertices to hold scaled
        // positions already.
        btBvhTriangleMeshShape measured(&plain, true, false);
        btTransform identity;
        identity.setIdentity();
        btVector3 wantLo, wantHi, lo, hi;
        measured.getAabb(identity, wantLo, wantHi);
        shape->shape->getAabb(identity, lo, hi);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(std::bit_cast<uint32_t>(lo[i]), std::bit_cast<uint32_t>(wantLo[i])) << "axis " << i;
            EXPECT_EQ(std::bit_cast<uint32_t>(hi[i]), std::bit_cast<uint32_t>(wantHi[i])) << "axis " << i;
        }
        // The largest x in use is 7, or 14 at the second scale; counting the unused corner would
        // give at least 900.
        EXPECT_LT(hi.x(), 100.0f);
    }
}
