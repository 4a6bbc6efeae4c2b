/*
 * Keeps a table of live ads beside a log of the calls made on them, so a test can ask both what an
 * ad is now and what was requested. Load and Show raise no event and never mark an ad loaded. That
 * happens only through the Raise methods, which update the ad's state where needed and then go
 * through RaiseFor to the base class. A destroyed ad leaves the table but stays in the log and in
 * the newest-per-kind record.
 */
#include "engine/ads/ScriptedAdProvider.h"

#include <algorithm>

namespace engine {

std::string AdCall::ToString() const {
    auto id = std::to_string(ad);
    switch (type) {
        case AdCallType::CreateBanner:
            return "CreateBanner(" + unitId + ", " + engine::ToString(size) + ", " + engine::ToString(position) +
                   ") -> " + id;
        case AdCallType::CreateInterstitial:
            return "CreateInterstitial(" + unitId + ") -> " + id;
        case AdCallType::CreateRewarded:
            return "CreateRewarded(" + unitId + ") -> " + id;
        case AdCallType::Load:
            return "Load(" + id + ")";
        case AdCallType::Show:
            return "Show(" + id + ")";
        case AdCallType::Hide:
            return "Hide(" + id + ")";
        case AdCallType::Destroy:
            return "Destroy(" + id + ")";
    }
    // Reached only when type holds a value outside the enumerators, since each case above returns.
    return "?";
}

AdId ScriptedAdProvider::Create(AdCallType call, AdKind kind, std::string_view unitId, AdSize size,
                                AdPosition position) {
    AdId id = NewAdId();
    ads_.push_back({id, Ad{kind, std::string(unitId), size, position}});
    calls_.push_back({call, id, std::string(unitId), size, position});
    // The kind's numeric value indexes a three-entry array, so it must stay within 0 to 2.
    lastCreated_[static_cast<int>(kind)] = id;
    return id;
}

AdId ScriptedAdProvider::CreateBanner(std::string_view unitId, AdSize size, AdPosition position) {
    return Create(AdCallType::CreateBanner, AdKind::Banner, unitId, size, position);
}

AdId ScriptedAdProvider::CreateInterstitial(std::string_view unitId) {
    // Size and position are fillers here; AdCall::ToString leaves them out for full-screen ads.
    return Create(AdCallType::CreateInterstitial, AdKind::Interstitial, unitId, AdSize::Banner, AdPosition::Top);
}

AdId ScriptedAdProvider::CreateRewarded(std::string_view unitId) {
    return Create(AdCallType::CreateRewarded, AdKind::Rewarded, unitId, AdSize::Banner, AdPosition::Top);
}

void ScriptedAdProvider::Load(AdId ad) {
    // Logged before the lookup, so a call with a stale id still counts in CountCalls though no
    // ad's loadCalls moves.
    calls_.push_back({AdCallType::Load, ad, {}});
    if (Ad* a = FindMutable(ad)) ++a->loadCalls;
}

bool ScriptedAdProvider::IsLoaded(AdId ad) const {
    const Ad* a = Find(ad);
    return a && a->loaded;
}

void ScriptedAdProvider::Show(AdId ad) {
    calls_.push_back({AdCallType::Show, ad, {}});
    if (Ad* a = FindMutable(ad)) {
        ++a->showCalls;
        a->hidden = false;
    }
}

void ScriptedAdProvider::Hide(AdId ad) {
    calls_.push_back({AdCallType::Hide, ad, {}});
    if (Ad* a = FindMutable(ad)) a->hidden = true;
}

void ScriptedAdProvider::DestroyAd(AdId ad) {
    calls_.push_back({AdCallType::Destroy, ad, {}});
    ads_.erase(std::remove_if(ads_.begin(), ads_.end(), [ad](const Slot& s) { return s.id == ad; }), ads_.end());
}

bool ScriptedAdProvider::RaiseLoaded(AdId ad) {
    // Set before the event goes out, so a handler that asks IsLoaded already gets true.
    if (Ad* a = FindMutable(ad)) a->loaded = true;
    return RaiseFor(ad, AdEventType::Loaded);
}

bool ScriptedAdProvider::RaiseFailedToLoad(AdId ad, std::string_view message) {
    if (Ad* a = FindMutable(ad)) a->loaded = false;
    return RaiseFor(ad, AdEventType::FailedToLoad, message);
}

bool ScriptedAdProvider::RaiseOpening(AdId ad) {
    return RaiseFor(ad, AdEventType::Opening);
}

bool ScriptedAdProvider::RaiseClosed(AdId ad) {
    // A closed ad needs another RaiseLoaded before IsLoaded is true again; RaiseFailedToShow, by
    // contrast, leaves the flag alone.
    if (Ad* a = FindMutable(ad)) a->loaded = false;
    return RaiseFor(ad, AdEventType::Closed);
}

bool ScriptedAdProvider::RaiseFailedToShow(AdId ad, std::string_view message) {
    return RaiseFor(ad, AdEventType::FailedToShow, message);
}

bool ScriptedAdProvider::RaiseEarnedReward(AdId ad, std::string_view type, double amount) {
    return RaiseFor(ad, AdEventType::EarnedReward, {}, AdReward{std::string(type), amount});
}

// Copies what the event needs out of the ad before Raise and doesn't touch the pointer afterwards,
// so a handler may create or destroy ads without leaving it dangling here.
bool ScriptedAdProvider::RaiseFor(AdId ad, AdEventType type, std::string_view message, AdReward reward) {
    const Ad* a = Find(ad);
    if (!a) return false;
    AdEvent event;
    event.type = type;
    event.ad = ad;
    event.kind = a->kind;
    event.message = std::string(message);
    event.reward = std::move(reward);
    Raise(event);
    return true;
}

std::vector<std::string> ScriptedAdProvider::CallLog() const {
    std::vector<std::string> log;
    log.reserve(calls_.size());
    for (const auto& c : calls_) log.push_back(c.ToString());
    return log;
}

int ScriptedAdProvider::CountCalls(AdCallType type) const {
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [type](const AdCall& c) { return c.type == type; }));
}

// The result points into ads_, so a later create or destroy can invalidate it; look the ad up
// again instead of keeping it.
const ScriptedAdProvider::Ad* ScriptedAdProvider::Find(AdId ad) const {
    for (const auto& s : ads_)
        if (s.id == ad) return &s.ad;
    return nullptr;
}

ScriptedAdProvider::Ad* ScriptedAdProvider::FindMutable(AdId ad) {
    return const_cast<Ad*>(static_cast<const ScriptedAdProvider*>(this)->Find(ad));
}

bool ScriptedAdProvider::IsVisible(AdId ad) const {
    const Ad* a = Find(ad);
    // A new banner starts with hidden false, so RaiseLoaded alone makes it visible; after Hide it
    // takes a Show.
    return a && a->kind == AdKind::Banner && a->loaded && !a->hidden;
}

AdId ScriptedAdProvider::LastCreated(AdKind kind) const {
    return lastCreated_[static_cast<int>(kind)];
}

}  // namespace engine
