#pragma once
// MarkerGroup: the rectangle of the canvas minimap that the markers' images are placed under.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace Trelvik {

class MarkerGroup : public engine::Behaviour {
    BR_COMPONENT(MarkerGroup)
public:
    engine::RectTransform* rect() const { return GetComponent<engine::RectTransform>(); }
};

}  // namespace Trelvik
