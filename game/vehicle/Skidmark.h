#pragma once
// Skidmark: the dark tyre strips of every vehicle in the scene, drawn as one dynamic mesh. Each strip is a chain
// of sections at least a metre apart; each section after the first adds one quad joining it to the one before.
// The sections live in a ring of MAX_MARKS slots, so once it is full the oldest mark makes way for the newest.
// All arrays are allocated once on the first frame; adding a mark writes only its own four vertices and six
// indices, and the mesh is uploaded after the frame, at most once, and only when something changed.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/vehicle/MarkSection.h"

namespace engine {
class MeshFilter;
class MeshRenderer;
}  // namespace engine

namespace Trelvik {

class Skidmark : public engine::Behaviour {
    BR_COMPONENT(Skidmark)
public:
    static constexpr int MAX_MARKS = 1024;
    static constexpr float MARK_WIDTH = 0.35f;
    static constexpr float GROUND_OFFSET = 0.02f;
    static constexpr float MIN_DISTANCE = 1.0f;
    static constexpr float MIN_SQR_DISTANCE = MIN_DISTANCE * MIN_DISTANCE;
    static constexpr int kVertexCount = MAX_MARKS * 4;
    static constexpr int kIndexCount = MAX_MARKS * 6;

    std::shared_ptr<engine::Material> skidmarksMaterial;
    int markIndex = 0;
    std::vector<MarkSection> skidmarks;
    std::shared_ptr<engine::Mesh> marksMesh;
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector4> tangents;
    std::vector<engine::Color> colors;
    std::vector<engine::Vector2> uvs;
    std::vector<uint32_t> triangles;
    bool updated = false;
    bool haveSetBounds = false;

    // Makes the ring, the arrays and a mesh of its own (a copied template never shares its original's mesh).
    void Start() override;
    void LateUpdate() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // Lays the next section of a strip at pos (on the ground, with its normal) and returns its ring slot; pass
    // that slot back as lastIndex to extend the strip, or -1 to start a new one. Returns lastIndex unchanged while
    // pos is still within a metre of that section, and -1 (adding nothing) for a negative intensity.
    int AddSkidMark(const engine::Vector3& pos, const engine::Vector3& normal, float intensity, int lastIndex);
    // Wipes every drawn mark (a replay starting over); the ring keeps its place.
    void ClearSkidmarks();

private:
    void EnsureSetUp();
    void UpdateSkidmarksMesh(int slot);
    void CollapseQuad(int slot);

    engine::Ref<engine::MeshFilter> meshFilter_;
    // The instance that made the ring and the mesh: a copy of a set-up Skidmark makes its own on its first frame.
    const Skidmark* setUpBy_ = nullptr;
};

}  // namespace Trelvik
