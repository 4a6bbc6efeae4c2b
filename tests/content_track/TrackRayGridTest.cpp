// A track's road, ground and barriers cast through their column grids give, ray for ray, the hit Bullet's own ray
// test gives against the same triangles: the same fraction to the bit, on a triangle Bullet's test hits there, with
// its normal. Rays as the race casts them (wheels' short drops, drivers' long looks ahead), rays that start on a
// column's border or run along one, and rays through an edge two triangles share. A ball swept over the meshes
// (a fast car's guard against passing through) stops where it stops when handed every triangle near its path,
// and meets nothing when none is in reach.
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "content/TrackBuilder.h"
#include "content/TrackDesign.h"
#include "content/TrackPlanner.h"
#include "engine/core/Engine.h"
#include "engine/physics/GridTriangleMeshShape.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/StaticRayGrid.h"

using namespace content;

namespace {

// Bullet's nearest hit along from..to over the mesh's own tree.
struct BulletNearest final : btTriangleRaycastCallback {
    BulletNearest(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to) {}
    btScalar reportHit(const btVector3& n, btScalar f, int, int t) override {
        normal = n;
        triangle = t;
        return f;
    }
    btVector3 normal{0, 0, 0};
    int triangle = -1;
};

uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

struct Mesh {
    std::string name;
    std::vector<btVector3> vertices;
    std::vector<int> indices;
};

class TrackRayGrid : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const TrackPlan plan = TrackPlanner::Plan(TrackDesign::Load("highmoor_ridge"));
        engine::Engine engine;
        TrackLayout layout = TrackBuilder::Build(plan, engine.scene(), nullptr, true);
        for (const auto& [name, object] : {std::pair{"road", layout.road}, std::pair{"ground", layout.ground},
                                           std::pair{"barriers", layout.barriers}}) {
            auto* collider = object->GetComponent<engine::MeshCollider>();
            ASSERT_NE(collider, nullptr) << name;
            Mesh m{name, {}, collider->indices()};
            for (const auto& v : collider->vertices()) m.vertices.emplace_back(v.x, v.y, v.z);
            meshes_.push_back(std::move(m));
        }
        for (const TrackSample& s : plan.centreLine.samples()) road_.push_back(s.position);
    }
    static void TearDownTestSuite() { meshes_.clear(); }

    // Casts every ray through the grid and through Bullet's tree of the mesh and compares the two.
    static void Compare(const Mesh& m, const engine::StaticRayGrid& grid,
                        const std::vector<std::pair<btVector3, btVector3>>& rays, const std::string& kind) {
        btTriangleIndexVertexArray array(static_cast<int>(m.indices.size() / 3), const_cast<int*>(m.indices.data()),
                                         3 * sizeof(int), static_cast<int>(m.vertices.size()),
                                         const_cast<btScalar*>(m.vertices.front().m_floats), sizeof(btVector3));
        btBvhTriangleMeshShape tree(&array, true);
        int hits = 0;
        for (size_t k = 0; k < rays.size(); ++k) {
            const auto& [from, to] = rays[k];
            BulletNearest bullet(from, to);
            tree.performRaycast(&bullet, from, to);
            engine::StaticRayGrid::Hit hit;
            const bool found = grid.Cast(from, to, hit);
            const std::string where = m.name + " " + kind + " ray " + std::to_string(k);
            ASSERT_EQ(found, bullet.triangle >= 0) << where;
            if (!found) continue;
            ++hits;
            ASSERT_EQ(Bits(hit.fraction), Bits(bullet.m_hitFraction)) << where;
            // Where two triangles give the very same fraction either may be reported; the grid's must be hit there
            // by Bullet's own test, with the normal the grid gives.
            btVector3 corners[3];
            for (int c = 0; c < 3; ++c)
                corners[c] = m.vertices[static_cast<size_t>(m.indices[static_cast<size_t>(3 * hit.triangle + c)])];
            BulletNearest alone(from, to);
            alone.processTriangle(corners, 0, hit.triangle);
            ASSERT_EQ(alone.triangle, hit.triangle) << where;
            ASSERT_EQ(Bits(alone.m_hitFraction), Bits(hit.fraction)) << where;
            const btVector3 normal = hit.normal.normalized();  // Bullet hands its hits on normalised
            for (int a = 0; a < 3; ++a) ASSERT_EQ(Bits(alone.normal[a]), Bits(normal[a])) << where;
        }
        EXPECT_GT(hits, 10) << m.name << " " << kind;
    }

    static std::vector<Mesh> meshes_;
    static std::vector<engine::Vector3> road_;
};
std::vector<Mesh> TrackRayGrid::meshes_;
std::vector<engine::Vector3> TrackRayGrid::road_;

TEST_F(TrackRayGrid, RacesRaysMatchBulletsOwnTest) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1, 1);
    std::uniform_int_distribution<size_t> along(0, road_.size() - 1);
    for (const Mesh& m : meshes_) {
        engine::StaticRayGrid grid;
        grid.Build(m.vertices, m.indices);
        std::vector<std::pair<btVector3, btVector3>> wheels, looks;
        for (int k = 0; k < 3000; ++k) {
            const engine::Vector3 p = road_[along(rng)];
            // A wheel's drop: about a metre, a little off the vertical, anywhere across the road and its verges.
            const btVector3 foot(p.x + 9 * u(rng), p.y + 0.3f * u(rng), p.z + 9 * u(rng));
            const btVector3 tilt(0.25f * u(rng), 1, 0.25f * u(rng));
            wheels.emplace_back(foot + tilt * 0.6f, foot - tilt * 0.6f);
            // A driver's look: ahead along any heading, nearly level, up to 120 m.
            const btVector3 eye(p.x + 5 * u(rng), p.y + 0.5f + 0.4f * u(rng), p.z + 5 * u(rng));
            const btVector3 ahead = btVector3(u(rng), 0.08f * u(rng), u(rng)).normalized() * (60 + 60 * u(rng));
            looks.emplace_back(eye, eye + ahead);
        }
        Compare(m, grid, wheels, "wheel");
        Compare(m, grid, looks, "look");
    }
}

TEST_F(TrackRayGrid, RaysOnColumnBordersMatchBulletsOwnTest) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-1, 1);
    std::uniform_int_distribution<size_t> along(0, road_.size() - 1);
    std::uniform_int_distribution<int> offset(-6, 6);
    for (const Mesh& m : meshes_) {
        engine::StaticRayGrid grid;
        grid.Build(m.vertices, m.indices);
        float minX, minZ, size;
        grid.Columns(minX, minZ, size);
        std::vector<std::pair<btVector3, btVector3>> rays;
        for (int k = 0; k < 1500; ++k) {
            const engine::Vector3 p = road_[along(rng)];
            // A column corner near the road, placed as the grid places its borders.
            const int cx = static_cast<int>((p.x - minX) / size) + offset(rng);
            const int cz = static_cast<int>((p.z - minZ) / size) + offset(rng);
            const float x = minX + static_cast<float>(cx) * size, z = minZ + static_cast<float>(cz) * size;
            const float y = p.y + 0.6f;
            const float across = size * (0.5f + u(rng));
            switch (k % 5) {
                case 0:  // straight down through the corner
                    rays.emplace_back(btVector3(x, y, z), btVector3(x, y - 1.5f, z));
                    break;
                case 1:  // down and along a border line in z
                    rays.emplace_back(btVector3(x, y, z), btVector3(x, y - 1.5f, z + across));
                    break;
                case 2:  // down and along a border line in x
                    rays.emplace_back(btVector3(x, y, z), btVector3(x - across, y - 1.5f, z));
                    break;
                case 3:  // from a border across it, ending on another
                    rays.emplace_back(btVector3(x, y, z + size * 0.5f * u(rng)),
                                      btVector3(x + size, y - 1.5f, z + size * 0.5f * u(rng)));
                    break;
                default:  // corner to corner, diagonally through several columns
                    rays.emplace_back(btVector3(x, y, z), btVector3(x + 3 * size, y - 2.0f, z + 3 * size));
            }
        }
        Compare(m, grid, rays, "border");
    }
}

TEST_F(TrackRayGrid, RaysThroughSharedEdgesMatchBulletsOwnTest) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(0, 1);
    for (const Mesh& m : meshes_) {
        engine::StaticRayGrid grid;
        grid.Build(m.vertices, m.indices);
        // Edges two triangles share, corners matched by position.
        std::map<std::array<float, 6>, int> seen;
        std::vector<std::pair<btVector3, btVector3>> edges;
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
            for (int e = 0; e < 3; ++e) {
                btVector3 a = m.vertices[static_cast<size_t>(m.indices[t + static_cast<size_t>(e)])];
                btVector3 b = m.vertices[static_cast<size_t>(m.indices[t + static_cast<size_t>((e + 1) % 3)])];
                std::array<float, 6> key{a.x(), a.y(), a.z(), b.x(), b.y(), b.z()};
                if (std::lexicographical_compare(key.begin() + 3, key.end(), key.begin(), key.begin() + 3))
                    key = {b.x(), b.y(), b.z(), a.x(), a.y(), a.z()};
                if (++seen[key] == 2) edges.emplace_back(a, b);
            }
        ASSERT_GT(edges.size(), 100u) << m.name;
        std::shuffle(edges.begin(), edges.end(), rng);
        std::vector<std::pair<btVector3, btVector3>> rays;
        for (size_t k = 0; k < std::min<size_t>(edges.size(), 2500); ++k) {
            const auto& [a, b] = edges[k];
            // On the edge (at a corner now and then), from above and from the side, straight and slanting.
            const btVector3 p = k % 7 == 0 ? a : a.lerp(b, u(rng));
            const btVector3 drop = k % 2 == 0 ? btVector3(0, 0.8f, 0) : btVector3(0.3f, 0.7f, -0.2f);
            const btVector3 side = (b - a).cross(btVector3(0, 1, 0)).normalized() * 0.8f;
            if (k % 3 == 2)
                rays.emplace_back(p + side, p - side);
            else
                rays.emplace_back(p + drop, p - drop);
        }
        Compare(m, grid, rays, "edge");
    }
}

// Counts the triangles a shape hands over.
struct Count final : btTriangleCallback {
    void processTriangle(btVector3*, int, int) override { ++triangles; }
    long triangles = 0;
};

TEST_F(TrackRayGrid, BallSweepsStopWhereTheyStopAgainstEveryNearTriangle) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> u(-1, 1);
    std::uniform_int_distribution<size_t> along(0, road_.size() - 1);
    long handed = 0, kept = 0;
    int hits = 0, outOfReach = 0;
    for (const Mesh& m : meshes_) {
        btTriangleIndexVertexArray array(static_cast<int>(m.indices.size() / 3), const_cast<int*>(m.indices.data()),
                                         3 * sizeof(int), static_cast<int>(m.vertices.size()),
                                         const_cast<btScalar*>(m.vertices.front().m_floats), sizeof(btVector3));
        engine::GridTriangleMeshShape shape(&array, m.vertices, m.indices);
        btCollisionObject object;
        object.setCollisionShape(&shape);
        const btTransform pose = btTransform::getIdentity();
        for (int k = 0; k < 1500; ++k) {
            const engine::Vector3 p = road_[along(rng)];
            // Half of them a car's middle running over the road, a step's way; half anywhere near it, a long way
            // in any direction, falling or climbing.
            const bool car = k % 2 == 0;
            const btVector3 from(p.x + 8 * u(rng), p.y + (car ? 0.5f + 0.2f * u(rng) : 1.2f + u(rng)),
                                 p.z + 8 * u(rng));
            const btVector3 heading(u(rng), car ? 0.05f * u(rng) : 0.6f * u(rng) - 0.3f, u(rng));
            const btVector3 to = from + heading.normalized() * (car ? 0.65f + 0.35f * u(rng) : 1.6f + 1.4f * u(rng));
            const float radius = car ? 0.3f + 0.1f * u(rng) : 0.45f + 0.35f * u(rng);
            btSphereShape ball(radius);
            const btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
            btCollisionWorld::ClosestConvexResultCallback every(from, to), near(from, to);
            btCollisionWorld::objectQuerySingle(&ball, a, b, &object, &shape.sweepShape(), pose, every, 0);
            const engine::GridTriangleMeshShape::SweptSphere sphere{from, to, radius};
            const engine::GridTriangleMeshShape::SweepShape nearOnly(shape, &sphere);
            btCollisionWorld::objectQuerySingle(&ball, a, b, &object, &nearOnly, pose, near, 0);
            const std::string where = m.name + " sweep " + std::to_string(k);
            ASSERT_EQ(near.hasHit(), every.hasHit()) << where;
            ASSERT_EQ(Bits(near.m_closestHitFraction), Bits(every.m_closestHitFraction)) << where;
            if (every.hasHit()) {
                ++hits;
                for (int i = 0; i < 3; ++i) {
                    ASSERT_EQ(Bits(near.m_hitNormalWorld[i]), Bits(every.m_hitNormalWorld[i])) << where;
                    ASSERT_EQ(Bits(near.m_hitPointWorld[i]), Bits(every.m_hitPointWorld[i])) << where;
                }
            }
            // How many triangles each hands Bullet for the sweep's box.
            btVector3 lo = from, hi = from;
            lo.setMin(to);
            hi.setMax(to);
            const btVector3 grow(radius, radius, radius);
            Count all, close;
            shape.sweepShape().processAllTriangles(&all, lo - grow, hi + grow);
            nearOnly.processAllTriangles(&close, lo - grow, hi + grow);
            handed += all.triangles;
            kept += close.triangles;
            // A sweep with no triangle in reach within a box around it (as a fast car's guard asks before
            // sweeping at all) meets nothing.
            const btVector3 around(radius + 0.1f, radius + 0.1f, radius + 0.1f);
            if (!shape.InReach(sphere, lo - around, hi + around)) {
                ++outOfReach;
                ASSERT_FALSE(every.hasHit()) << where;
            }
        }
    }
    EXPECT_GT(hits, 100);
    EXPECT_GT(outOfReach, 300);
    // The sweeps do leave triangles out.
    EXPECT_LT(kept, handed * 9 / 10) << kept << " of " << handed;
}

}  // namespace
