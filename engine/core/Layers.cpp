/*
 * Keeps one process-wide table of 32 layer names, where a name's index is its layer number and an
 * empty string marks an unnamed layer. Lookups scan the table, masks are built from those lookups,
 * and Define fills empty slots at run time.
 */
#include "engine/core/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::array<std::string, LayerMask::kCount>& Names() {
    static std::array<std::string, LayerMask::kCount> names = [] {
        std::array<std::string, LayerMask::kCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[8] = "Ground";
        n[9] = "IgnoreCollision";
        n[10] = "Minimap";
        n[11] = "Ghost";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i)
        if (!names[i].empty() && names[i] == name) return i;
    return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return Names()[layer];
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // An unknown name adds no bit; Water (4) and UI (5) give 16 | 32 = 48.
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

int LayerMask::Define(std::string_view name) {
    int existing = NameToLayer(name);
    if (existing >= 0) return existing;
    auto& names = Names();
    // The search starts past the built-in names, so unnamed slots 3, 6 and 7 are never handed out.
    for (int i = 12; i < kCount; ++i) {
        if (names[i].empty()) {
            names[i] = std::string(name);
            return i;
        }
    }
    Log::Error("No free layer left for \"" + std::string(name) + "\"");
    return -1;
}

}  // namespace engine
