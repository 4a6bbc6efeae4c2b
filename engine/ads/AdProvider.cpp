/*
 * Keeps a provider's listeners and hands events to them. Entries taken off are at first only
 * marked removed; Compact erases them once no Raise is running, so the indices a running Raise
 * walks by stay valid.
 */
#include "engine/ads/AdProvider.h"

#include <algorithm>

namespace engine {
namespace {
// Kept outside the class objects, so an id from one provider does not name an ad of the next;
// starting at 1 leaves 0 for no ad.
AdId g_nextAdId = 1;
AdListenerId g_nextListenerId = 1;
}  // namespace

AdId AdProvider::NewAdId() {
    return g_nextAdId++;
}

void AdProvider::Destroy(AdId ad) {
    // kNoAd marks the listeners to all ads, so going on with it would drop those.
    if (ad == kNoAd) return;
    DestroyAd(ad);
    for (auto& e : entries_)
        if (e.ad == ad) e.removed = true;
    if (raising_ == 0) Compact();
}

AdListenerId AdProvider::AddListener(AdId ad, Listener listener) {
    return Add(ad, true, AdEventType::Loaded, std::move(listener));
}

AdListenerId AdProvider::AddListener(AdId ad, AdEventType type, Listener listener) {
    return Add(ad, false, type, std::move(listener));
}

AdListenerId AdProvider::Add(AdId ad, bool allTypes, AdEventType type, Listener listener) {
    // An empty function is refused here, since calling it in Raise would throw.
    if (!listener) return 0;
    AdListenerId id = g_nextListenerId++;
    entries_.push_back({id, ad, allTypes, type, std::make_shared<const Listener>(std::move(listener)), false});
    return id;
}

void AdProvider::RemoveListener(AdListenerId id) {
    for (auto& e : entries_)
        if (e.id == id) e.removed = true;
    if (raising_ == 0) Compact();
}

size_t AdProvider::ListenerCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
}

void AdProvider::Raise(const AdEvent& event) {
    ++raising_;
    // Listeners may add or remove listeners, or destroy the ad: index, count fixed up front, and hold each
    // callable while it runs.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].removed) continue;
        if (entries_[i].ad != kNoAd && entries_[i].ad != event.ad) continue;
        if (!entries_[i].allTypes && entries_[i].type != event.type) continue;
        std::shared_ptr<const Listener> listener = entries_[i].listener;
        (*listener)(event);
    }
    // Raises nest when a listener causes another event; only the outermost one may compact.
    if (--raising_ == 0) Compact();
}

void AdProvider::Compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                   entries_.end());
}

}  // namespace engine
