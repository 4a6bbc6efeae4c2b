// The skid-mark ring: one mesh of fixed arrays, strips chained through their sections, recycled oldest first.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Vec.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicle/Skidmark.h"

using namespace engine;
using Trelvik::Skidmark;

namespace {

const Vector3 kUp(0, 1, 0);

class SkidmarkTest : public ::testing::Test {
protected:
    SkidmarkTest() : marks(CreateObject("Skidmarks").AddComponent<Skidmark>()) { engine.Step(); }

    // The quad a slot draws: its four corners.
    std::array<Vector3, 4> Quad(int slot) const {
        return {marks.vertices[4 * slot], marks.vertices[4 * slot + 1], marks.vertices[4 * slot + 2],
                marks.vertices[4 * slot + 3]};
    }
    // Twice the area of the quad's two triangles as the indices draw them.
    float DrawnArea(int slot) const {
        float area = 0;
        for (int t = 0; t < 2; ++t) {
            const Vector3& a = marks.vertices[marks.triangles[6 * slot + 3 * t]];
            const Vector3& b = marks.vertices[marks.triangles[6 * slot + 3 * t + 1]];
            const Vector3& c = marks.vertices[marks.triangles[6 * slot + 3 * t + 2]];
            area += Vec::Magnitude(Vec::Cross(b - a, c - a));
        }
        return area;
    }

    Engine engine;
    Skidmark& marks;
};

TEST_F(SkidmarkTest, FirstFrameMakesOneDynamicMeshWithFixedArrays) {
    auto* filter = marks.gameObject().GetComponent<MeshFilter>();
    auto* renderer = marks.gameObject().GetComponent<MeshRenderer>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(marks.marksMesh, nullptr);
    EXPECT_EQ(filter->mesh, marks.marksMesh);
    EXPECT_TRUE(marks.marksMesh->isDynamic());
    EXPECT_FALSE(renderer->castShadows);
    EXPECT_FALSE(renderer->receiveShadows);
    EXPECT_EQ(marks.skidmarks.size(), 1024u);
    EXPECT_EQ(marks.vertices.size(), 4096u);
    EXPECT_EQ(marks.triangles.size(), 6144u);
    EXPECT_EQ(marks.markIndex, 0);
}

TEST_F(SkidmarkTest, AStandingWheelAddsOneSectionUntilItHasMovedAMetre) {
    const int first = marks.AddSkidMark({0, 0, 0}, kUp, 0.5f, -1);
    EXPECT_EQ(first, 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(marks.AddSkidMark({0, 0, 0}, kUp, 0.5f, first), first);
    EXPECT_EQ(marks.AddSkidMark({0, 0, 0.99f}, kUp, 0.5f, first), first);
    EXPECT_EQ(marks.markIndex, 1);
    // The test is against the section's lifted centre: 1 m along the ground is far enough.
    EXPECT_EQ(marks.AddSkidMark({0, 0, 1.0f}, kUp, 0.5f, first), 1);
    EXPECT_EQ(marks.markIndex, 2);
    EXPECT_EQ(marks.skidmarks[0].Pos, Vector3(0, Skidmark::GROUND_OFFSET, 0));
    EXPECT_EQ(marks.skidmarks[1].LastIndex, 0);
}

TEST_F(SkidmarkTest, AStripShowsFromItsThirdSection) {
    int s = marks.AddSkidMark({0, 0, 0}, kUp, 0.5f, -1);
    s = marks.AddSkidMark({0, 0, 2}, kUp, 0.5f, s);
    ASSERT_EQ(s, 1);
    // Two sections: the first takes the second's edges, so the quad between them has no length.
    EXPECT_EQ(DrawnArea(1), 0.0f);
    auto q = Quad(1);
    EXPECT_EQ(q[0], q[2]);
    EXPECT_EQ(q[1], q[3]);

    s = marks.AddSkidMark({0, 0, 4}, kUp, 0.5f, s);
    ASSERT_EQ(s, 2);
    q = Quad(2);
    // 0.35 m wide, 2 m long, left edge on the left of the direction of travel (+z), 2 cm above the road.
    EXPECT_NEAR(Vec::Distance(q[0], q[1]), Skidmark::MARK_WIDTH, 1e-6f);
    EXPECT_NEAR(Vec::Distance(q[0], q[2]), 2.0f, 1e-6f);
    EXPECT_LT(q[0].x, q[1].x - 0.3f);
    EXPECT_FLOAT_EQ(q[0].y, Skidmark::GROUND_OFFSET);
    EXPECT_NEAR(DrawnArea(2), 2.0f * 0.35f * 2.0f, 1e-5f);
    // Triangles 4s, 4s+2, 4s+1 and 4s+2, 4s+3, 4s+1; black with the sections' opacity; uvs across and along.
    const std::vector<uint32_t> expected{8, 10, 9, 10, 11, 9};
    EXPECT_EQ(std::vector<uint32_t>(marks.triangles.begin() + 12, marks.triangles.begin() + 18), expected);
    EXPECT_EQ(marks.colors[8], Color(0, 0, 0, 127 / 255.0f));
    EXPECT_EQ(marks.uvs[11], Vector2(1, 1));
    EXPECT_EQ(marks.normals[8], kUp);
}

TEST_F(SkidmarkTest, IntensityIsClampedAndANegativeOneAddsNothing) {
    struct Case {
        float intensity;
        int stored;
    } cases[] = {{2.0f, 255}, {1.0f, 255}, {0.5f, 127}, {0.0f, 0}};
    for (const Case& c : cases) {
        const int slot = marks.AddSkidMark({0, 0, 10.0f * marks.markIndex}, kUp, c.intensity, -1);
        EXPECT_EQ(marks.skidmarks[slot].Intensity, c.stored) << c.intensity;
    }
    const int before = marks.markIndex;
    EXPECT_EQ(marks.AddSkidMark({0, 0, -50}, kUp, -0.01f, 2), -1);
    EXPECT_EQ(marks.markIndex, before);
}

TEST_F(SkidmarkTest, The1025thSectionOverwritesSlotZeroAndAStripJoinsWhateverHoldsItsSlot) {
    // One strip along x, one section per metre.
    int s = -1;
    for (int i = 0; i < Skidmark::MAX_MARKS; ++i) s = marks.AddSkidMark({float(i), 0, 0}, kUp, 0.5f, s);
    EXPECT_EQ(s, 1023);
    EXPECT_EQ(marks.markIndex, 0);
    EXPECT_GT(DrawnArea(5), 0.0f);

    // Another wheel's strip takes slots 0 and 1 ...
    const int b0 = marks.AddSkidMark({0, 0, 50}, kUp, 1.0f, -1);
    const int b1 = marks.AddSkidMark({0, 0, 52}, kUp, 1.0f, b0);
    EXPECT_EQ(b0, 0);
    EXPECT_EQ(b1, 1);
    // ... so the first wheel, still extending from slot 1, joins that strip where it now lies.
    const int joined = marks.AddSkidMark({1, 0, 3}, kUp, 1.0f, 1);
    EXPECT_EQ(joined, 2);
    EXPECT_EQ(marks.skidmarks[2].LastIndex, 1);
    EXPECT_EQ(Quad(2)[0], marks.skidmarks[1].Posl);
    EXPECT_NEAR(Quad(2)[0].z, 52.0f, 0.2f);
}

TEST_F(SkidmarkTest, ARecycledSlotStartingAStripStopsDrawingItsOldQuad) {
    int s = -1;
    for (int i = 0; i < Skidmark::MAX_MARKS; ++i) s = marks.AddSkidMark({float(i), 0, 0}, kUp, 0.5f, s);
    // Slot 0 was the first section (nothing drawn); slot 1 drew the strip's first zero-length quad; slot 2 a real one.
    marks.markIndex = 2;
    ASSERT_GT(DrawnArea(2), 0.0f);
    marks.AddSkidMark({0, 0, 200}, kUp, 0.5f, -1);
    EXPECT_EQ(DrawnArea(2), 0.0f);
}

TEST_F(SkidmarkTest, TheMeshIsUploadedAfterTheFrameOnlyWhenSomethingChanged) {
    Mesh& mesh = *marks.marksMesh;
    engine.Step();
    const uint32_t idle = mesh.version();
    engine.Step();
    EXPECT_EQ(mesh.version(), idle);
    EXPECT_EQ(mesh.vertexCount(), 0);

    int s = -1;
    for (int i = 0; i < 30; ++i) s = marks.AddSkidMark({0, 0, 1.5f * i}, kUp, 0.5f, s);
    EXPECT_EQ(mesh.vertexCount(), 0);  // nothing until the frame is over
    engine.Step();
    EXPECT_EQ(mesh.vertexCount(), Skidmark::kVertexCount);
    EXPECT_EQ(mesh.indexCount(), Skidmark::kIndexCount);
    // Fixed bounds: marks anywhere on the track are never culled.
    EXPECT_EQ(mesh.bounds().size(), Vector3(10000.0f));
    const uint32_t uploaded = mesh.version();
    engine.Step();
    EXPECT_EQ(mesh.version(), uploaded);
    EXPECT_FALSE(marks.updated);
}

TEST_F(SkidmarkTest, ClearingWipesTheMeshButKeepsTheRingsPlace) {
    int s = -1;
    for (int i = 0; i < 5; ++i) s = marks.AddSkidMark({0, 0, 2.0f * i}, kUp, 0.5f, s);
    engine.Step();
    marks.ClearSkidmarks();
    EXPECT_EQ(marks.marksMesh->vertexCount(), 0);
    EXPECT_EQ(marks.markIndex, 5);
    EXPECT_EQ(marks.vertices[12], Vector3(0.0f));
    EXPECT_EQ(marks.skidmarks[4].LastIndex, 3);
    // The next mark is drawn into a fresh mesh.
    marks.AddSkidMark({0, 0, 20}, kUp, 0.5f, s);
    engine.Step();
    EXPECT_EQ(marks.marksMesh->vertexCount(), Skidmark::kVertexCount);
}

}  // namespace
