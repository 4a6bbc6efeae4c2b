#pragma once
// MapTrackOutline: the road drawn on the canvas minimap, under the markers. The route's nodes are joined by thin
// bars, placed like the markers (around the player, scaled to the radar distance) and cut at the map's rim.
// The bars are made once, when the route is first known, each turned along its piece of road; after that a
// frame only slides and cuts them, and only when the player or the map's scale moved.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Transform.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"

namespace Trelvik {

class MapTrackOutline : public engine::Behaviour {
    BR_COMPONENT(MapTrackOutline)
public:
    // The route's holder; its children in order are the nodes. The race's route when unset.
    engine::Ref<engine::Transform> route;
    float lineWidth = 5.0f;
    engine::Color color = engine::Color(1.0f, 1.0f, 1.0f, 0.85f);
    // How far inside the rim the line stops, matching the markers' half size.
    float inset = 3.0f;

    void LateUpdate() override;
    void RemapRefs(engine::RefRemap& remap) override;

    int segmentCount() const { return static_cast<int>(bars_.size()); }
    // A segment's bar: shown, and where it lies on the map.
    const engine::Image* bar(int index) const { return bars_[static_cast<size_t>(index)].get(); }

private:
    bool TakeRoute();
    void Draw(int index, engine::Vector2 a, engine::Vector2 b, float rim);

    std::vector<engine::Vector3> nodes_;
    std::vector<engine::Ref<engine::Image>> bars_;
    // What the bars were last placed for: the player's x, z, the rim and map units per metre.
    bool drawn_ = false;
    engine::Vector2 drawnAt_{0.0f};
    float drawnRim_ = 0.0f;
    float drawnPerUnit_ = 0.0f;
};

}  // namespace Trelvik
