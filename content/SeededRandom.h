#pragma once
// SeededRandom: a small generator of its own for laying out content, so a track's scenery depends on its
// design's seed alone — never on the game's shared generator or the order scenes were built in.
#include <cstdint>

namespace content {

class SeededRandom {
public:
    explicit SeededRandom(uint32_t seed) : state_(seed) {}

    // splitmix32: every seed, 0 included, gives a well-mixed sequence.
    uint32_t Next() {
        uint32_t z = (state_ += 0x9e3779b9u);
        z = (z ^ (z >> 16)) * 0x85ebca6bu;
        z = (z ^ (z >> 13)) * 0xc2b2ae35u;
        return z ^ (z >> 16);
    }
    // 0 .. 1, both ends included.
    float Value() { return static_cast<float>(Next() >> 8) / static_cast<float>(0xffffff); }
    float Range(float a, float b) { return a + (b - a) * Value(); }
    // a .. b − 1; a when b ≤ a.
    int Range(int a, int b) { return b <= a ? a : a + static_cast<int>(Next() % static_cast<uint32_t>(b - a)); }

private:
    uint32_t state_;
};

}  // namespace content
