/*
 * Turns shapes into four parallel vertex arrays and one index list per submesh, then hands them to
 * a Mesh. The shape methods work out points and normals in the part's own space and pass them to
 * Vertex, which applies the current transform and colour and returns an index; Tri then writes the
 * indices to the current submesh. Transform, colour and submesh must therefore be set before the
 * part they are for. Indices count from the builder's first vertex, so parts can follow one
 * another without renumbering.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {
namespace {
constexpr float kTau = 6.28318530718f;

// The normal points to the side from which a, b, c run clockwise, so corner order decides which
// way a face looks. A triangle without area gets straight up, avoiding a division by zero.
Vector3 FaceNormal(const Vector3& a, const Vector3& b, const Vector3& c) {
    Vector3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    return len > 1e-12f ? n / len : Vector3(0, 1, 0);
}
}  // namespace

void MeshBuilder::SetTransform(const Matrix4& m) {
    transform_ = m;
    // The inverse transpose keeps normals at right angles to the surface under uneven scale: with
    // x doubled, (0.707, 0.707, 0) becomes (0.354, 0.707, 0), and Vertex restores unit length.
    normalMatrix_ = glm::transpose(glm::inverse(glm::mat3(m)));
    // Negative when an odd number of axes is flipped, as with scale (-1, 1, 1).
    mirrored_ = glm::determinant(glm::mat3(m)) < 0;
}

// Keeps indices_[submesh_] valid for Tri. Negative numbers become 0 and skipped ones get empty
// lists: 3 on a new builder makes four lists.
void MeshBuilder::SetSubmesh(int submesh) {
    submesh_ = std::max(0, submesh);
    if (submesh_ >= static_cast<int>(indices_.size())) indices_.resize(submesh_ + 1);
}

// The four arrays grow only here and together, so one index serves them all. Points take w = 1 so
// that translation moves them; normals ignore it.
uint32_t MeshBuilder::Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
    positions_.push_back(Vector3(transform_ * Vector4(p, 1.0f)));
    Vector3 wn = normalMatrix_ * n;
    float len = glm::length(wn);
    normals_.push_back(len > 1e-12f ? wn / len : Vector3(0, 1, 0));
    uvs_.push_back(uv);
    colors_.push_back(color_);
    return static_cast<uint32_t>(positions_.size() - 1);
}

void MeshBuilder::Tri(uint32_t a, uint32_t b, uint32_t c) {
    auto& out = indices_[submesh_];
    // A mirroring transform turns the winding over; keep the fronts in front.
    if (mirrored_) std::swap(b, c);
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

// All four corners use the normal of a, b, c, so d should lie in their plane. They are new
// vertices, not shared with neighbouring faces, which keeps the edges hard.
void MeshBuilder::FlatQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    Vector3 n = FaceNormal(a, b, c);
    uint32_t i0 = Vertex(a, n, {0, 0});
    uint32_t i1 = Vertex(b, n, {0, 1});
    uint32_t i2 = Vertex(c, n, {1, 1});
    uint32_t i3 = Vertex(d, n, {1, 0});
    Tri(i0, i1, i2);
    Tri(i0, i2, i3);
}

void MeshBuilder::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    FlatQuad(a, b, c, d);
}

void MeshBuilder::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    Vector3 n = FaceNormal(a, b, c);
    // Each call returns its own vertex's index, so the triangle is right whichever argument is
    // evaluated first.
    Tri(Vertex(a, n, {0, 0}), Vertex(b, n, {0.5f, 1}), Vertex(c, n, {1, 0}));
}

void MeshBuilder::AddBox(const Vector3& center, const Vector3& size) {
    AddWedge(center, size, size.y);
}

void MeshBuilder::AddWedge(const Vector3& center, const Vector3& size, float frontHeight) {
    const Vector3 h = size * 0.5f;
    const float yb = center.y - h.y;
    const float yBack = center.y + h.y;
    // Measured up from the bottom and kept within the box: height 2 about y = 0 with frontHeight
    // 0.5 gives yb = -1, yBack = 1, yFront = -0.5.
    const float yFront = yb + std::clamp(frontHeight, 0.0f, size.y);
    const float x0 = center.x - h.x, x1 = center.x + h.x, z0 = center.z - h.z, z1 = center.z + h.z;
    // Corners: bottom (b), top (t); left/right = x0/x1; back/front = z0/z1.
    Vector3 bl0(x0, yb, z0), br0(x1, yb, z0), bl1(x0, yb, z1), br1(x1, yb, z1);
    Vector3 tl0(x0, yBack, z0), tr0(x1, yBack, z0), tl1(x0, yFront, z1), tr1(x1, yFront, z1);
    FlatQuad(br1, tr1, tl1, bl1);  // front (+z), seen from the front
    FlatQuad(bl0, tl0, tr0, br0);  // back (-z)
    FlatQuad(br0, tr0, tr1, br1);  // right (+x)
    FlatQuad(bl1, tl1, tl0, bl0);  // left (-x)
    FlatQuad(tl0, tl1, tr1, tr0);  // top (+y)
    FlatQuad(bl1, bl0, br0, br1);  // bottom (-y)
}

void MeshBuilder::AddCylinder(const Vector3& center, float radius, float height, int segments, bool caps) {
    segments = std::max(3, segments);
    const float y0 = center.y - height * 0.5f, y1 = center.y + height * 0.5f;
    for (int i = 0; i < segments; ++i) {
        float a0 = kTau * i / segments, a1 = kTau * (i + 1) / segments;
        Vector3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
        Vector3 p0 = center + d0 * radius, p1 = center + d1 * radius;
        float u0 = float(i) / segments, u1 = float(i + 1) / segments;
        // Going round with increasing angle turns from forward towards right (clockwise from above).
        uint32_t b0 = Vertex({p0.x, y0, p0.z}, d0, {u0, 0}), t0 = Vertex({p0.x, y1, p0.z}, d0, {u0, 1});
        // Segments do not share vertices, so the last one can end at u = 1 where the first starts
        // at u = 0, on the same line of the side.
        uint32_t b1 = Vertex({p1.x, y0, p1.z}, d1, {u1, 0}), t1 = Vertex({p1.x, y1, p1.z}, d1, {u1, 1});
        Tri(b1, t1, t0);
        Tri(b1, t0, b0);
    }
    if (!caps) return;
    for (int side = 0; side < 2; ++side) {
        const float y = side ? y1 : y0;
        const Vector3 n(0, side ? 1.0f : -1.0f, 0);
        uint32_t c = Vertex({center.x, y, center.z}, n, {0.5f, 0.5f});
        for (int i = 0; i < segments; ++i) {
            float a0 = kTau * i / segments, a1 = kTau * (i + 1) / segments;
            uint32_t e0 = Vertex({center.x + std::sin(a0) * radius, y, center.z + std::cos(a0) * radius}, n,
                                 {0.5f + 0.5f * std::sin(a0), 0.5f + 0.5f * std::cos(a0)});
            uint32_t e1 = Vertex({center.x + std::sin(a1) * radius, y, center.z + std::cos(a1) * radius}, n,
                                 {0.5f + 0.5f * std::sin(a1), 0.5f + 0.5f * std::cos(a1)});
            // The rim runs clockwise seen from above, so the bottom cap swaps its rim points to
            // face down.
            if (side)
                Tri(c, e0, e1);
            else
                Tri(c, e1, e0);
        }
    }
}

void MeshBuilder::AddCone(const Vector3& baseCenter, float radius, float height, int segments, bool base) {
    segments = std::max(3, segments);
    // The side's normal rises by radius / height per unit outward: radius 0.5 and height 1 give
    // 0.5, or y = 0.447 once normalized. Without a positive height the normals stay level.
    const float slope = height > 0 ? radius / height : 0;
    const Vector3 tip = baseCenter + Vector3(0, height, 0);
    for (int i = 0; i < segments; ++i) {
        float a0 = kTau * i / segments, a1 = kTau * (i + 1) / segments, am = (a0 + a1) * 0.5f;
        Vector3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1)), dm(std::sin(am), 0, std::cos(am));
        Vector3 n0 = glm::normalize(d0 + Vector3(0, slope, 0)), n1 = glm::normalize(d1 + Vector3(0, slope, 0));
        Vector3 nm = glm::normalize(dm + Vector3(0, slope, 0));
        uint32_t e0 = Vertex(baseCenter + d0 * radius, n0, {float(i) / segments, 0});
        uint32_t e1 = Vertex(baseCenter + d1 * radius, n1, {float(i + 1) / segments, 0});
        // The tip is repeated for each segment because one normal could not suit all sides; it
        // takes the direction and u of the segment's middle.
        uint32_t t = Vertex(tip, nm, {(i + 0.5f) / segments, 1});
        Tri(e1, t, e0);
    }
    if (!base) return;
    const Vector3 n(0, -1, 0);
    uint32_t c = Vertex(baseCenter, n, {0.5f, 0.5f});
    for (int i = 0; i < segments; ++i) {
        float a0 = kTau * i / segments, a1 = kTau * (i + 1) / segments;
        uint32_t e0 = Vertex(baseCenter + Vector3(std::sin(a0), 0, std::cos(a0)) * radius, n, {0, 0});
        uint32_t e1 = Vertex(baseCenter + Vector3(std::sin(a1), 0, std::cos(a1)) * radius, n, {1, 0});
        Tri(c, e1, e0);
    }
}

void MeshBuilder::AddSphere(const Vector3& center, float radius, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    const uint32_t first = static_cast<uint32_t>(positions_.size());
    for (int r = 0; r <= rings; ++r) {
        float phi = 3.14159265f * r / rings;  // 0 at the top
        // The extra column lies on the first but has u = 1, so the texture does not run backwards
        // in the last strip. 16 segments and 10 rings make 17 * 11 = 187 vertices.
        for (int s = 0; s <= segments; ++s) {
            float theta = kTau * s / segments;
            Vector3 d(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
            Vertex(center + d * radius, d, {float(s) / segments, 1.0f - float(r) / rings});
        }
    }
    const uint32_t row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            uint32_t a = first + r * row + s, b = a + 1, c = a + row, d = c + 1;
            // In the top row a and b are both the pole, in the bottom row c and d are; the
            // triangle that would have no area is left out.
            if (r > 0) Tri(a, d, b);
            if (r < rings - 1) Tri(a, c, d);
        }
}

void MeshBuilder::AddPlane(const Vector3& center, float width, float depth, int cellsX, int cellsZ, float uvTile) {
    cellsX = std::max(1, cellsX);
    cellsZ = std::max(1, cellsZ);
    const uint32_t first = static_cast<uint32_t>(positions_.size());
    for (int z = 0; z <= cellsZ; ++z)
        for (int x = 0; x <= cellsX; ++x) {
            float fx = float(x) / cellsX, fz = float(z) / cellsZ;
            Vertex(center + Vector3((fx - 0.5f) * width, 0, (fz - 0.5f) * depth), {0, 1, 0},
                   {fx * uvTile, fz * uvTile});
        }
    const uint32_t row = cellsX + 1;
    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x) {
            // c and d lie one row further towards +z than a and b. With cellsX = 2, row is 3, so
            // cell x = 1, z = 1 uses first + 4, 5, 7 and 8.
            uint32_t a = first + z * row + x, b = a + 1, c = a + row, d = c + 1;
            Tri(a, c, d);
            Tri(a, d, b);
        }
}

void MeshBuilder::AddRoadStrip(std::span<const Vector3> centre, std::span<const float> widths, bool closed,
                               float uvLength) {
    const size_t n = centre.size();
    if (n < 2) return;
    if (uvLength <= 0) uvLength = 1;
    auto width = [&](size_t i) { return widths.empty() ? 1.0f : widths[std::min(i, widths.size() - 1)]; };
    const uint32_t first = static_cast<uint32_t>(positions_.size());
    float v = 0;
    const size_t count = closed ? n + 1 : n;  // a closed strip repeats its first point to close the texture seam
    for (size_t k = 0; k < count; ++k) {
        size_t i = k % n;
        // The direction at a point comes from the neighbours on both sides, which smooths bends;
        // the ends of an open strip stand in for their own missing neighbour.
        size_t prev = (i == 0) ? (closed ? n - 1 : 0) : i - 1;
        size_t next = (i == n - 1) ? (closed ? 0 : n - 1) : i + 1;
        Vector3 t = centre[next] - centre[prev];
        // Dropping the slope keeps the strip level from side to side on hills. If nothing is left,
        // as between points straight above each other, +z is used.
        t.y = 0;
        float len = glm::length(t);
        t = len > 1e-6f ? t / len : Vector3(0, 0, 1);
        Vector3 right = glm::cross(Vector3(0, 1, 0), t);
        // The distance includes climbs. On a closed strip the repeated first point gets the whole
        // loop's length rather than 0, so the texture keeps running forward over the last piece.
        if (k > 0) v += glm::length(centre[i] - centre[(k - 1) % n]) / uvLength;
        float hw = width(i) * 0.5f;
        Vertex(centre[i] - right * hw, {0, 1, 0}, {0, v});
        Vertex(centre[i] + right * hw, {0, 1, 0}, {1, v});
    }
    for (size_t k = 0; k + 1 < count; ++k) {
        uint32_t l0 = first + uint32_t(2 * k), r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        Tri(l0, l1, r1);
        Tri(l0, r1, r0);
    }
}

// Transform and colour stay as they were. One empty index list has to remain, since Tri writes to
// indices_[submesh_] without a check.
void MeshBuilder::Clear() {
    positions_.clear();
    normals_.clear();
    uvs_.clear();
    colors_.clear();
    indices_.assign(1, {});
    submesh_ = 0;
}

// The builder keeps its data, so it can be extended and built again afterwards.
void MeshBuilder::BuildInto(Mesh& mesh) const {
    mesh.Clear();
    mesh.SetVertices(positions_);
    mesh.SetNormals(normals_);
    mesh.SetUVs(uvs_);
    mesh.SetColors(colors_);
    mesh.SetSubMeshCount(static_cast<int>(indices_.size()));
    for (size_t s = 0; s < indices_.size(); ++s) mesh.SetTriangles(indices_[s], static_cast<int>(s));
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) const {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    BuildInto(*mesh);
    return mesh;
}

std::shared_ptr<Mesh> MeshBuilder::Box(const Vector3& size) {
    MeshBuilder b;
    b.AddBox(Vector3(0.0f), size);
    return b.Build("Box");
}
std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int segments) {
    MeshBuilder b;
    b.AddCylinder(Vector3(0.0f), radius, height, segments);
    return b.Build("Cylinder");
}
// The origin is the middle of the base, not of the cone's height.
std::shared_ptr<Mesh> MeshBuilder::Cone(float radius, float height, int segments) {
    MeshBuilder b;
    b.AddCone(Vector3(0.0f), radius, height, segments);
    return b.Build("Cone");
}
std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int segments, int rings) {
    MeshBuilder b;
    b.AddSphere(Vector3(0.0f), radius, segments, rings);
    return b.Build("Sphere");
}
std::shared_ptr<Mesh> MeshBuilder::Plane(float width, float depth, int cellsX, int cellsZ, float uvTile) {
    MeshBuilder b;
    b.AddPlane(Vector3(0.0f), width, depth, cellsX, cellsZ, uvTile);
    return b.Build("Plane");
}
std::shared_ptr<Mesh> MeshBuilder::RoadStrip(std::span<const Vector3> centre, std::span<const float> widths,
                                             bool closed, float uvLength) {
    MeshBuilder b;
    b.AddRoadStrip(centre, widths, closed, uvLength);
    return b.Build("RoadStrip");
}

}  // namespace engine
