#pragma once
// CheckPointCollectingContainer: the checkpoints of the checkpoint mission, in the order they are collected. One
// is live at a time; the others stay switched off, so only the live one can be driven through.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace Trelvik {

class CheckPointCollectingContainer : public engine::Behaviour {
    BR_COMPONENT(CheckPointCollectingContainer)
public:
    std::vector<engine::Ref<engine::SceneObject>> numberOfCheckPoints;

    static inline engine::Ref<CheckPointCollectingContainer> _instance;

    // Every checkpoint off, then checkpoint 0 on.
    void Start() override;
    void OnDestroy() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // Checkpoint `index`, or null when there is none.
    engine::SceneObject* CheckPoint(int index) const;
    int Count() const { return static_cast<int>(numberOfCheckPoints.size()); }
    // The live checkpoint moves on from `from` to `to`.
    void Switch(int from, int to) const;
};

}  // namespace Trelvik
