#pragma once
// FlagCollectingContainer: the pick-up and drop points of the flag mission, in pairs: the flag picked up at
// pickUpFlags[i] is delivered at dropFlags[i]. One point is live at a time, so only it can be driven through.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace Trelvik {

class FlagCollectingContainer : public engine::Behaviour {
    BR_COMPONENT(FlagCollectingContainer)
public:
    std::vector<engine::Ref<engine::SceneObject>> pickUpFlags;
    std::vector<engine::Ref<engine::SceneObject>> dropFlags;

    static inline engine::Ref<FlagCollectingContainer> _instance;

    // Every pair off, then pick-up point 0 on.
    void Start() override;
    void OnDestroy() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // Point `index` of its list, or null when there is none.
    engine::SceneObject* PickUp(int index) const { return At(pickUpFlags, index); }
    engine::SceneObject* Drop(int index) const { return At(dropFlags, index); }
    int Count() const { return static_cast<int>(pickUpFlags.size()); }

private:
    static engine::SceneObject* At(const std::vector<engine::Ref<engine::SceneObject>>& points, int index);
};

}  // namespace Trelvik
