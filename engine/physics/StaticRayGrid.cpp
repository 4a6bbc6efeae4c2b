/*
 * Sorts a fixed triangle mesh into square columns in x and z, then answers ray casts and box
 * checks by looking only at the columns concerned. Build must run first: it fills a flat list of
 * triangle numbers per column and the height span of each column. Cast walks the ray's columns
 * from near to far and hands those whose height span it crosses to TestCell, which shortens the
 * hit whenever it finds a nearer triangle. MayTouch reads the height spans alone. An empty grid
 * answers every query with no hit.
 */
#include "engine/physics/StaticRayGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {
// Triangles are binned into every column their footprint comes within this of (metres), and columns' heights
// are widened by it, so that rounding at a column's edge never hides a triangle from a ray.
constexpr float kPad = 0.01f;
// Column size bounds (metres) and the most columns a grid may have.
constexpr float kMinCell = 0.5f;
constexpr float kMaxCell = 64.0f;
constexpr double kMaxCells = 4.0e6;
// Column side over the side of a square holding one triangle on average. A track's triangles crowd on the road
// (small ones, where every wheel ray and car box query lands) while the terrain's are few and wide, so columns
// finer than the average pay: measured over whole races, 0.3-0.5 gave the fewest instructions.
constexpr double kCellScale = 0.4;
constexpr float kInf = std::numeric_limits<float>::infinity();
}  // namespace

// Works in two passes over the triangles: the first counts how many land in each column, the
// second writes their numbers into the slots those counts reserve. Each index must be valid for
// vertices; one or two left-over indices at the end are ignored.
void StaticRayGrid::Build(const std::vector<btVector3>& vertices, const std::vector<int>& indices) {
    triangles_.clear();
    starts_.clear();
    entries_.clear();
    heights_.clear();
    seen_.clear();
    // Zero columns marks the grid as empty, which the queries check first, so the early return
    // below leaves a usable object.
    nx_ = nz_ = 0;
    rayPad_ = 0;
    triangles_.reserve(indices.size() / 3);
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        Triangle t;
        t.v0 = vertices[static_cast<size_t>(indices[i])];
        t.v1 = vertices[static_cast<size_t>(indices[i + 1])];
        t.v2 = vertices[static_cast<size_t>(indices[i + 2])];
        t.normal = (t.v1 - t.v0).cross(t.v2 - t.v0);
        if (t.normal.length2() == 0) continue;  // no area: no ray ever hits it
        t.dist = t.v0.dot(t.normal);
        // Numbered by place in the mesh, not in triangles_, because skipped triangles make the two
        // differ.
        t.index = static_cast<int>(i / 3);
        for (int a = 0; a < 3; ++a) {
            t.lo[a] = std::min({t.v0[a], t.v1[a], t.v2[a]});
            t.hi[a] = std::max({t.v0[a], t.v1[a], t.v2[a]});
        }
        triangles_.push_back(t);
    }
    if (triangles_.empty()) return;
    float size = 0, reach = 0;
    for (const Triangle& t : triangles_)
        for (int a = 0; a < 3; ++a) {
            size = std::max(size, t.hi[a] - t.lo[a]);
            reach = std::max({reach, std::fabs(t.lo[a]), std::fabs(t.hi[a])});
        }
    // Grows with the longest triangle extent and the largest coordinate: 10 m and 1000 m give 0.01
    // + 0.01 + 0.01 = 0.03 m.
    rayPad_ = kPad + 1e-3f * size + 1e-5f * reach;

    float loX = kInf, loZ = kInf, hiX = -kInf, hiZ = -kInf;
    for (const Triangle& t : triangles_) {
        for (const btVector3* v : {&t.v0, &t.v1, &t.v2}) {
            loX = std::min(loX, v->x());
            hiX = std::max(hiX, v->x());
            loZ = std::min(loZ, v->z());
            hiZ = std::max(hiZ, v->z());
        }
    }
    // The padding also keeps width and depth above zero for a mesh that is flat in x or z, such as
    // a wall along an axis.
    loX -= kPad;
    loZ -= kPad;
    hiX += kPad;
    hiZ += kPad;
    const double width = hiX - loX, depth = hiZ - loZ;
    // For example, 10,000 triangles over about 200 m by 200 m average one per 2 m square, so
    // columns come out about 0.8 m wide. The cap on the column count is applied after the clamp
    // and may push the size past kMaxCell.
    double cell = kCellScale * std::sqrt(width * depth / static_cast<double>(triangles_.size()));
    cell = std::clamp(cell, static_cast<double>(kMinCell), static_cast<double>(kMaxCell));
    while (std::ceil(width / cell) * std::ceil(depth / cell) > kMaxCells) cell *= 1.5;
    cell_ = static_cast<float>(cell);
    minX_ = loX;
    minZ_ = loZ;
    nx_ = std::max(1, static_cast<int>(std::ceil(width / cell)));
    nz_ = std::max(1, static_cast<int>(std::ceil(depth / cell)));
    maxX_ = minX_ + static_cast<float>(nx_) * cell_;
    maxZ_ = minZ_ + static_cast<float>(nz_) * cell_;
    const size_t cells = static_cast<size_t>(nx_) * static_cast<size_t>(nz_);

    // Columns a triangle's footprint covers.
    auto range = [this](const Triangle& t, int& x0, int& x1, int& z0, int& z1) {
        const float ax = std::min({t.v0.x(), t.v1.x(), t.v2.x()}) - kPad;
        const float bx = std::max({t.v0.x(), t.v1.x(), t.v2.x()}) + kPad;
        const float az = std::min({t.v0.z(), t.v1.z(), t.v2.z()}) - kPad;
        const float bz = std::max({t.v0.z(), t.v1.z(), t.v2.z()}) + kPad;
        // The padded far edge can fall exactly on the grid's border, giving index nx_, so the
        // clamp brings it back into the last column.
        x0 = std::clamp(FloorToInt((ax - minX_) / cell_), 0, nx_ - 1);
        x1 = std::clamp(FloorToInt((bx - minX_) / cell_), 0, nx_ - 1);
        z0 = std::clamp(FloorToInt((az - minZ_) / cell_), 0, nz_ - 1);
        z1 = std::clamp(FloorToInt((bz - minZ_) / cell_), 0, nz_ - 1);
    };
    starts_.assign(cells + 1, 0);
    heights_.assign(cells, {kInf, -kInf});
    for (const Triangle& t : triangles_) {
        int x0, x1, z0, z1;
        range(t, x0, x1, z0, z1);
        const float low = std::min({t.v0.y(), t.v1.y(), t.v2.y()}) - kPad;
        const float high = std::max({t.v0.y(), t.v1.y(), t.v2.y()}) + kPad;
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                const size_t c = static_cast<size_t>(z) * static_cast<size_t>(nx_) + static_cast<size_t>(x);
                // Counted one place up so that the running sum below turns counts into start
                // positions: counts 2, 0, 3 become starts 0, 2, 2, 5.
                ++starts_[c + 1];
                heights_[c].first = std::min(heights_[c].first, low);
                heights_[c].second = std::max(heights_[c].second, high);
            }
    }
    // Box queries raise query_ before comparing, so a mark of zero means not yet met.
    seen_.assign(triangles_.size(), 0u);
    query_ = 0;
    for (size_t c = 0; c < cells; ++c) starts_[c + 1] += starts_[c];
    entries_.resize(starts_[cells]);
    // A write position for each column, kept apart so that starts_ stays intact. It stays within
    // the column's slots only because both passes use the same range.
    std::vector<uint32_t> fill(starts_.begin(), starts_.end() - 1);
    for (size_t i = 0; i < triangles_.size(); ++i) {
        int x0, x1, z0, z1;
        range(triangles_[i], x0, x1, z0, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                entries_[fill[static_cast<size_t>(z) * static_cast<size_t>(nx_) + static_cast<size_t>(x)]++] =
                    static_cast<uint32_t>(i);
    }
}

// Compares the box with whole columns, not with triangles, so true may still mean that nothing is
// touched.
bool StaticRayGrid::MayTouch(const btVector3& lo, const btVector3& hi) const {
    if (nx_ == 0) return false;
    const int x0 = FloorToInt(((lo.x() - minX_) / cell_));
    const int x1 = FloorToInt(((hi.x() - minX_) / cell_));
    const int z0 = FloorToInt(((lo.z() - minZ_) / cell_));
    const int z1 = FloorToInt(((hi.z() - minZ_) / cell_));
    if (x1 < 0 || z1 < 0 || x0 >= nx_ || z0 >= nz_) return false;
    for (int z = std::max(z0, 0); z <= std::min(z1, nz_ - 1); ++z)
        for (int x = std::max(x0, 0); x <= std::min(x1, nx_ - 1); ++x) {
            const auto& h = heights_[static_cast<size_t>(z) * static_cast<size_t>(nx_) + static_cast<size_t>(x)];
            if (hi.y() >= h.first && lo.y() <= h.second) return true;
        }
    return false;
}

// Bullet's ray-triangle test (btTriangleRaycastCallback): both faces, the normal turned to face the ray's start,
// edges with the same small tolerance.
void StaticRayGrid::TestCell(size_t cell, const Segment& ray, Hit& hit) const {
    const btVector3& from = ray.from;
    const btVector3& to = ray.to;
    for (uint32_t e = starts_[cell]; e < starts_[cell + 1]; ++e) {
        const Triangle& t = triangles_[entries_[e]];
        if (t.hi[0] < ray.lo[0] || t.lo[0] > ray.hi[0] || t.hi[2] < ray.lo[2] || t.lo[2] > ray.hi[2] ||
            t.hi[1] < ray.lo[1] || t.lo[1] > ray.hi[1])
            continue;
        // Distances from the triangle's plane, scaled by the normal's length. The scale cancels in
        // the fraction: 3 and -1 give 3 / 4 = 0.75.
        const btScalar distA = t.normal.dot(from) - t.dist;
        const btScalar distB = t.normal.dot(to) - t.dist;
        // Both ends on one side, or an end exactly on the plane, is no hit.
        if (distA * distB >= 0) continue;
        const btScalar distance = distA / (distA - distB);
        // A tie keeps the earlier hit, and the negated form also drops a NaN distance. Meeting the
        // same triangle again in another column therefore changes nothing.
        if (!(distance < hit.fraction)) continue;
        // The edge products below grow with the square of the normal's length, so the tolerance is
        // scaled the same way. It is negative, letting points slightly outside an edge count.
        const btScalar tolerance = t.normal.length2() * btScalar(-0.0001);
        btVector3 point;
        point.setInterpolate3(from, to, distance);
        const btVector3 v0p = t.v0 - point, v1p = t.v1 - point;
        if (v0p.cross(v1p).dot(t.normal) < tolerance) continue;
        const btVector3 v2p = t.v2 - point;
        if (v1p.cross(v2p).dot(t.normal) < tolerance) continue;
        if (v2p.cross(v0p).dot(t.normal) < tolerance) continue;
        hit.fraction = distance;
        hit.triangle = t.index;
        hit.normal = distA > 0 ? t.normal : -t.normal;
    }
}

// The caller sets hit.fraction to the farthest fraction of interest, and hit is left untouched
// when the result is false.
bool StaticRayGrid::Cast(const btVector3& from, const btVector3& to, Hit& hit) const {
    if (nx_ == 0 || !(hit.fraction > 0)) return false;
    const btVector3 d = to - from;
    // The part of the ray over the grid, as fractions of from..to.
    float t0 = 0, t1 = hit.fraction;
    const float lo[2] = {minX_, minZ_};
    const float hi[2] = {maxX_, maxZ_};
    const float start[2] = {from.x(), from.z()};
    const float dir[2] = {d.x(), d.z()};
    for (int a = 0; a < 2; ++a) {
        // A ray that does not move along this axis would divide by zero below; it is either
        // between the two sides all the way or misses the grid.
        if (dir[a] == 0) {
            if (start[a] < lo[a] || start[a] > hi[a]) return false;
            continue;
        }
        float ta = (lo[a] - start[a]) / dir[a], tb = (hi[a] - start[a]) / dir[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
    }
    if (t0 > t1) return false;

    // Walk the columns in the order the ray crosses them.
    int cellIndex[2];
    int step[2];
    float next[2], delta[2];
    for (int a = 0; a < 2; ++a) {
        const int n = a == 0 ? nx_ : nz_;
        // Rounding can put the entry point just outside the border, hence the clamp.
        const float p = start[a] + dir[a] * t0;
        cellIndex[a] = std::clamp(FloorToInt((p - lo[a]) / cell_), 0, n - 1);
        if (dir[a] > 0) {
            step[a] = 1;
            // next is the fraction at which the ray leaves the current column on this axis, delta
            // the fraction needed to cross a full one. With lo 0, 2 m columns, start 1 and dir 8,
            // next is 0.125 and delta 0.25.
            next[a] = (lo[a] + static_cast<float>(cellIndex[a] + 1) * cell_ - start[a]) / dir[a];
            delta[a] = cell_ / dir[a];
        } else if (dir[a] < 0) {
            step[a] = -1;
            next[a] = (lo[a] + static_cast<float>(cellIndex[a]) * cell_ - start[a]) / dir[a];
            delta[a] = -cell_ / dir[a];
        } else {
            step[a] = 0;
            // Infinity keeps this axis from ever being stepped. A vertical ray has it on both
            // axes, so the walk ends after one column.
            next[a] = kInf;
            delta[a] = kInf;
        }
    }
    Segment ray{from, to, {}, {}};
    for (int a = 0; a < 3; ++a) {
        ray.lo[a] = std::min(from[a], to[a]) - rayPad_;
        ray.hi[a] = std::max(from[a], to[a]) + rayPad_;
    }
    const float before = hit.fraction;
    float enter = t0;
    for (;;) {
        const int axis = next[0] < next[1] ? 0 : 1;
        const float leave = std::min(next[axis], t1);
        const size_t c =
            static_cast<size_t>(cellIndex[1]) * static_cast<size_t>(nx_) + static_cast<size_t>(cellIndex[0]);
        // The ray's heights where it enters and leaves this column; if they miss the column's
        // span, its triangles need no test.
        const float ya = from.y() + d.y() * enter, yb = from.y() + d.y() * leave;
        const auto& h = heights_[c];
        if (std::max(ya, yb) >= h.first && std::min(ya, yb) <= h.second) TestCell(c, ray, hit);
        // A hit inside a column already crossed is the nearest: anything nearer lies in a column before it.
        if (hit.fraction <= leave) break;
        // A triangle spanning several columns can be hit beyond this one. That hit is kept and
        // shortens the walk, but the columns up to it may still hold something nearer.
        t1 = std::min(t1, hit.fraction);
        if (next[axis] >= t1) break;
        enter = next[axis];
        cellIndex[axis] += step[axis];
        // Rounding can let the walk step over the border before t1 is reached.
        if (cellIndex[axis] < 0 || cellIndex[axis] >= (axis == 0 ? nx_ : nz_)) break;
        next[axis] += delta[axis];
    }
    return hit.fraction < before;
}

}  // namespace engine
