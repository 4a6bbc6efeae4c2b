/*
 * Sets up the flag mission so that it begins with the first pick-up point on, and looks points up
 * by index, with null for a missing one.
 */
#include "game/career/FlagCollectingContainer.h"

namespace Trelvik {

namespace {
void SetActive(engine::SceneObject* point, bool on) {
    if (point) point->SetActive(on);
}
}  // namespace

void FlagCollectingContainer::Start() {
    _instance = this;
    for (int i = 0; i < Count(); ++i) {
        // Count follows the pick-up list; where the drop list is shorter, Drop returns null and
        // SetActive skips it.
        SetActive(PickUp(i), false);
        SetActive(Drop(i), false);
    }
    SetActive(PickUp(0), true);
}

void FlagCollectingContainer::OnDestroy() {
    if (_instance.get() == this) _instance.reset();
}

void FlagCollectingContainer::RemapRefs(engine::RefRemap& remap) {
    for (auto& point : pickUpFlags) remap(point);
    for (auto& point : dropFlags) remap(point);
}

engine::SceneObject* FlagCollectingContainer::At(const std::vector<engine::Ref<engine::SceneObject>>& points,
                                                 int index) {
    if (index < 0 || static_cast<size_t>(index) >= points.size()) return nullptr;
    return points[static_cast<size_t>(index)].get();
}

}  // namespace Trelvik
