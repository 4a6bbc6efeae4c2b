/*
 * Holds the one current provider in a function-local static, made on first use.
 */
#include "engine/ads/Ads.h"

#include "engine/ads/NullAdProvider.h"

namespace engine {
namespace {
std::unique_ptr<AdProvider>& Current() {
    static std::unique_ptr<AdProvider> provider = std::make_unique<NullAdProvider>();
    return provider;
}
}  // namespace

AdProvider& Ads::Provider() {
    return *Current();
}

void Ads::SetProvider(std::unique_ptr<AdProvider> provider) {
    // The assignment destroys the old provider, so references to it end here.
    Current() = provider ? std::move(provider) : std::make_unique<NullAdProvider>();
}

}  // namespace engine
