#pragma once
// The vocabulary of the ads interface: which kind of ad, banner sizes and places, and the events an ad raises.
#include <cstdint>
#include <string>

namespace engine {

// Ads are named by ids that are never reused within a run; 0 names no ad.
using AdId = uint32_t;
inline constexpr AdId kNoAd = 0;

enum class AdKind { Banner, Interstitial, Rewarded };

enum class AdSize {
    Banner,           // the standard 320 × 50 strip
    MediumRectangle,  // 300 × 250
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

enum class AdEventType {
    Loaded,        // the ad is ready to show
    FailedToLoad,  // message says why
    Opening,       // a full-screen ad is taking over the screen
    Closed,        // the full-screen ad is gone again; it has been used up
    FailedToShow,  // rewarded: message says why
    EarnedReward,  // rewarded: watched to its reward point; reward says what it pays
};

struct AdReward {
    std::string type;
    double amount = 0.0;
};

struct AdEvent {
    AdEventType type = AdEventType::Loaded;
    AdId ad = kNoAd;
    AdKind kind = AdKind::Banner;
    std::string message;  // FailedToLoad, FailedToShow
    AdReward reward;      // EarnedReward
};

const char* ToString(AdKind kind);
const char* ToString(AdSize size);
const char* ToString(AdPosition position);
const char* ToString(AdEventType type);

}  // namespace engine
