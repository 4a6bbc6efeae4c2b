#pragma once
// Named layers (0..31) and tags. The physics layer matrix decides what meets what; ray casts take layer masks.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr int kCount = 32;
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed layer.
    static std::string_view LayerToName(int layer);
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    // Names a free layer (content may add its own); returns the layer or -1 when all are taken.
    static int Define(std::string_view name);
    static constexpr uint32_t kAll = 0xffffffffu;
};

}  // namespace engine
