/*
 * Wraps the TextMesh calls so that a caller can look up a mesh by object name, keep the reference,
 * write to it and remap it without including the TextMesh header.
 */
#include "game/presentation/DashboardText.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/render/TextMesh.h"

namespace Trelvik {

void DashboardText::Find(std::string_view objectName, engine::Ref<engine::TextMesh>& into) {
    engine::SceneObject* holder = engine::Find(objectName);
    // Assigned even when nothing is found, so no earlier reference survives.
    into = holder ? holder->GetComponent<engine::TextMesh>() : nullptr;
}

void DashboardText::Write(engine::TextMesh& mesh, std::string_view text) {
    mesh.SetText(text);
}

void DashboardText::Remap(engine::RefRemap& remap, engine::Ref<engine::TextMesh>& ref) {
    remap(ref);
}

}  // namespace Trelvik
