/*
 * Turns a track plan into two meshes of the same closed ribbon: a painted one to look at and a
 * plain one to collide with. BuildSurface walks the centre line's samples and lays bands from the
 * centre outwards on both sides, then adds markings as thin quads lifted just above the asphalt.
 * BuildCollision uses the same RoadProfile widths and drop, so the two surfaces agree; a change of
 * cross-section belongs in RoadProfile, not in one of the builders.
 */
#include "content/RoadMesh.h"

#include <cmath>
#include <vector>

#include "content/RoadProfile.h"
#include "content/TrackPalette.h"
#include "content/TrackPlanner.h"
#include "engine/render/MeshBuilder.h"

namespace content {

using engine::Color;
using engine::Vector3;

namespace {

// Lateral offsets follow the sample's right vector, negative to the left; the lift is along world
// up, whatever the slope of the road.
Vector3 At(const TrackSample& s, float lateral, float lift) {
    return s.position + s.right * lateral + Vector3(0, lift, 0);
}

// One band of the cross-section between two samples; its lateral bounds follow each sample's width.
void AddBand(engine::MeshBuilder& b, const TrackSample& s0, const TrackSample& s1, float (*inner)(float),
             float (*outer)(float), float innerLift, float outerLift, float side) {
    // Left of the centre the outer edge has the smaller lateral offset; order the quad left to right.
    float i0 = side * inner(s0.width), o0 = side * outer(s0.width);
    float i1 = side * inner(s1.width), o1 = side * outer(s1.width);
    // Both branches list near left, far left, far right, near right, so the two halves of the road
    // face the same way. For a 10 m road the kerb band runs from 5 to 6 on the right and from -6
    // to -5 on the left, and the lifts swap along with the edges.
    if (side > 0) {
        b.AddQuad(At(s0, i0, innerLift), At(s1, i1, innerLift), At(s1, o1, outerLift), At(s0, o0, outerLift));
    } else {
        b.AddQuad(At(s0, o0, outerLift), At(s1, o1, outerLift), At(s1, i1, innerLift), At(s0, i0, innerLift));
    }
}

float Zero(float) {
    return 0;
}
// The edge line lies inside the road's width: on a 10 m road the asphalt ends at 4.7 and the line
// fills 4.7 to 5.
float AsphaltEdge(float w) {
    return w * 0.5f - RoadProfile::kEdgeLineWidth;
}
float RoadEdge(float w) {
    return w * 0.5f;
}
// Plain functions of the width, so that AddBand can take them as pointers alongside the edges
// above.
float KerbOuter(float w) {
    return RoadProfile::KerbOuter(w);
}
float ShoulderOuter(float w) {
    return RoadProfile::ShoulderOuter(w);
}

// A flat quad lying on the road between two distances and two lateral offsets, lifted clear of the asphalt.
void AddDecal(engine::MeshBuilder& b, const TrackCentreLine& line, float d0, float d1, float u0, float u1) {
    const float lift = RoadProfile::kDecalLift;
    // Only the two ends are sampled and the quad runs straight between them, so a decal must be
    // short enough for the bend and slope it lies on.
    TrackSample a = line.At(d0), c = line.At(d1);
    b.AddQuad(At(a, u0, lift), At(c, u0, lift), At(c, u1, lift), At(a, u1, lift));
}

}  // namespace

std::shared_ptr<engine::Mesh> RoadMesh::BuildSurface(const TrackPlan& plan) {
    const TrackCentreLine& line = plan.centreLine;
    const auto& s = line.samples();
    const int n = static_cast<int>(s.size());
    engine::MeshBuilder b;

    for (int k = 0; k < n; ++k) {
        const TrackSample& s0 = s[k];
        // The last sample joins the first, which closes the lap without a seam.
        const TrackSample& s1 = s[(k + 1) % n];
        for (float side : {-1.0f, 1.0f}) {
            b.SetColor(TrackPalette::Vary(TrackPalette::Asphalt(), 0.06f * TrackPalette::Noise(k, int(side))));
            AddBand(b, s0, s1, Zero, AsphaltEdge, 0, 0, side);
            b.SetColor(TrackPalette::Line());
            AddBand(b, s0, s1, AsphaltEdge, RoadEdge, 0, 0, side);

            // Kerb or verge fills the same band; only the colour differs, so a kerb adds no
            // height. Its stripes change with every sample, which ties their length to the sample
            // spacing.
            const bool kerb = side > 0 ? plan.kerbRight[k] : plan.kerbLeft[k];
            if (kerb)
                b.SetColor(k % 2 == 0 ? TrackPalette::KerbRed() : TrackPalette::KerbWhite());
            else
                b.SetColor(TrackPalette::Vary(TrackPalette::Verge(), 0.05f * TrackPalette::Noise(k, 7 + int(side))));
            AddBand(b, s0, s1, RoadEdge, KerbOuter, 0, 0, side);

            b.SetColor(TrackPalette::Vary(TrackPalette::Grass(), 0.06f * TrackPalette::Noise(k, 11 + int(side))));
            AddBand(b, s0, s1, KerbOuter, ShoulderOuter, 0, -RoadProfile::kShoulderDrop, side);
        }
    }

    // Dashed centre line, kept off the start/finish band.
    b.SetColor(TrackPalette::Line());
    const float half = RoadProfile::kCentreLineWidth * 0.5f;
    // Dashes start every 6 m and must end more than 4 m before the lap closes. On a 100 m line
    // they start at 4, 10 and so on up to 88; one at 94 would end at 97, past the limit of 96.
    for (float d = 4.0f; d + RoadProfile::kDashLength < line.length() - 4.0f;
         d += RoadProfile::kDashLength + RoadProfile::kDashGap)
        AddDecal(b, line, d, d + RoadProfile::kDashLength, -half, half);

    // Chequered band across the road at the finish line: three rows of squares about a metre wide.
    const float w0 = line.At(0).width;
    // Rounding to whole columns makes the squares fill the width exactly: 10.4 m gives 10 columns
    // of 1.04 m. Very narrow roads still get six.
    const int columns = std::max(6, static_cast<int>(std::lround(w0)));
    const float cellW = w0 / columns;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < columns; ++col) {
            b.SetColor((row + col) % 2 == 0 ? TrackPalette::Chequer() : TrackPalette::KerbWhite());
            // The rows cover -1.5 to 1.5 around the line, so the first ones pass distances below
            // zero to the centre line.
            float d0 = -1.5f + row, d1 = d0 + 1.0f;
            float u0 = -w0 * 0.5f + col * cellW;
            AddDecal(b, line, d0, d1, u0, u0 + cellW);
        }
    }

    // Grid boxes: a white bar across the front of each slot and short lines down its sides.
    b.SetColor(TrackPalette::Line());
    for (int slot = 0; slot < TrackPlanner::kGridSlots; ++slot) {
        float d = TrackPlanner::GridSlotDistance(slot);
        float u = TrackPlanner::GridSlotLateral(slot, line.At(d).width);
        // The box is 2.6 m wide and reaches from 2.4 m behind the slot's distance to 2.85 m ahead
        // of it; the side lines stop where the front bar begins, so they do not overlap.
        AddDecal(b, line, d + 2.6f, d + 2.85f, u - 1.3f, u + 1.3f);
        AddDecal(b, line, d - 2.4f, d + 2.6f, u - 1.3f, u - 1.15f);
        AddDecal(b, line, d - 2.4f, d + 2.6f, u + 1.15f, u + 1.3f);
    }

    // Nitro pads: three blue chevrons pointing down the road.
    b.SetColor(TrackPalette::Nitro());
    auto P = [&](float d, float u) { return At(line.At(d), u, RoadProfile::kDecalLift); };
    for (const auto& p : plan.nitroPickups) {
        TrackSample c = line.At(p.distance);
        // The pickup's sideways offset is its distance from the centre line projected on the right
        // vector, leaving height out, so the arrows lie under the pickup even when it is off
        // centre.
        float u = (p.position.x - c.position.x) * c.right.x + (p.position.z - c.position.z) * c.right.z;
        for (int k = 0; k < 3; ++k) {
            // Chevrons start 1.8 and 0.6 m before the pickup and 0.6 m after it; with tips 1.25 m
            // further on, the pad spans -1.8 to 1.85.
            float d = p.distance - 1.8f + k * 1.2f;
            b.AddQuad(P(d, u - 1.3f), P(d + 0.45f, u - 1.3f), P(d + 1.25f, u), P(d + 0.8f, u));
            b.AddQuad(P(d + 0.8f, u), P(d + 1.25f, u), P(d + 0.45f, u + 1.3f), P(d, u + 1.3f));
        }
    }
    return b.Build("Road");
}

std::shared_ptr<engine::Mesh> RoadMesh::BuildCollision(const TrackPlan& plan) {
    const auto& s = plan.centreLine.samples();
    const uint32_t n = static_cast<uint32_t>(s.size());
    std::vector<Vector3> vertices;
    vertices.reserve(n * 4);
    for (const TrackSample& t : s) {
        // Four vertices per sample, left to right: shoulder, kerb, kerb, shoulder. The index loop
        // below relies on this order and count.
        vertices.push_back(At(t, -RoadProfile::ShoulderOuter(t.width), -RoadProfile::kShoulderDrop));
        vertices.push_back(At(t, -RoadProfile::KerbOuter(t.width), 0));
        vertices.push_back(At(t, RoadProfile::KerbOuter(t.width), 0));
        vertices.push_back(At(t, RoadProfile::ShoulderOuter(t.width), -RoadProfile::kShoulderDrop));
    }
    std::vector<uint32_t> indices;
    indices.reserve(n * 18);
    for (uint32_t k = 0; k < n; ++k) {
        // Neighbouring quads reuse these vertices, and the last sample wraps round: with 100
        // samples, k = 99 joins vertices 396 to 399 to 0 to 3. Three bands of six indices make the
        // 18 reserved per sample.
        uint32_t a = k * 4, c = ((k + 1) % n) * 4;
        for (uint32_t band = 0; band < 3; ++band) {
            // Left to right across the road, clockwise seen from above.
            uint32_t l0 = a + band, r0 = a + band + 1, l1 = c + band, r1 = c + band + 1;
            indices.insert(indices.end(), {l0, l1, r1, l0, r1, r0});
        }
    }
    auto mesh = std::make_shared<engine::Mesh>("RoadCollider");
    mesh->SetVertices(vertices);
    mesh->SetTriangles(indices);
    // Needs the vertices and the triangles in place, as the normals are worked out from them.
    mesh->RecalculateNormals();
    return mesh;
}

}  // namespace content
