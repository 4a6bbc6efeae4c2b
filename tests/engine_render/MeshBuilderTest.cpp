// Procedural meshes: every triangle faces the way its normals say (clockwise from the front), closed shapes face
// outwards, sizes and road-strip widths come out as asked.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"

using namespace engine;

namespace {
struct ShapeCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    bool closed;
    Vector3 size;
    float tolerance;  // round shapes are polygons, a little smaller than their radius
};

Vector3 FaceNormal(const Mesh& m, size_t t) {
    const auto& tri = m.triangles(0);
    const Vector3& a = m.vertices()[tri[t]];
    const Vector3& b = m.vertices()[tri[t + 1]];
    const Vector3& c = m.vertices()[tri[t + 2]];
    return glm::cross(b - a, c - a);
}
}  // namespace

TEST(MeshBuilderTest, EveryShapeIsWoundToMatchItsNormalsAndClosedShapesFaceOutwards) {
    const ShapeCase cases[] = {
        {"box",
         [] {
             return MeshBuilder::Box({2, 1, 4});
         },
         true,
         {2, 1, 4},
         1e-4f},
        {"wedge",
         [] {
             MeshBuilder b;
             b.AddWedge({0, 0, 0}, {2, 1, 3}, 0.4f);
             return b.Build();
         },
         true,
         {2, 1, 3},
         1e-4f},
        {"cylinder", [] { return MeshBuilder::Cylinder(0.5f, 2.0f, 12); }, true, {1, 2, 1}, 1e-4f},
        {"cone", [] { return MeshBuilder::Cone(1.0f, 3.0f, 9); }, true, {2, 3, 2}, 0.07f},
        {"sphere", [] { return MeshBuilder::Sphere(1.0f, 14, 9); }, true, {2, 2, 2}, 0.09f},
        {"plane", [] { return MeshBuilder::Plane(10, 6, 5, 3); }, false, {10, 0, 6}, 1e-4f},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = c.make();
        ASSERT_GT(mesh->indexCount(), 0);
        const Vector3 centre = mesh->bounds().center;
        const auto& tri = mesh->triangles(0);
        int against = 0, inward = 0;
        for (size_t t = 0; t < tri.size(); t += 3) {
            const Vector3 n = FaceNormal(*mesh, t);
            if (glm::length(n) < 1e-9f) continue;  // sphere poles
            for (int k = 0; k < 3; ++k) against += glm::dot(n, mesh->normals()[tri[t + k]]) <= 0;
            const Vector3 mid =
                (mesh->vertices()[tri[t]] + mesh->vertices()[tri[t + 1]] + mesh->vertices()[tri[t + 2]]) / 3.0f;
            if (c.closed) inward += glm::dot(n, mid - centre) <= 0;
        }
        EXPECT_EQ(against, 0);
        EXPECT_EQ(inward, 0);
        const Vector3 size = mesh->bounds().size();
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(size[k], c.size[k], c.tolerance);
    }
}

TEST(MeshBuilderTest, MirroringTransformKeepsFrontsFacingOut) {
    MeshBuilder b;
    b.SetTransform(glm::scale(Matrix4(1.0f), Vector3(-1, 1, 1)));  // a left wheel mirrored from the right one
    b.AddBox({3, 0, 0}, {1, 1, 1});
    auto mesh = b.Build();
    const auto& tri = mesh->triangles(0);
    for (size_t t = 0; t < tri.size(); t += 3) {
        const Vector3 mid =
            (mesh->vertices()[tri[t]] + mesh->vertices()[tri[t + 1]] + mesh->vertices()[tri[t + 2]]) / 3.0f;
        EXPECT_GT(glm::dot(FaceNormal(*mesh, t), mid - Vector3(-3, 0, 0)), 0);
        EXPECT_GT(glm::dot(FaceNormal(*mesh, t), mesh->normals()[tri[t]]), 0);
    }
}

TEST(MeshBuilderTest, RoadStripFollowsTheCentreLineWithItsWidths) {
    // An open strip running forward with widths 4, 6, 8 (the last repeats for the fourth point).
    const Vector3 line[] = {{0, 0, 0}, {0, 0, 10}, {0, 1, 20}, {0, 1, 30}};
    const float widths[] = {4, 6, 8};
    auto strip = MeshBuilder::RoadStrip(line, widths, false, 10.0f);
    ASSERT_EQ(strip->vertexCount(), 8);
    const float expected[] = {4, 6, 8, 8};
    float along = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) along += glm::length(line[i] - line[i - 1]);
        const Vector3 left = strip->vertices()[2 * i], right = strip->vertices()[2 * i + 1];
        EXPECT_NEAR(glm::length(right - left), expected[i], 1e-4f);
        EXPECT_LT(left.x, right.x);  // right of a forward-running road is +x
        EXPECT_NEAR(left.y, line[i].y, 1e-5f);
        EXPECT_NEAR(strip->uv()[2 * i].y, along / 10.0f, 1e-4f);  // v: distance along the strip / uvLength
    }
    for (size_t t = 0; t < strip->triangles(0).size(); t += 3) EXPECT_GT(FaceNormal(*strip, t).y, 0);

    // Closed: the first row is repeated at the end so the texture closes its seam; too short a line adds nothing.
    const Vector3 square[] = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}};
    EXPECT_EQ(MeshBuilder::RoadStrip(square, widths, true)->vertexCount(), 10);
    EXPECT_EQ(MeshBuilder::RoadStrip(std::span(square, 1), widths, true)->vertexCount(), 0);
}

TEST(MeshTest, RefusesIndicesPastTheVerticesAndCountsChanges) {
    LogCapture log;
    Mesh mesh("Skid");
    const Vector3 v[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    mesh.SetVertices(v);
    const uint32_t good[] = {0, 1, 2}, bad[] = {0, 1, 3};
    const uint32_t before = mesh.version();
    EXPECT_FALSE(mesh.SetTriangles(bad, 0));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Mesh \"Skid\": index 3 is past the 3 vertices; triangles not set"));
    EXPECT_EQ(mesh.version(), before);
    EXPECT_TRUE(mesh.SetTriangles(good, 2));
    EXPECT_EQ(mesh.subMeshCount(), 3);
    EXPECT_GT(mesh.version(), before);
    EXPECT_EQ(mesh.indexCount(), 3);

    // Fixed bounds survive later changes (the skid marks set a huge box once).
    mesh.SetBounds(Bounds(Vector3(0.0f), Vector3(10000.0f)));
    mesh.Clear();
    mesh.SetVertices(v);
    EXPECT_FLOAT_EQ(mesh.bounds().size().x, 10000.0f);
}
