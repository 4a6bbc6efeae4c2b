// Ray and sphere casts.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsRig.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;
using namespace rig;

namespace {
// Numbers spread evenly over [lo, hi), the same run for the same seed on every machine.
struct Uniform {
    uint32_t state;
    explicit Uniform(uint32_t seed) : state(seed) {}
    float operator()(float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

struct Scenery {
    SceneObject* wall = nullptr;
    SceneObject* zone = nullptr;
    SceneObject* carPart = nullptr;
    RigidBody* car = nullptr;
};

// Along +z from the origin: a trigger at 5, a wall at 10 (on Ground, child of "Track"); along +x a body of two parts.
Scenery Build() {
    Scenery s;
    SceneObject& zone = CreateObject("Zone");
    zone.transform().SetPosition(Vector3(0, 0, 5));
    auto& trigger = zone.AddComponent<BoxCollider>();
    trigger.SetSize(Vector3(2, 2, 2));
    trigger.SetIsTrigger(true);
    s.zone = &zone;

    SceneObject& track = CreateObject("Track");
    SceneObject& wall = CreateObject("Wall", &track.transform());
    wall.SetLayer(Layer("Ground"));
    wall.transform().SetPosition(Vector3(0, 0, 10));
    wall.AddComponent<BoxCollider>().SetSize(Vector3(4, 4, 1));
    s.wall = &wall;

    SceneObject& racer = CreateObject("Racer");
    racer.transform().SetPosition(Vector3(10, 0, 0));
    for (float z : {-1.0f, 1.0f}) {
        SceneObject& part = CreateObject(z < 0 ? "Rear" : "Front", &racer.transform());
        part.transform().SetLocalPosition(Vector3(0, 0, z));
        part.AddComponent<BoxCollider>().SetSize(Vector3(2, 1, 2));
        if (z > 0) s.carPart = &part;
    }
    s.car = &racer.AddComponent<RigidBody>();
    s.car->SetUseGravity(false);
    return s;
}
}  // namespace

TEST(QueryTest, RaycastHitsTheFirstSolidThroughTriggers) {
    World w;
    Scenery s = Build();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 2), hit));  // direction need not be unit
    EXPECT_EQ(hit.collider.get(), s.wall->GetComponent<Collider>());
    EXPECT_EQ(hit.gameObject.get(), s.wall);
    EXPECT_EQ(hit.root->name(), "Track");
    EXPECT_EQ(hit.layer, Layer("Ground"));
    EXPECT_FALSE(hit.rigidbody);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-5f);

    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1), 9.0f));  // too short
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1), hit, 100, ~(1u << Layer("Ground"))));
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 5), Vector3(0, 0, -1), 4.0f));  // starts in the trigger only
}

TEST(QueryTest, RaycastReportsThePartOfACompoundBody) {
    World w;
    Scenery s = Build();
    w.Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(10, 5, 1), Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.gameObject.get(), s.carPart);
    EXPECT_EQ(hit.rigidbody.get(), s.car);
    EXPECT_EQ(hit.root->name(), "Racer");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // Only the part's layer counts for the mask.
    s.carPart->SetLayer(Layer("Water"));
    EXPECT_FALSE(Physics::Raycast(Vector3(10, 5, 1.5f), Vector3(0, -1, 0), hit, 100, 1u << Layer("Default")));
    EXPECT_TRUE(Physics::Raycast(Vector3(10, 5, -1.5f), Vector3(0, -1, 0), hit, 100, 1u << Layer("Default")));
    EXPECT_EQ(hit.gameObject->name(), "Rear");
}

// Rays that graze a body's box parts: a ray a few centimetres beside a part misses it, one just inside meets it at
// the box face, from every side. (The iterative cast used to report grazing rays as hits metres beyond the body.)
TEST(QueryTest, RaysGrazingABodysBoxPartsHitExactlyTheBox) {
    World w;
    Scenery s = Build();  // parts 2 x 1 x 2 at z = -1 and z = 1 of a body at x = 10: x 9..11, y -0.5..0.5, z -2..2
    w.Steps(1);
    struct Case {
        Vector3 from, direction;
        bool hits;
        float distance;
    };
    const Case cases[] = {
        {{0, 0, 2.07f}, {1, 0, 0}, false, 0},        // 7 cm beside the front part, along the car
        {{0, 0, 1.97f}, {1, 0, 0}, true, 9.0f},      // 3 cm inside it
        {{0, 0.55f, 0}, {1, 0, 0}, false, 0},        // 5 cm above the roof
        {{0, 0.45f, 0}, {1, 0, 0}, true, 9.0f},      // 5 cm under it
        {{10, 0, -20}, {0, 0, 1}, true, 18.0f},      // from behind, into the rear face
        {{11.06f, 0, -20}, {0, 0, 1}, false, 0},     // 6 cm beside its flank
        {{10, 10, 1}, {0, -1, 0}, true, 9.5f},       // down onto the front part
        {{0, 0, -1.2f}, {1, 0, 0.01f}, true, 9.0f},  // a slant that meets the rear part's side
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool got = Physics::Raycast(c.from, c.direction, hit, 40.0f);
        EXPECT_EQ(got, c.hits) << c.from.x << " " << c.from.y << " " << c.from.z;
        if (got && c.hits) {
            EXPECT_EQ(hit.rigidbody.get(), s.car);
            EXPECT_NEAR(hit.distance, c.distance, 0.02f);
        }
    }
}

// The same over many grazing rays at a turned body: every hit lies on a part's surface and every miss passes
// outside the parts, checked against a plain slab test of the two boxes.
TEST(QueryTest, RaysAtATurnedBodyAgreeWithItsBoxes) {
    World w;
    Scenery s = Build();
    s.car->gameObject().transform().SetRotation(Quat::Euler(7.0f, 33.0f, -4.0f));
    w.Steps(1);
    const Transform& body = s.car->gameObject().transform();
    // Distance along the ray to the two boxes, or -1.
    const auto exact = [&](const Vector3& from, const Vector3& dir, float reach) {
        float best = -1;
        for (float z : {-1.0f, 1.0f}) {
            const Vector3 a = body.InverseTransformPoint(from) - Vector3(0, 0, z);
            const Vector3 d = body.InverseTransformDirection(dir) * reach;
            const Vector3 h(1.0f, 0.5f, 1.0f);
            float enter = 0, leave = 1;
            bool miss = false;
            for (int i = 0; i < 3 && !miss; ++i) {
                if (std::fabs(d[i]) < 1e-9f) {
                    miss = a[i] < -h[i] || a[i] > h[i];
                    continue;
                }
                float t0 = (-h[i] - a[i]) / d[i], t1 = (h[i] - a[i]) / d[i];
                if (t0 > t1) std::swap(t0, t1);
                enter = std::max(enter, t0);
                leave = std::min(leave, t1);
                miss = enter > leave;
            }
            if (!miss && enter > 0 && (best < 0 || enter * reach < best)) best = enter * reach;
        }
        return best;
    };
    engine::Random::InitState(99);
    int hits = 0, misses = 0;
    for (int i = 0; i < 3000; ++i) {
        // From a ring 20 m out, at a point near the body's surface, 20 m reach and a little more.
        const float a = engine::Random::Range(0.0f, 6.2832f);
        const Vector3 from =
            body.position() + Vector3(std::cos(a) * 20.0f, engine::Random::Range(-2.0f, 2.0f), std::sin(a) * 20.0f);
        const Vector3 aim =
            body.TransformPoint(Vector3(engine::Random::Range(-1.2f, 1.2f), engine::Random::Range(-0.7f, 0.7f),
                                        engine::Random::Range(-2.2f, 2.2f)));
        const Vector3 dir = Vec::Normalized(aim - from);
        const float expected = exact(from, dir, 30.0f);
        RaycastHit hit;
        const bool got = Physics::Raycast(from, dir, hit, 30.0f);
        // Within a centimetre of a face either way is a draw.
        const bool nearFace = expected >= 0 ? false : exact(from, dir + Vec::Up() * 0.0005f, 30.0f) >= 0;
        if (nearFace || (got && hit.rigidbody.get() != s.car)) continue;  // the wall in the scenery is in the way
        ASSERT_EQ(got, expected >= 0) << "ray " << i;
        if (got) {
            ASSERT_NEAR(hit.distance, expected, 0.01f) << "ray " << i;
            ++hits;
        } else {
            ++misses;
        }
    }
    EXPECT_GT(hits, 500);
    EXPECT_GT(misses, 300);
}

TEST(QueryTest, SphereCastAndDegenerateQueries) {
    World w;
    Scenery s = Build();
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vector3(0.0f), 0.5f, Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.gameObject.get(), s.wall);  // not the trigger
    EXPECT_NEAR(hit.distance, 9.0f, 0.02f);
    EXPECT_NEAR(hit.point.z, 9.5f, 0.02f);

    const float nan = std::nanf("");
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), Vector3(0.0f), hit));
    EXPECT_FALSE(Physics::Raycast(Vector3(nan, 0, 0), Vector3(0, 0, 1), hit));
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1), hit, nan));
    EXPECT_FALSE(Physics::SphereCast(Vector3(0.0f), -1, Vector3(0, 0, 1), hit));
}

TEST(QueryTest, SphereCastMeetsATriangleMeshWhereverItLies) {
    struct Case {
        const char* what;
        Vector3 origin, direction;
        float distance;  // -1: no hit
    };
    // The road mesh lifted 2 m: a 0.5 m ball meets it with its centre 2.5 m up.
    for (const Case& c : {Case{"straight down", {0.3f, 10, 0.7f}, {0, -1, 0}, 7.5f},
                          Case{"slanting down", {0.3f, 10, 0.7f}, {0, -1, 1}, 7.5f * std::sqrt(2.0f)},
                          Case{"down beside the mesh", {40, 10, 0}, {0, -1, 0}, -1},
                          Case{"level above it", {0, 3, -8}, {0, 0, 1}, -1}}) {
        SCOPED_TRACE(c.what);
        World w;
        SceneObject& road = GridGround(10, -10, 20);
        road.transform().SetPosition(Vector3(0, 2, 0));
        RaycastHit hit;
        const bool met = Physics::SphereCast(c.origin, 0.5f, c.direction, hit, 100);
        ASSERT_EQ(met, c.distance >= 0);
        if (!met) continue;
        EXPECT_EQ(hit.gameObject.get(), &road);
        EXPECT_NEAR(hit.distance, c.distance, 0.02f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    }
}

TEST(QueryTest, ColliderMadeThisFrameIsHitAtOnce) {
    World w;
    SceneObject& post = CreateObject("Post");
    post.transform().SetPosition(Vector3(0, 0, 3));
    post.AddComponent<SphereCollider>();
    EXPECT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1)));
    post.SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1)));
}

// The cheap check before a cast that only cares about bodies: whenever Raycast hits a body (other than the one
// left out), the check said yes. Tumbling cars in a field of rays from everywhere, the rays also starting inside
// bodies; the check must also say no to plenty of rays, or it saves nothing.
TEST(QueryTest, RayMeetsBodyBoundsWheneverRaycastHitsABody) {
    World w;
    Scenery s = Build();
    std::vector<Car> cars;
    for (int i = 0; i < 6; ++i) {
        cars.push_back(MakeCar(Vector3(-12.0f + 5 * i, 1.0f + i, 4.0f * (i % 3)), 37.0f * i, "Car"));
        cars.back().body->SetUseGravity(false);
        cars.back().body->SetAngularVelocity(Vector3(0.3f * i, 1.0f, -0.2f * i));
    }
    // The world stepped: the cars stand turned where the step left them.
    w.physics.FixedStep(0.02f);
    w.physics.FixedStep(0.02f);

    const Vector3 clearOfAll(0, 50, 0);
    EXPECT_FALSE(Physics::RayMeetsBodyBounds(clearOfAll, Vector3(1, 0, 0), 100));
    EXPECT_TRUE(Physics::RayMeetsBodyBounds(Vector3(10, 0, -20), Vector3(0, 0, 1), 100));        // the racer
    EXPECT_FALSE(Physics::RayMeetsBodyBounds(Vector3(10, 0, -20), Vector3(0, 0, 1), 15));        // short of it
    EXPECT_FALSE(Physics::RayMeetsBodyBounds(Vector3(10, 0, 0), Vector3(0, 0, 1), 100, s.car));  // only itself
    EXPECT_FALSE(Physics::RayMeetsBodyBounds(Vector3(0, 0, -5), Vector3(0, 0, 1), 100));         // a wall is no body
    EXPECT_FALSE(Physics::RayMeetsBodyBounds(Vector3(10, 0, -20), Vector3(0.0f), 100));

    Uniform next(12345);
    int hits = 0, cleared = 0;
    for (int i = 0; i < 4000; ++i) {
        const Vector3 origin(next(-20, 20), next(-3, 10), next(-10, 15));
        const Vector3 direction(next(-1, 1), next(-1, 1), next(-1, 1));
        const float reach = next(0.5f, 30.0f);
        const RigidBody* except = i % 4 == 0 ? cars[static_cast<size_t>(i / 4) % cars.size()].body : nullptr;
        const bool meets = Physics::RayMeetsBodyBounds(origin, direction, reach, except);
        RaycastHit hit;
        if (Physics::Raycast(origin, direction, hit, reach) && hit.rigidbody.get() && hit.rigidbody.get() != except) {
            ++hits;
            EXPECT_TRUE(meets) << "ray " << i;
        }
        if (!meets) ++cleared;
    }
    EXPECT_GT(hits, 100);
    EXPECT_GT(cleared, 1000);
}

namespace {
// Bumpy ground: a triangle grid with hills, 2 m cells over 60 × 60 m, its vertices kept for the check below.
struct Bumps {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
};
Bumps BumpyGround() {
    Bumps b;
    const int n = 30;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const float x = -30.0f + 2.0f * i, z = -30.0f + 2.0f * j;
            b.vertices.push_back(Vector3(x, 1.5f * std::sin(0.3f * x) * std::cos(0.2f * z), z));
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int a = j * (n + 1) + i, c = a + n + 1;
            b.indices.insert(b.indices.end(), {a, c, a + 1, a + 1, c, c + 1});
        }
    return b;
}

// The nearest of the triangles hit by origin + t·dir, t in [0, reach], worked out in double precision; -1 if none.
double NearestTriangle(const std::vector<Vector3>& world, const std::vector<int>& indices, const Vector3& origin,
                       const Vector3& dir, double reach) {
    double best = -1;
    for (size_t i = 0; i < indices.size(); i += 3) {
        const glm::dvec3 a = world[static_cast<size_t>(indices[i])], b = world[static_cast<size_t>(indices[i + 1])],
                         c = world[static_cast<size_t>(indices[i + 2])];
        const glm::dvec3 e1 = b - a, e2 = c - a, d = glm::dvec3(dir), p = glm::cross(d, e2);
        const double det = glm::dot(e1, p);
        if (std::fabs(det) < 1e-12) continue;
        const glm::dvec3 s = glm::dvec3(origin) - a;
        const double u = glm::dot(s, p) / det;
        const glm::dvec3 q = glm::cross(s, e1);
        const double v = glm::dot(d, q) / det;
        const double t = glm::dot(e2, q) / det;
        if (u < 0 || v < 0 || u + v > 1 || t < 0 || t > reach) continue;
        if (best < 0 || t < best) best = t;
    }
    return best;
}
}  // namespace

// Rays against a large static mesh (turned and moved, with a body standing on it) find the nearest triangle the
// ray passes, from every angle: short rays straight down like a wheel's, long ones skimming over the hills like a
// driver's look ahead, rays from below. And the mesh is found where it is now: after it moves, after it is
// switched off, and never on layers the ray leaves out.
TEST(QueryTest, RaysFindTheNearestTriangleOfALargeMesh) {
    World w;
    Bumps bumps = BumpyGround();
    SceneObject& ground = CreateObject("Hills");
    ground.SetLayer(Layer("Ground"));
    ground.transform().SetPositionAndRotation(Vector3(5, -1, 3), Quat::Euler(0, 30, 0));
    ground.AddComponent<MeshCollider>().SetTriangles(bumps.vertices, bumps.indices);
    Car car = MakeCar(Vector3(0, 4, 0), 15.0f);
    car.body->SetUseGravity(false);
    w.physics.FixedStep(0.02f);

    auto worldVertices = [&] {
        std::vector<Vector3> out;
        for (const Vector3& v : bumps.vertices) out.push_back(ground.transform().TransformPoint(v));
        return out;
    };
    std::vector<Vector3> world = worldVertices();
    Uniform next(777);
    int hits = 0, bodyHits = 0;
    for (int i = 0; i < 3000; ++i) {
        Vector3 origin, dir;
        float reach;
        switch (i % 3) {
            case 0:  // a wheel's ray
                origin = Vector3(next(-40, 40), next(0, 2), next(-40, 40));
                dir = Vector3(next(-0.1f, 0.1f), -1, next(-0.1f, 0.1f));
                reach = next(1.0f, 5.0f);
                break;
            case 1:  // a look ahead, low over the hills
                origin = Vector3(next(-40, 40), next(-0.5f, 2.5f), next(-40, 40));
                dir = Vector3(next(-1, 1), next(-0.05f, 0.05f), next(-1, 1));
                reach = next(5, 80);
                break;
            default:  // anything, from anywhere; every other one at the car
                origin = Vector3(next(-50, 50), next(-10, 10), next(-50, 50));
                dir = i % 2 ? Vector3(next(-1, 1), next(-1, 1), next(-1, 1))
                            : car.position() + Vector3(next(-2, 2), next(-1, 1), next(-2, 2)) - origin;
                reach = next(1, 100);
        }
        dir = glm::normalize(dir);
        RaycastHit hit;
        const bool got = Physics::Raycast(origin, dir, hit, reach);
        const double expected = NearestTriangle(world, bumps.indices, origin, dir, reach);
        if (got && hit.rigidbody.get() == car.body) {
            ++bodyHits;
            EXPECT_TRUE(expected < 0 || hit.distance <= expected + 1e-3)
                << "ray " << i << ": the car is behind the hill";
            continue;
        }
        ASSERT_EQ(got, expected >= 0) << "ray " << i;
        if (!got) continue;
        ++hits;
        EXPECT_EQ(hit.gameObject.get(), &ground) << "ray " << i;
        EXPECT_NEAR(hit.distance, expected, 1e-3) << "ray " << i;
        EXPECT_LT(glm::dot(hit.normal, dir), 0.0f) << "ray " << i << ": the normal faces the ray";
    }
    EXPECT_GT(hits, 600);
    EXPECT_GT(bodyHits, 50);

    const Vector3 down(0, -1, 0);
    const Vector3 above = ground.transform().TransformPoint(Vector3(10, 5, 10));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(above, down, hit, 20));
    const float before = hit.distance;
    ground.transform().SetPosition(ground.transform().position() + Vector3(0, -2, 0));
    w.physics.FixedStep(0.02f);
    ASSERT_TRUE(Physics::Raycast(above, down, hit, 20));
    EXPECT_NEAR(hit.distance, before + 2, 1e-3);
    EXPECT_FALSE(Physics::Raycast(above, down, hit, 20, ~(1u << Layer("Ground"))));
    ground.SetActive(false);
    EXPECT_FALSE(Physics::Raycast(above, down, hit, 20));
    ground.SetActive(true);
    EXPECT_TRUE(Physics::Raycast(above, down, hit, 20));
}
