#pragma once
// Color: red, green, blue and alpha, each 0 .. 1 (values above 1 are allowed for glowing lights). Colours are
// authored and lit as they are written (no gamma conversion), which keeps the saturated low-poly look simple.
#include <cstdint>

#include "engine/core/MathTypes.h"

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    // From 0 .. 255 channels, as colour pickers show them.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    }
    // 0xRRGGBB.
    static constexpr Color FromHex(uint32_t rgb, float a = 1.0f) {
        return Color(((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a);
    }
    // t clamped to 0 .. 1.
    static Color Lerp(const Color& from, const Color& to, float t);

    constexpr Color WithAlpha(float alpha) const { return Color(r, g, b, alpha); }
    // Multiplies red, green and blue (not alpha): darker trim from a paint colour.
    constexpr Color Scaled(float k) const { return Color(r * k, g * k, b * k, a); }
    // 0xAABBGGRR, the byte order of an RGBA8 pixel in memory; channels clamped.
    uint32_t ToRgba8() const;
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

    Vector4 ToVector4() const { return Vector4(r, g, b, a); }
    Vector3 rgb() const { return Vector3(r, g, b); }

    constexpr Color operator*(const Color& o) const { return Color(r * o.r, g * o.g, b * o.b, a * o.a); }
    constexpr Color operator*(float k) const { return Color(r * k, g * k, b * k, a * k); }
    constexpr Color operator+(const Color& o) const { return Color(r + o.r, g + o.g, b + o.b, a + o.a); }
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return Color(1, 1, 1, 1); }
    static constexpr Color Black() { return Color(0, 0, 0, 1); }
    static constexpr Color Clear() { return Color(0, 0, 0, 0); }
    static constexpr Color Red() { return Color(1, 0, 0, 1); }
    static constexpr Color Green() { return Color(0, 1, 0, 1); }
    static constexpr Color Blue() { return Color(0, 0, 1, 1); }
    static constexpr Color Yellow() { return Color(1, 0.92f, 0.016f, 1); }
    static constexpr Color Cyan() { return Color(0, 1, 1, 1); }
    static constexpr Color Magenta() { return Color(1, 0, 1, 1); }
    static constexpr Color Gray() { return Color(0.5f, 0.5f, 0.5f, 1); }
};

}  // namespace engine
