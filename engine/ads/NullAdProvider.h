#pragma once
// NullAdProvider: the provider in place until the game installs a real one. Ads can be created and asked to
// load, but nothing ever loads or shows, and no event is raised — a game without ads simply never sees one.
#include "engine/ads/AdProvider.h"

namespace engine {

class NullAdProvider : public AdProvider {
public:
    AdId CreateBanner(std::string_view, AdSize, AdPosition) override { return NewAdId(); }
    AdId CreateInterstitial(std::string_view) override { return NewAdId(); }
    AdId CreateRewarded(std::string_view) override { return NewAdId(); }
    void Load(AdId) override {}
    bool IsLoaded(AdId) const override { return false; }
    void Show(AdId) override {}
    void Hide(AdId) override {}

protected:
    void DestroyAd(AdId) override {}
};

}  // namespace engine
