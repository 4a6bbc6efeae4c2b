#include "game/race/PathCreator.h"

#include <cstdio>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/DebugLines.h"

namespace Trelvik {

void PathCreator::Update() {
    NameNodes();
    // The loop as racers will follow it: each node to the next, the last back to the first.
    const size_t n = nodes.size();
    for (size_t k = 0; k < n; ++k)
        engine::DebugLines::Draw(nodes[k]->position(), nodes[(k + 1) % n]->position(), pathColor);
}

void PathCreator::Collect(engine::Transform& t) {
    nodes.emplace_back(&t);
    for (engine::Transform* child : t.children()) Collect(*child);
}

void PathCreator::FormatNodeName(int index, char (&out)[16]) {
    std::snprintf(out, sizeof out, "%03d", index);
}

void PathCreator::NameNodes() {
    // Reuses the list's storage: this runs every frame while a track is laid out.
    nodes.clear();
    Collect(transform());
    // Each node is named by its place in the collected list; the container holds place 0, so the first node
    // is "001".
    char name[16];
    for (size_t k = 1; k < nodes.size(); ++k) {
        engine::SceneObject& node = nodes[k]->gameObject();
        FormatNodeName(static_cast<int>(k), name);
        if (node.name() != name) node.SetName(name);
    }
}

void PathCreator::AlignToGround() {
    nodes.clear();
    Collect(transform());
    const engine::Vector3 down = -transform().up();
    const int ground = engine::LayerMask::NameToLayer("Ground");
    const int water = engine::LayerMask::NameToLayer("Water");
    for (size_t k = 1; k < nodes.size(); ++k) {
        engine::Transform& node = *nodes[k];
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(node.position(), down, hit, 500.0f)) continue;
        if (hit.layer != ground && hit.layer != water) continue;
        // The node sits on the surface where the ray met it, so a node above a hill lands on the hill.
        engine::Vector3 p = node.position();
        p.y = hit.point.y;
        node.SetPosition(p);
    }
}

void PathCreator::DeleteLastNode() {
    nodes.clear();
    Collect(transform());
    if (nodes.size() < 2) return;
    engine::Transform* last = nodes.back().get();
    nodes.pop_back();
    if (engine::Scene* scene = last->gameObject().scene()) scene->DestroyImmediate(last->gameObject());
}

}  // namespace Trelvik
