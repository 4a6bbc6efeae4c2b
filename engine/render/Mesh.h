#pragma once
// Mesh: vertex arrays (positions, normals, tangents, colours, texture coordinates) and one or more submeshes of
// triangle indices, each drawn with its own material slot. A shared resource: hold it by shared_ptr.
//
// Triangles are wound clockwise seen from their front (the side their normal points to). The renderer uploads
// a mesh before its first draw after it changed, so a mesh changed many times in a frame still costs one upload.
// A mesh marked dynamic keeps its GPU buffers sized for reuse; setters reuse the arrays' storage. A mesh marked
// GPU-only frees its arrays once the renderer holds its copy.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/Color.h"
#include "engine/render/GpuResource.h"

namespace engine {

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name(std::move(name)) {}
    // Same arrays, its own GPU copy.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh();

    std::string name;

    // Arrays. Normals, tangents, colours and uvs are optional; when present they must match the vertex count
    // (a mismatch is logged when drawn and the array is ignored).
    void SetVertices(std::span<const Vector3> v);
    void SetNormals(std::span<const Vector3> n);
    void SetTangents(std::span<const Vector4> t);
    void SetColors(std::span<const Color> c);
    void SetUVs(std::span<const Vector2> uv);
    // Indices of submesh `submesh` (the count grows to hold it). Indices past the vertex count are refused
    // with a logged error. Recalculates the bounds unless they were set by hand.
    bool SetTriangles(std::span<const uint32_t> indices, int submesh = 0);
    void SetSubMeshCount(int count);

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector4>& tangents() const { return tangents_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<uint32_t>& triangles(int submesh = 0) const;
    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    // Indices over all submeshes.
    int indexCount() const;

    // Empties every array (storage is kept for reuse).
    void Clear();
    // Storage for this many vertices (every array) and indices (the first submesh), so that setting them later
    // allocates nothing.
    void Reserve(int vertices, int indices);
    // Smooth normals from the triangles (area-weighted; shared vertices are averaged).
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    // Fixes the bounds (automatic recalculation stops).
    void SetBounds(const Bounds& b);

    // A mesh rewritten often (skid marks, text): its GPU buffers are updated in place.
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }

    // A big mesh that stays as it is once built (a track's road, ground, barriers, scenery): after the renderer
    // has its copy on the graphics side, the arrays here are freed (name and bounds stay), so the mesh is held
    // once instead of twice. Reading the arrays then gives empty ones; setting new ones starts the mesh afresh
    // (drawn again once it has triangles). Headless, nothing is ever uploaded and the arrays stay.
    void MarkGpuOnly() { gpuOnly_ = true; }
    bool isGpuOnly() const { return gpuOnly_; }
    // True once the arrays were freed: the renderer's copy is all there is.
    bool arraysReleased() const { return released_; }
    // For the renderer, once its copy is made: frees the arrays of a GPU-only mesh.
    void ReleaseArrays();

    // Bumped by every change; the renderer uploads when it differs from what it sent last.
    uint32_t version() const { return version_; }
    void MarkChanged() { ++version_; }

    GpuResource* gpu() const { return gpu_.get(); }
    void SetGpu(std::unique_ptr<GpuResource> g) const { gpu_ = std::move(g); }

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<std::vector<uint32_t>> submeshes_;
    Bounds bounds_;
    bool boundsFixed_ = false;
    bool dynamic_ = false;
    bool gpuOnly_ = false;
    bool released_ = false;
    uint32_t version_ = 1;
    mutable std::unique_ptr<GpuResource> gpu_;
};

}  // namespace engine
