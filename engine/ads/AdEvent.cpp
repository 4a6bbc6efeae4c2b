/*
 * Turns the ads enumerations into fixed English names, one overload per enumeration, chosen by the
 * argument's type. The names match the enumerators letter for letter and are string literals, so
 * callers may keep the pointer and must not free it.
 */
#include "engine/ads/AdEvent.h"

namespace engine {

const char* ToString(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return "Banner";
        case AdKind::Interstitial:
            return "Interstitial";
        case AdKind::Rewarded:
            return "Rewarded";
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer; the
    // result is then still a printable string, not null.
    return "?";
}

const char* ToString(AdSize size) {
    switch (size) {
        case AdSize::Banner:
            return "Banner";
        case AdSize::MediumRectangle:
            return "MediumRectangle";
    }
    return "?";
}

const char* ToString(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return "Top";
        case AdPosition::Bottom:
            return "Bottom";
        case AdPosition::TopLeft:
            return "TopLeft";
        case AdPosition::TopRight:
            return "TopRight";
        case AdPosition::BottomLeft:
            return "BottomLeft";
        case AdPosition::BottomRight:
            return "BottomRight";
        case AdPosition::Center:
            return "Center";
    }
    return "?";
}

// A new enumerator needs its own case here, or it prints as "?".
const char* ToString(AdEventType type) {
    switch (type) {
        case AdEventType::Loaded:
            return "Loaded";
        case AdEventType::FailedToLoad:
            return "FailedToLoad";
        case AdEventType::Opening:
            return "Opening";
        case AdEventType::Closed:
            return "Closed";
        case AdEventType::FailedToShow:
            return "FailedToShow";
        case AdEventType::EarnedReward:
            return "EarnedReward";
    }
    return "?";
}

}  // namespace engine
