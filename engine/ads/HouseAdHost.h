#pragma once
// HouseAdHost: the house ads' foothold in the scene — it sits on the ads' overlay canvas and moves the provider
// on each frame with unscaled time. The provider removes it when the provider goes.
#include "engine/core/Component.h"

namespace engine {

class HouseAdProvider;

class HouseAdHost : public Behaviour {
    BR_COMPONENT(HouseAdHost)
public:
    // Not owned; the provider outlives its host or destroys it first.
    HouseAdProvider* provider = nullptr;

    void Update() override;
};

}  // namespace engine
