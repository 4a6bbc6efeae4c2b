#pragma once
// Internal to engine/physics (includes Bullet): a static triangle mesh (a track's road, ground or barriers) binned
// into a grid of square columns seen from above, in the mesh's own frame, for ray casts and box queries. A ray
// walks the columns it crosses in order and stops at the first column that holds a hit, so a wheel's short ray
// tests a dozen triangles and a driver's long look ahead only the triangles near its line. Hits agree with
// Bullet's own ray test against the same mesh (the same triangle test, the same edge tolerance, both faces).
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

// floor() to an int without the library call, for column indices (far-off or non-finite input comes out as a
// column far outside any grid).
inline int FloorToInt(float x) {
    if (!(x > -1e9f)) return -1000000000;
    if (!(x < 1e9f)) return 1000000000;
    const int i = static_cast<int>(x);
    return i - (x < static_cast<float>(i));
}

class StaticRayGrid {
public:
    // Bins the mesh's triangles (vertices and indices as Bullet reads them), replacing any it had.
    void Build(const std::vector<btVector3>& vertices, const std::vector<int>& indices);

    struct Hit {
        float fraction = 1;
        int triangle = -1;          // index in the mesh
        btVector3 normal{0, 0, 0};  // facing the ray's start, not normalised (as Bullet reports it)
    };
    // The nearest hit nearer than `hit.fraction` of from..to (in the mesh's frame); false when there is none.
    bool Cast(const btVector3& from, const btVector3& to, Hit& hit) const;

    // Where the columns lie: the corner of the first at (minX, minZ), each `size` metres square.
    void Columns(float& minX, float& minZ, float& size) const {
        minX = minX_;
        minZ = minZ_;
        size = cell_;
    }

    // False when no triangle can come within the box lo..hi: no column under it holds a triangle at its heights.
    bool MayTouch(const btVector3& lo, const btVector3& hi) const;

    // Calls fn(v0, v1, v2, index in the mesh) once for every triangle whose bounds overlap the box lo..hi. Not
    // reentrant: a grid answers one such query at a time.
    template <class Fn>
    void ForEachInBox(const btVector3& lo, const btVector3& hi, Fn&& fn) const {
        VisitBox(lo, hi, [&](const btVector3& a, const btVector3& b, const btVector3& c, int index) {
            fn(a, b, c, index);
            return false;
        });
    }
    // Whether pred(v0, v1, v2, index in the mesh) holds for some triangle ForEachInBox would hand over; stops at
    // the first.
    template <class Pred>
    bool AnyInBox(const btVector3& lo, const btVector3& hi, Pred&& pred) const {
        return VisitBox(lo, hi, pred);
    }
    // Calls fn(v0, v1, v2, index in the mesh) for every triangle binned in the columns under lo..hi (seen from
    // above), once per column it lies in; unlike ForEachInBox it may run while a box query is under way.
    template <class Fn>
    void ForEachInColumns(const btVector3& lo, const btVector3& hi, Fn&& fn) const;

private:
    struct Triangle {
        // The corners' bounds come first: most triangles a query meets are turned away by them alone.
        float lo[3], hi[3];
        float dist;  // v0 . normal
        int index;
        btVector3 v0, v1, v2, normal;  // normal = (v1 - v0) x (v2 - v0)
    };
    // A ray from..to and its bounds widened by rayPad_.
    struct Segment {
        btVector3 from, to;
        float lo[3], hi[3];
    };
    void TestCell(size_t cell, const Segment& ray, Hit& hit) const;
    // ForEachInBox's walk; fn returning true ends it, and then VisitBox returns true.
    template <class Fn>
    bool VisitBox(const btVector3& lo, const btVector3& hi, Fn&& fn) const;

    std::vector<Triangle> triangles_;
    // How far outside a triangle's bounds the ray test may still report a hit on it: the test lets a point a
    // ten-thousandth of the triangle's size past an edge through, and rounding adds a little at large
    // coordinates. A triangle whose bounds are farther than this from a ray's bounds is never hit by it.
    float rayPad_ = 0;
    // Columns: x from minX_, z from minZ_, cell_ metres square, nx_ by nz_; the triangles of column c are
    // entries_[starts_[c] .. starts_[c + 1]), and every triangle in it lies within heights_[c] (low, high).
    float minX_ = 0, minZ_ = 0, cell_ = 1;
    float maxX_ = 0, maxZ_ = 0;  // the far sides of the last columns
    int nx_ = 0, nz_ = 0;
    std::vector<uint32_t> starts_;
    std::vector<uint32_t> entries_;
    std::vector<std::pair<float, float>> heights_;
    // Box queries: which triangles this query has met already (a triangle may lie in several columns).
    mutable std::vector<uint32_t> seen_;
    mutable uint32_t query_ = 0;
};

template <class Fn>
bool StaticRayGrid::VisitBox(const btVector3& lo, const btVector3& hi, Fn&& fn) const {
    if (nx_ == 0) return false;
    const int x0 = FloorToInt(((lo.x() - minX_) / cell_));
    const int x1 = FloorToInt(((hi.x() - minX_) / cell_));
    const int z0 = FloorToInt(((lo.z() - minZ_) / cell_));
    const int z1 = FloorToInt(((hi.z() - minZ_) / cell_));
    if (x1 < 0 || z1 < 0 || x0 >= nx_ || z0 >= nz_) return false;
    if (++query_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0u);
        query_ = 1;
    }
    for (int z = std::max(z0, 0); z <= std::min(z1, nz_ - 1); ++z)
        for (int x = std::max(x0, 0); x <= std::min(x1, nx_ - 1); ++x) {
            const size_t c = static_cast<size_t>(z) * static_cast<size_t>(nx_) + static_cast<size_t>(x);
            if (hi.y() < heights_[c].first || lo.y() > heights_[c].second) continue;
            for (uint32_t e = starts_[c]; e < starts_[c + 1]; ++e) {
                const uint32_t i = entries_[e];
                if (seen_[i] == query_) continue;
                seen_[i] = query_;
                const Triangle& t = triangles_[i];
                if (t.hi[0] < lo.x() || t.lo[0] > hi.x() || t.hi[1] < lo.y() || t.lo[1] > hi.y() || t.hi[2] < lo.z() ||
                    t.lo[2] > hi.z())
                    continue;
                if (fn(t.v0, t.v1, t.v2, t.index)) return true;
            }
        }
    return false;
}

template <class Fn>
void StaticRayGrid::ForEachInColumns(const btVector3& lo, const btVector3& hi, Fn&& fn) const {
    if (nx_ == 0) return;
    const int x0 = std::max(FloorToInt(((lo.x() - minX_) / cell_)), 0);
    const int x1 = std::min(FloorToInt(((hi.x() - minX_) / cell_)), nx_ - 1);
    const int z0 = std::max(FloorToInt(((lo.z() - minZ_) / cell_)), 0);
    const int z1 = std::min(FloorToInt(((hi.z() - minZ_) / cell_)), nz_ - 1);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const size_t c = static_cast<size_t>(z) * static_cast<size_t>(nx_) + static_cast<size_t>(x);
            for (uint32_t e = starts_[c]; e < starts_[c + 1]; ++e) {
                const Triangle& t = triangles_[entries_[e]];
                fn(t.v0, t.v1, t.v2, t.index);
            }
        }
}

}  // namespace engine
