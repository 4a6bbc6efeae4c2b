/*
 * Turns a design's control points into an evenly spaced loop of samples and answers queries
 * between them. FromDesign first walks the curve in small steps to measure its length, then places
 * samples at equal distances, then takes headings from neighbouring positions and curvature from
 * neighbouring headings, so its passes depend on that order. At, PointAt and Wrap only read the
 * finished samples. Validate is a separate step on a sampled line, and needs the design for the
 * file name in its errors.
 */
#include "content/TrackCentreLine.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <unordered_map>

#include "content/ContentError.h"
#include "content/RoadProfile.h"
#include "engine/core/Mathf.h"
#include "engine/core/Vec.h"

namespace content {

using engine::Vector3;

namespace {

constexpr int kStepsPerSegment = 64;
constexpr float kPi = 3.14159265358979f;

// x, height, z and width evaluated together so all four follow one curve.
struct CurvePoint {
    double x, h, z, w;
};

// The parameter may lie outside ta .. tb, and the result then extrapolates: ta 0, tb 2 and t 3
// give u = 1.5. Eval depends on this, because its outer pairs are evaluated beyond their own
// knots.
CurvePoint Mix(const CurvePoint& a, const CurvePoint& b, double ta, double tb, double t) {
    double d = tb - ta;
    double u = d != 0 ? (t - ta) / d : 0;
    return {a.x + (b.x - a.x) * u, a.h + (b.h - a.h) * u, a.z + (b.z - a.z) * u, a.w + (b.w - a.w) * u};
}

// Centripetal Catmull–Rom (Barry–Goldman): no cusps or loops within a segment, however uneven the spacing.
class Curve {
public:
    explicit Curve(const std::vector<TrackControlPoint>& pts) : n_(pts.size()) {
        for (const auto& p : pts) p_.push_back({p.x, p.height, p.z, p.width});
    }
    // The line is closed, so there are as many segments as points; the last one runs from the last
    // point back to the first.
    size_t segments() const { return n_; }

    // Runs from p1 at u = 0 to p2 at u = 1, so the curve passes through the control points; p0 and
    // p3 only shape how it bends. Indices wrap modulo n_, which must not be zero.
    CurvePoint Eval(size_t segment, double u) const {
        const CurvePoint& p0 = p_[(segment + n_ - 1) % n_];
        const CurvePoint& p1 = p_[segment];
        const CurvePoint& p2 = p_[(segment + 1) % n_];
        const CurvePoint& p3 = p_[(segment + 2) % n_];
        double t0 = 0;
        double t1 = t0 + Knot(p0, p1);
        double t2 = t1 + Knot(p1, p2);
        double t3 = t2 + Knot(p2, p3);
        double t = t1 + (t2 - t1) * u;
        CurvePoint a1 = Mix(p0, p1, t0, t1, t), a2 = Mix(p1, p2, t1, t2, t), a3 = Mix(p2, p3, t2, t3, t);
        CurvePoint b1 = Mix(a1, a2, t0, t2, t), b2 = Mix(a2, a3, t1, t3, t);
        CurvePoint c = Mix(b1, b2, t1, t2, t);
        // Width follows the curve but never swells past its two neighbours.
        c.w = std::clamp(c.w, std::min(p1.w, p2.w), std::max(p1.w, p2.w));
        return c;
    }

private:
    // The square root of the flat distance is what makes the curve centripetal: points 16 m apart
    // are 4 knots apart. Height and width have no say in it, and the floor keeps the knots
    // strictly increasing even for coincident points.
    static double Knot(const CurvePoint& a, const CurvePoint& b) {
        double d = std::hypot(b.x - a.x, b.z - a.z);
        return std::max(std::sqrt(d), 1e-3);
    }
    size_t n_;
    std::vector<CurvePoint> p_;
};

struct DensePoint {
    size_t segment;
    double u;
    double distance;
};

Vector3 Horizontal(const Vector3& v) {
    return engine::Vec::Normalized(Vector3(v.x, 0, v.z));
}

std::string Metres(float v) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(1);
    out << v << " m";
    return out.str();
}

}  // namespace

TrackCentreLine TrackCentreLine::FromDesign(const TrackDesign& design, float spacing) {
    TrackCentreLine line;
    Curve curve(design.points);

    // Dense walk over the curve for its arc length.
    std::vector<DensePoint> dense;
    dense.reserve(curve.segments() * kStepsPerSegment + 1);
    double total = 0;
    CurvePoint prev = curve.Eval(0, 0);
    for (size_t s = 0; s < curve.segments(); ++s) {
        // Later segments skip k = 0, because that point is the previous segment's u = 1 and is
        // already in the list.
        for (int k = (s == 0 ? 0 : 1); k <= kStepsPerSegment; ++k) {
            double u = double(k) / kStepsPerSegment;
            CurvePoint c = curve.Eval(s, u);
            // Climbs count towards the length, so distances are measured along the slope and not
            // on the map.
            total += std::sqrt((c.x - prev.x) * (c.x - prev.x) + (c.h - prev.h) * (c.h - prev.h) +
                               (c.z - prev.z) * (c.z - prev.z));
            dense.push_back({s, u, total});
            prev = c;
        }
    }

    // Even samples: find each one's parameter on the dense walk, then evaluate the curve there exactly.
    const int count = std::max(16, static_cast<int>(std::lround(total / spacing)));
    line.length_ = static_cast<float>(total);
    // The spacing is adjusted so that a whole number of samples closes the loop: 1001 m at 2 m
    // gives 501 samples about 1.998 m apart. At divides by this value, not by the requested one.
    line.spacing_ = static_cast<float>(total / count);
    line.samples_.resize(count);
    // Wanted distances only grow, so j never moves back and the whole search is one pass over the
    // dense list.
    size_t j = 0;
    for (int k = 0; k < count; ++k) {
        double want = total * k / count;
        while (j + 1 < dense.size() && dense[j + 1].distance < want) ++j;
        const DensePoint& a = dense[j];
        const DensePoint& b = dense[std::min(j + 1, dense.size() - 1)];
        double f = b.distance > a.distance ? (want - a.distance) / (b.distance - a.distance) : 0;
        // The end of one segment is the start of the next: across the joint, count from the next one's start.
        size_t segment = b.segment;
        // With a at the end of segment 3 and b at u = 1/64 of segment 4, halfway between them is u
        // = 1/128 of segment 4. Starting from a's own u of 1 would land near the far end of
        // segment 4.
        double u0 = b.segment == a.segment ? a.u : 0.0;
        double u = u0 + (b.u - u0) * f;
        CurvePoint c = curve.Eval(segment, u);
        TrackSample& s = line.samples_[k];
        s.position = Vector3(float(c.x), float(c.h), float(c.z));
        s.width = float(c.w);
        s.distance = float(want);
        s.segment = static_cast<int>(segment);
    }

    // Headings and curvature from the neighbours.
    const int n = count;
    for (int k = 0; k < n; ++k) {
        TrackSample& s = line.samples_[k];
        // Taking the samples on both sides, wrapped round the loop, leaves no kink in the heading
        // at the start line.
        s.forward = Horizontal(line.samples_[(k + 1) % n].position - line.samples_[(k + n - 1) % n].position);
        s.right = Vector3(s.forward.z, 0, -s.forward.x);
    }
    // Raw values stay in their own array so that the smoothing below averages unsmoothed
    // neighbours.
    std::vector<float> raw(n);
    for (int k = 0; k < n; ++k) {
        const Vector3& a = line.samples_[(k + n - 1) % n].forward;
        const Vector3& b = line.samples_[(k + 1) % n].forward;
        float turn = std::atan2(a.z * b.x - a.x * b.z, a.x * b.x + a.z * b.z);  // positive turning right
        // The two headings are two spacings apart, hence the doubled divisor: a turn of 0.08 rad
        // over 4 m is a curvature of 0.02, a radius of 50 m.
        raw[k] = turn / (2 * line.spacing_);
    }
    // A light smoothing: single samples must not call a corner where the curve only wobbles.
    for (int k = 0; k < n; ++k) {
        float sum = 0;
        for (int o = -2; o <= 2; ++o) sum += raw[(k + o + n) % n];
        line.samples_[k].curvature = sum / 5;
    }
    return line;
}

float TrackCentreLine::Wrap(float distance) const {
    return length_ > 0 ? engine::Mathf::Repeat(distance, length_) : 0.0f;
}

TrackSample TrackCentreLine::At(float distance) const {
    const int n = static_cast<int>(samples_.size());
    float d = Wrap(distance);
    float f = d / spacing_;
    // Rounding in the division can yield n just before the end of the loop; the clamp keeps the
    // last sample, which then blends into the first. Needs a sampled line.
    int k = std::min(static_cast<int>(f), n - 1);
    float t = f - k;
    const TrackSample& a = samples_[k];
    const TrackSample& b = samples_[(k + 1) % n];
    TrackSample s = a;
    s.position = engine::Vec::LerpUnclamped(a.position, b.position, t);
    s.forward = engine::Vec::Normalized(engine::Vec::LerpUnclamped(a.forward, b.forward, t));
    // Opposite headings cancel out halfway between the samples, leaving no direction to normalise.
    if (s.forward == Vector3(0.0f)) s.forward = a.forward;
    s.right = Vector3(s.forward.z, 0, -s.forward.x);
    s.width = a.width + (b.width - a.width) * t;
    s.curvature = a.curvature + (b.curvature - a.curvature) * t;
    // Set from d and not blended, since between the last sample and the first a blend would run
    // from nearly the full length back to 0.
    s.distance = d;
    return s;
}

Vector3 TrackCentreLine::PointAt(float distance, float lateral) const {
    TrackSample s = At(distance);
    return s.position + s.right * lateral;
}

void TrackCentreLine::Validate(const TrackDesign& design) const {
    const int n = static_cast<int>(samples_.size());
    for (const TrackSample& s : samples_) {
        float limit = RoadProfile::MinCornerRadius(s.width);
        // Multiplying avoids dividing by zero on a straight. With a limit of 20 m, a curvature of
        // 0.06 gives 1.2 and fails, being a radius of about 16.7 m.
        if (std::fabs(s.curvature) * limit > 1.0f) {
            throw ContentError(design.file, "points[" + std::to_string(s.segment) + "]",
                               "corners no tighter than " + Metres(limit) + " radius for a road " + Metres(s.width) +
                                   " wide, got " + Metres(1.0f / std::fabs(s.curvature)) + " after this point");
        }
    }

    // Two stretches of road far apart along the line must keep their barriers apart on the ground too.
    // Samples are bucketed in cells as large as the largest clearance, so only neighbouring cells are compared.
    float maxWidth = 0;
    for (const TrackSample& s : samples_) maxWidth = std::max(maxWidth, s.width);
    const float cell = 2 * RoadProfile::BarrierOffset(maxWidth) + 1;
    auto key = [cell](float x, float z) {
        // Floor keeps the cells on either side of zero apart, where truncation would merge them.
        // The mask stops the sign bits of a negative cz from spilling into cx's half; the lookup
        // below must pack its key the same way.
        int64_t cx = static_cast<int64_t>(std::floor(x / cell)), cz = static_cast<int64_t>(std::floor(z / cell));
        return (cx << 32) ^ (cz & 0xffffffff);
    };
    std::unordered_map<int64_t, std::vector<int>> cells;
    for (int k = 0; k < n; ++k) cells[key(samples_[k].position.x, samples_[k].position.z)].push_back(k);

    for (int a = 0; a < n; ++a) {
        const TrackSample& sa = samples_[a];
        int64_t cx = static_cast<int64_t>(std::floor(sa.position.x / cell));
        int64_t cz = static_cast<int64_t>(std::floor(sa.position.z / cell));
        for (int64_t dx = -1; dx <= 1; ++dx) {
            for (int64_t dz = -1; dz <= 1; ++dz) {
                auto it = cells.find(((cx + dx) << 32) ^ ((cz + dz) & 0xffffffff));
                if (it == cells.end()) continue;
                for (int b : it->second) {
                    // Handles each pair once and skips a sample paired with itself.
                    if (b <= a) continue;
                    const TrackSample& sb = samples_[b];
                    float along = std::fabs(sa.distance - sb.distance);
                    // Takes the shorter way round the loop: on 1000 m, samples at 10 and 990 are
                    // 20 m apart, not 980.
                    along = std::min(along, length_ - along);
                    float need = RoadProfile::BarrierOffset(sa.width) + RoadProfile::BarrierOffset(sb.width) + 1;
                    // Within half a turn of the tightest allowed corner the two samples are one stretch of road.
                    float sameStretch =
                        kPi * std::max(RoadProfile::MinCornerRadius(sa.width), RoadProfile::MinCornerRadius(sb.width)) +
                        2 * spacing_;
                    if (along <= sameStretch) continue;
                    // Height is ignored, so a road that crosses over itself on a bridge is refused
                    // too.
                    float apart = std::hypot(sa.position.x - sb.position.x, sa.position.z - sb.position.z);
                    if (apart < need) {
                        throw ContentError(design.file, "points",
                                           "a road that keeps clear of itself, but the stretch after points[" +
                                               std::to_string(sb.segment) + "] comes within " + Metres(apart) +
                                               " of the stretch after points[" + std::to_string(sa.segment) + "] (" +
                                               Metres(need) + " needed for both roads and barriers)");
                    }
                }
            }
        }
    }
}

}  // namespace content
