/*
 * Keeps one checkpoint of the mission switched on, starting with the first and moving on through
 * Switch.
 */
#include "game/career/CheckPointCollectingContainer.h"

namespace Trelvik {

void CheckPointCollectingContainer::Start() {
    _instance = this;
    for (const auto& checkpoint : numberOfCheckPoints)
        if (engine::SceneObject* c = checkpoint.get()) c->SetActive(false);
    if (engine::SceneObject* first = CheckPoint(0)) first->SetActive(true);
}

void CheckPointCollectingContainer::OnDestroy() {
    if (_instance.get() == this) _instance.reset();
}

void CheckPointCollectingContainer::RemapRefs(engine::RefRemap& remap) {
    for (auto& checkpoint : numberOfCheckPoints) remap(checkpoint);
}

engine::SceneObject* CheckPointCollectingContainer::CheckPoint(int index) const {
    // An index out of range gives null, which lets Switch run past the end: with 3 checkpoints,
    // Switch(2, 3) turns the last one off and none on.
    if (index < 0 || index >= Count()) return nullptr;
    return numberOfCheckPoints[static_cast<size_t>(index)].get();
}

void CheckPointCollectingContainer::Switch(int from, int to) const {
    // Switching off first means that equal indices leave the checkpoint on.
    if (engine::SceneObject* old = CheckPoint(from)) old->SetActive(false);
    if (engine::SceneObject* next = CheckPoint(to)) next->SetActive(true);
}

}  // namespace Trelvik
