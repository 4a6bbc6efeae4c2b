/*
 * Keeps a mesh's vertex arrays and submesh indices in main memory, with a version number that
 * tells the renderer when to upload again. The array setters copy their input, clear released_ and
 * raise version_; new positions or triangles also refresh the bounds unless those were fixed.
 * ReleaseArrays later drops the storage of a GPU-only mesh. Vertices go in before triangles,
 * because SetTriangles checks indices against the current vertex count.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

// gpu_, version_ and released_ keep their defaults, so the copy starts without a GPU resource and
// counts its own changes.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      vertices_(other.vertices_),
      normals_(other.normals_),
      tangents_(other.tangents_),
      colors_(other.colors_),
      uv_(other.uv_),
      submeshes_(other.submeshes_),
      bounds_(other.bounds_),
      boundsFixed_(other.boundsFixed_),
      dynamic_(other.dynamic_),
      gpuOnly_(other.gpuOnly_) {
    if (other.released_)
        Log::Warning("Mesh \"" + name + "\": copied after its arrays went to the graphics card; the copy is empty");
}

Mesh::~Mesh() = default;

void Mesh::SetVertices(std::span<const Vector3> v) {
    released_ = false;
    vertices_.assign(v.begin(), v.end());
    if (!boundsFixed_) RecalculateBounds();
    ++version_;
}
void Mesh::SetNormals(std::span<const Vector3> n) {
    released_ = false;
    normals_.assign(n.begin(), n.end());
    ++version_;
}
void Mesh::SetTangents(std::span<const Vector4> t) {
    released_ = false;
    tangents_.assign(t.begin(), t.end());
    ++version_;
}
void Mesh::SetColors(std::span<const Color> c) {
    released_ = false;
    colors_.assign(c.begin(), c.end());
    ++version_;
}
void Mesh::SetUVs(std::span<const Vector2> uv) {
    released_ = false;
    uv_.assign(uv.begin(), uv.end());
    ++version_;
}

bool Mesh::SetTriangles(std::span<const uint32_t> indices, int submesh) {
    if (submesh < 0) return false;
    const uint32_t n = static_cast<uint32_t>(vertices_.size());
    // The whole list is tested before anything is written, so a refused call leaves the old
    // triangles and version_ as they were. With 4 vertices, indices 0 to 3 pass and 4 is refused.
    for (uint32_t i : indices)
        if (i >= n) {
            Log::Error("Mesh \"" + name + "\": index " + std::to_string(i) + " is past the " + std::to_string(n) +
                       " vertices; triangles not set");
            return false;
        }
    released_ = false;
    if (submesh >= subMeshCount()) submeshes_.resize(submesh + 1);
    submeshes_[submesh].assign(indices.begin(), indices.end());
    if (!boundsFixed_) RecalculateBounds();
    ++version_;
    return true;
}

void Mesh::SetSubMeshCount(int count) {
    if (count < 0) count = 0;
    submeshes_.resize(count);
    ++version_;
}

const std::vector<uint32_t>& Mesh::triangles(int submesh) const {
    // Returned by reference for a submesh out of range, so it has to outlive the call.
    static const std::vector<uint32_t> none;
    return submesh >= 0 && submesh < subMeshCount() ? submeshes_[submesh] : none;
}

int Mesh::indexCount() const {
    size_t n = 0;
    for (const auto& s : submeshes_) n += s.size();
    return static_cast<int>(n);
}

void Mesh::Reserve(int vertices, int indices) {
    const size_t v = static_cast<size_t>(std::max(vertices, 0));
    vertices_.reserve(v);
    normals_.reserve(v);
    tangents_.reserve(v);
    colors_.reserve(v);
    uv_.reserve(v);
    if (submeshes_.empty()) submeshes_.resize(1);
    submeshes_[0].reserve(static_cast<size_t>(std::max(indices, 0)));
}

void Mesh::Clear() {
    released_ = false;
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    colors_.clear();
    uv_.clear();
    for (auto& s : submeshes_) s.clear();
    if (!boundsFixed_) bounds_ = Bounds();
    ++version_;
}

void Mesh::ReleaseArrays() {
    if (!gpuOnly_ || released_) return;
    // Swapped with empty ones: clear() would keep the storage.
    std::vector<Vector3>().swap(vertices_);
    std::vector<Vector3>().swap(normals_);
    std::vector<Vector4>().swap(tangents_);
    std::vector<Color>().swap(colors_);
    std::vector<Vector2>().swap(uv_);
    for (auto& sub : submeshes_) std::vector<uint32_t>().swap(sub);
    // version_ isn't raised here: the renderer would take that as a change and upload the emptied
    // arrays.
    released_ = true;
}

void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vector3(0.0f));
    for (const auto& tris : submeshes_)
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            const Vector3& a = vertices_[tris[i]];
            const Vector3& b = vertices_[tris[i + 1]];
            const Vector3& c = vertices_[tris[i + 2]];
            // Left unnormalised: its length is twice the triangle's area, so a right triangle with
            // legs 2 and 3 weighs 6, one with legs 1 and 1 weighs 1.
            Vector3 n = glm::cross(b - a, c - a);  // clockwise from the front: points out of the front
            normals_[tris[i]] += n;
            normals_[tris[i + 1]] += n;
            normals_[tris[i + 2]] += n;
        }
    for (auto& n : normals_) {
        float len = glm::length(n);
        // Vertices no triangle uses, or whose sums cancel out, have no direction; they get
        // straight up instead of a division by zero.
        n = len > 1e-12f ? n / len : Vector3(0, 1, 0);
    }
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const auto& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::MinMax(lo, hi);
}

void Mesh::SetBounds(const Bounds& b) {
    bounds_ = b;
    // Stops only the automatic updates; a direct call to RecalculateBounds still replaces these
    // bounds.
    boundsFixed_ = true;
}

}  // namespace engine
