/*
 * Turns a track plan into one mesh holding the barriers on both sides of the road, either as a
 * continuous wall or as a row of tyre stacks. Both styles follow the centre line, step sideways
 * along each sample's right vector by the barrier offset, and stand on ground that lies below the
 * road surface. They append to the same mesh builder, whose current colour applies to the shapes
 * added after it, so each colour is set before its geometry.
 */
#include "content/BarrierMesh.h"

#include <cmath>

#include "content/RoadProfile.h"
#include "content/TrackPalette.h"
#include "engine/core/Vec.h"
#include "engine/render/MeshBuilder.h"

namespace content {

using engine::Vec;
using engine::Vector3;

namespace {

// A quad whose front faces `facing`, whatever order its corners come in.
void QuadFacing(engine::MeshBuilder& b, const Vector3& a, const Vector3& c1, const Vector3& c2, const Vector3& d,
                const Vector3& facing) {
    // The first three corners give the normal. Corners (0,0,0), (0,0,1), (1,0,1) give (0,1,0), so
    // facing up keeps the order and facing down walks the corners the other way round.
    if (Vec::Dot(Vec::Cross(c1 - a, c2 - a), facing) >= 0)
        b.AddQuad(a, c1, c2, d);
    else
        b.AddQuad(a, d, c2, c1);
}

void Walls(engine::MeshBuilder& b, const TrackPlan& plan, float height) {
    const auto& s = plan.centreLine.samples();
    const int n = static_cast<int>(s.size());
    const float base = -RoadProfile::kGroundBelowRoad;
    const float band = 0.3f;
    for (float side : {-1.0f, 1.0f}) {
        // A point beside sample k, with extra pushing it away from the road. k may equal n: the
        // modulo wraps it to sample 0, which closes the loop.
        auto point = [&](int k, float extra, float y) {
            const TrackSample& t = s[k % n];
            return t.position + t.right * (side * (RoadProfile::BarrierOffset(t.width) + extra)) + Vector3(0, y, 0);
        };
        for (int k = 0; k < n; ++k) {
            const Vector3 towardRoad = s[k].right * -side;
            const float th = RoadProfile::kBarrierThickness;
            // In these names i is the road side and o the far side; b, m and t are the foot, the
            // lower edge of the band and the top; 0 and 1 are this sample and the next.
            Vector3 ib0 = point(k, 0, base), ib1 = point(k + 1, 0, base);
            Vector3 im0 = point(k, 0, base + height - band), im1 = point(k + 1, 0, base + height - band);
            Vector3 it0 = point(k, 0, base + height), it1 = point(k + 1, 0, base + height);
            Vector3 ot0 = point(k, th, base + height), ot1 = point(k + 1, th, base + height);
            Vector3 ob0 = point(k, th, base), ob1 = point(k + 1, th, base);
            b.SetColor(TrackPalette::Vary(TrackPalette::Concrete(), 0.04f * TrackPalette::Noise(k, int(side))));
            QuadFacing(b, ib0, im0, im1, ib1, towardRoad);
            QuadFacing(b, it0, ot0, ot1, it1, Vector3(0, 1, 0));
            QuadFacing(b, ob0, ot0, ot1, ob1, -towardRoad);
            // Painted band at the top of the road side, in blocks of about six metres.
            b.SetColor((k / 3) % 2 == 0 ? TrackPalette::KerbRed() : TrackPalette::KerbWhite());
            QuadFacing(b, im0, it0, it1, im1, towardRoad);
        }
    }
}

void Tyres(engine::MeshBuilder& b, const TrackPlan& plan, float height) {
    const TrackCentreLine& line = plan.centreLine;
    constexpr float kRadius = 0.38f;
    const int count = static_cast<int>(line.length() / (2 * kRadius));
    // Stretches the spacing so that whole stacks fill the lap evenly: a length of 1000 gives 1315
    // stacks about 0.7605 apart, instead of a gap at the end.
    const float step = line.length() / count;
    for (float side : {-1.0f, 1.0f}) {
        for (int k = 0; k < count; ++k) {
            TrackSample t = line.At(k * step);
            float off = RoadProfile::BarrierOffset(t.width) + RoadProfile::kBarrierThickness * 0.5f;
            Vector3 c =
                t.position + t.right * (side * off) + Vector3(0, -RoadProfile::kGroundBelowRoad + height * 0.5f, 0);
            // Every fifth stack is painted, in turn red (0, 10, 20) and white (5, 15, 25).
            b.SetColor(k % 5 == 0 ? (k % 10 == 0 ? TrackPalette::KerbRed() : TrackPalette::KerbWhite())
                                  : TrackPalette::Tyre());
            b.AddCylinder(c, kRadius, height, 7, true);
        }
    }
}

}  // namespace

std::shared_ptr<engine::Mesh> BarrierMesh::Build(const TrackPlan& plan) {
    engine::MeshBuilder b;
    // The first left barrier sets the height for both sides and the whole lap; a plan without left
    // barriers gets 1.
    const float height = plan.barriersLeft.empty() ? 1.0f : plan.barriersLeft.front().size.y;
    if (plan.design.barrier == TrackDesign::BarrierStyle::Wall)
        Walls(b, plan, height);
    else
        Tyres(b, plan, height);
    return b.Build("Barriers");
}

}  // namespace content
