/*
 * Lays a grid of square cells over the ground's rectangle and turns it into a coloured triangle
 * mesh. The first pass makes the vertices row by row along x, and the second joins them into two
 * triangles per cell by computing their indices, so both must use the same row length.
 */
#include "content/GroundMesh.h"

#include <cmath>
#include <vector>

#include "content/TrackPalette.h"
#include "engine/core/Mathf.h"

namespace content {

using engine::Color;
using engine::Vector3;

std::shared_ptr<engine::Mesh> GroundMesh::Build(const TrackGround& ground, float cellSize) {
    // Rounded up, so the grid reaches at least the far edge: 100 units at a cell size of 8 give 13
    // cells, ending at 104. At least one cell is made even for an empty extent.
    const int nx = std::max(1, static_cast<int>(std::ceil((ground.maxX() - ground.minX()) / cellSize)));
    const int nz = std::max(1, static_cast<int>(std::ceil((ground.maxZ() - ground.minZ()) / cellSize)));
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    vertices.reserve(size_t(nx + 1) * (nz + 1));
    colors.reserve(vertices.capacity());
    const Color grass = TrackPalette::Grass();
    const Color dry(0.45f, 0.58f, 0.24f);
    for (int j = 0; j <= nz; ++j) {
        for (int i = 0; i <= nx; ++i) {
            float x = ground.minX() + i * cellSize;
            float z = ground.minZ() + j * cellSize;
            vertices.emplace_back(x, ground.HeightAt(x, z), z);
            // Broad patches of drier grass, and a little grain from vertex to vertex.
            float patch = engine::Mathf::PerlinNoise(x / 55.0f + 7.1f, z / 55.0f - 3.4f);
            // Noise up to 0.45 stays plain grass, 0.65 gives an even mix and 0.85 or more is fully
            // dry.
            Color c = Color::Lerp(grass, dry, engine::Mathf::Clamp01((patch - 0.45f) * 2.5f));
            colors.push_back(TrackPalette::Vary(c, 0.07f * TrackPalette::Noise(i, j)));
        }
    }
    std::vector<uint32_t> indices;
    indices.reserve(size_t(nx) * nz * 6);
    // A row has one vertex more than it has cells: with 13 cells, the vertex after (0, 0) along z
    // is number 14.
    const uint32_t row = static_cast<uint32_t>(nx + 1);
    for (int j = 0; j < nz; ++j) {
        for (int i = 0; i < nx; ++i) {
            uint32_t v00 = j * row + i, v10 = v00 + 1, v01 = v00 + row, v11 = v01 + 1;
            // Clockwise seen from above; the diagonal alternates so slopes do not all crease the same way.
            if ((i + j) % 2 == 0)
                indices.insert(indices.end(), {v00, v01, v11, v00, v11, v10});
            else
                indices.insert(indices.end(), {v00, v01, v10, v01, v11, v10});
        }
    }
    auto mesh = std::make_shared<engine::Mesh>("Ground");
    mesh->SetVertices(vertices);
    mesh->SetColors(colors);
    mesh->SetTriangles(indices);
    // The normals depend on the positions and triangles, so this comes after both are set.
    mesh->RecalculateNormals();
    return mesh;
}

}  // namespace content
