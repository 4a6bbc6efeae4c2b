#pragma once
// Ads: where the game finds the ads provider. There is always one: until a provider is installed, a
// NullAdProvider stands in, under which nothing ever loads. Main thread only; never swap the provider from
// inside one of its own listeners.
#include <memory>
#include <utility>

#include "engine/ads/AdProvider.h"

namespace engine {

class Ads {
public:
    static AdProvider& Provider();
    // Takes ownership; nullptr goes back to the stand-in. Ads and listeners of the old provider are gone with it.
    static void SetProvider(std::unique_ptr<AdProvider> provider);

    // Installs a new T and returns it (tests: auto& ads = Ads::Use<ScriptedAdProvider>();).
    template <class T, class... Args>
    static T& Use(Args&&... args) {
        auto provider = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *provider;
        SetProvider(std::move(provider));
        return ref;
    }
};

}  // namespace engine
