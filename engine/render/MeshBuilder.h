#pragma once
// MeshBuilder: builds meshes from simple parts (boxes, wedges, cylinders, cones, spheres, grids, road strips),
// each placed by the current transform and painted with the current vertex colour, into the current submesh.
// Many parts in one mesh draw in one call: a whole tree line or a car body is one mesh.
//
//   MeshBuilder b;
//   b.SetColor(paint);      b.AddBox({0, 0.5f, 0}, {1.8f, 0.6f, 4.0f});
//   b.SetColor(glass);      b.AddBox({0, 1.0f, -0.3f}, {1.5f, 0.5f, 2.0f});
//   auto body = b.Build("Body");
//
// Boxes, wedges, caps and road strips get flat normals; cylinder sides, cones and spheres smooth ones (give the
// material flatShading for facets). Texture coordinates: 0 .. 1 per face, road strips in metres along the strip.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

class MeshBuilder {
public:
    MeshBuilder() = default;

    // Applied to parts added from now on (position, rotation and scale).
    void SetTransform(const Matrix4& m);
    void ResetTransform() { SetTransform(Matrix4(1.0f)); }
    void SetColor(const Color& c) { color_ = c; }
    void SetSubmesh(int submesh);

    // A box centred at center.
    void AddBox(const Vector3& center, const Vector3& size);
    // A box whose top falls from full height at the back (-z) to frontHeight at the front (+z): a bonnet.
    void AddWedge(const Vector3& center, const Vector3& size, float frontHeight);
    // An upright cylinder (axis y) centred at center.
    void AddCylinder(const Vector3& center, float radius, float height, int segments, bool caps = true);
    // An upright cone standing on baseCenter.
    void AddCone(const Vector3& baseCenter, float radius, float height, int segments, bool base = true);
    void AddSphere(const Vector3& center, float radius, int segments, int rings);
    // A flat grid facing up, width along x and depth along z, in cellsX × cellsZ squares; uvs repeat uvTile
    // times across it.
    void AddPlane(const Vector3& center, float width, float depth, int cellsX = 1, int cellsZ = 1, float uvTile = 1);
    // A ribbon along a centre line, facing up, with a full width per point (the last width repeats when there
    // are fewer widths than points). closed joins the end to the start. u runs 0 (left) .. 1 (right); v is the
    // distance along the strip divided by uvLength. Lines of fewer than two points add nothing.
    void AddRoadStrip(std::span<const Vector3> centre, std::span<const float> widths, bool closed, float uvLength = 1);
    // One quad a-b-c-d, clockwise seen from its front.
    void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d);
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c);

    int vertexCount() const { return static_cast<int>(positions_.size()); }
    void Clear();

    std::shared_ptr<Mesh> Build(std::string name = "Mesh") const;
    // Writes into an existing mesh (its storage is reused).
    void BuildInto(Mesh& mesh) const;

    // One-part shortcuts (white vertex colours).
    static std::shared_ptr<Mesh> Box(const Vector3& size = Vector3(1.0f));
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 12);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16, int rings = 10);
    static std::shared_ptr<Mesh> Plane(float width = 10, float depth = 10, int cellsX = 1, int cellsZ = 1,
                                       float uvTile = 1);
    static std::shared_ptr<Mesh> RoadStrip(std::span<const Vector3> centre, std::span<const float> widths, bool closed,
                                           float uvLength = 1);

private:
    uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv);
    void Tri(uint32_t a, uint32_t b, uint32_t c);
    void FlatQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d);

    Matrix4 transform_{1.0f};
    glm::mat3 normalMatrix_{1.0f};
    bool mirrored_ = false;
    Color color_ = Color::White();
    int submesh_ = 0;
    std::vector<Vector3> positions_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uvs_;
    std::vector<Color> colors_;
    std::vector<std::vector<uint32_t>> indices_{1};
};

}  // namespace engine
