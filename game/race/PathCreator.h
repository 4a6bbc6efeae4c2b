#pragma once
// PathCreator: the tool that lays out a route. On the route's container it keeps the nodes named by their
// place below it written with three digits ("001", "002", ...), so sorting them by name keeps the route order,
// draws the loop through them, and offers dropping the nodes onto the ground and removing the last one.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace Trelvik {

class PathCreator : public engine::Behaviour {
    BR_COMPONENT(PathCreator)
public:
    // The container and every transform below it, as collected on the last frame.
    std::vector<engine::Ref<engine::Transform>> nodes;
    engine::Color pathColor = engine::Color::White();
    engine::Color nodeColor = engine::Color::White();
    bool layoutMode = false;

    void Update() override;
    void RemapRefs(engine::RefRemap& remap) override { remap(nodes); }

    // Collects the container and its nodes (depth first) and renames each node to its place in that list; the
    // container, at place 0, keeps its name.
    void NameNodes();
    // Drops every node straight down (along the container's down direction, up to 500 m) onto the first
    // "Ground" or "Water" surface below it, keeping its place across the ground.
    void AlignToGround();
    // Destroys the last transform below the container at once; nothing when the container has no nodes.
    void DeleteLastNode();

    // "000", "001", ...: the index written with three digits.
    static void FormatNodeName(int index, char (&out)[16]);

private:
    void Collect(engine::Transform& t);
};

}  // namespace Trelvik
