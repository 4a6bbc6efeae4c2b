#include "game/race/PathCreator.h"

#include <cstdio>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Trelvik {

void PathCreator::Update() { NameNodes(); }

void PathCreator::Collect(engine::Transform& t) {
    nodes.emplace_back(&t);
    for (engine::Transform* child : t.children()) Collect(*child);
}

void PathCreator::FormatNodeName(int index, char (&out)[16]) { std::snprintf(out, sizeof out, "%03d", index); }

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

void PathCreator::DeleteLastNode() {
    nodes.clear();
    Collect(transform());
    if (nodes.size() < 2) return;
    engine::Transform* last = nodes.back().get();
    nodes.pop_back();
    if (engine::Scene* scene = last->gameObject().scene()) scene->DestroyImmediate(last->gameObject());
}

}  // namespace Trelvik
