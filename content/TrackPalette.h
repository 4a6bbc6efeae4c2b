#pragma once
// TrackPalette: the colours tracks are painted in — saturated, a little varied so large surfaces do not look
// flat, and the same on every track so the game reads as one world.
#include <cstdint>

#include "engine/render/Color.h"

namespace content {

struct TrackPalette {
    static constexpr engine::Color Asphalt() { return engine::Color(0.17f, 0.17f, 0.19f); }
    static constexpr engine::Color Line() { return engine::Color(0.93f, 0.93f, 0.90f); }
    static constexpr engine::Color KerbRed() { return engine::Color(0.82f, 0.10f, 0.09f); }
    static constexpr engine::Color KerbWhite() { return engine::Color(0.95f, 0.95f, 0.93f); }
    static constexpr engine::Color Chequer() { return engine::Color(0.06f, 0.06f, 0.07f); }
    static constexpr engine::Color Grass() { return engine::Color(0.32f, 0.58f, 0.22f); }
    static constexpr engine::Color Verge() { return engine::Color(0.36f, 0.55f, 0.24f); }
    static constexpr engine::Color Concrete() { return engine::Color(0.72f, 0.72f, 0.69f); }
    static constexpr engine::Color Tyre() { return engine::Color(0.08f, 0.08f, 0.09f); }
    static constexpr engine::Color Trunk() { return engine::Color(0.42f, 0.27f, 0.14f); }
    static constexpr engine::Color Rock() { return engine::Color(0.52f, 0.51f, 0.49f); }
    static constexpr engine::Color Nitro() { return engine::Color(0.15f, 0.55f, 1.0f); }
    static constexpr engine::Color CheckpointBlue() { return engine::Color(0.10f, 0.45f, 0.95f); }
    static constexpr engine::Color SpeedTrapOrange() { return engine::Color(1.0f, 0.55f, 0.08f); }

    // A stable hash of a grid position in -1 .. 1, for colour noise that does not depend on build order.
    static float Noise(int32_t a, int32_t b) {
        uint32_t h = static_cast<uint32_t>(a) * 0x8da6b343u ^ static_cast<uint32_t>(b) * 0xd8163841u;
        h = (h ^ (h >> 13)) * 0x85ebca6bu;
        h ^= h >> 16;
        return (h & 0xffff) / 32767.5f - 1.0f;
    }
    // c brightened or darkened by amount (−1 .. 1 times a few percent).
    static engine::Color Vary(const engine::Color& c, float amount) {
        return engine::Color(c.r * (1 + amount), c.g * (1 + amount), c.b * (1 + amount), c.a);
    }
};

}  // namespace content
