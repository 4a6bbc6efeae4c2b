#pragma once
// LayerCollisionMatrix: which layers meet which. Symmetric; one row of 32 bits per layer.
#include <array>
#include <cstdint>

namespace engine {

class LayerCollisionMatrix {
public:
    // The game's defaults (see Physics::IgnoreLayerCollision).
    LayerCollisionMatrix();

    void SetIgnore(int a, int b, bool ignore);
    bool Ignores(int a, int b) const;
    uint32_t MaskOf(int layer) const;
    // Bumped on every change, so the world knows to re-filter.
    uint32_t revision() const { return revision_; }

private:
    std::array<uint32_t, 32> rows_{};
    uint32_t revision_ = 0;
};

}  // namespace engine
