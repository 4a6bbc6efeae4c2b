#pragma once
// MeshFilter: which mesh an object shows. The MeshRenderer on the same object draws it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter final : public Component {
    BR_COMPONENT(MeshFilter)
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> m) : mesh(std::move(m)) {}
    MeshFilter(const MeshFilter&) = default;

    // Shared with every copy of the object.
    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
