/*
 * Passes each frame's unscaled time to the provider, if one is set.
 */
#include "engine/ads/HouseAdHost.h"

#include "engine/ads/HouseAdProvider.h"
#include "engine/core/Time.h"

namespace engine {

void HouseAdHost::Update() {
    if (provider) provider->Update(Time::unscaledDeltaTime());
}

}  // namespace engine
