#pragma once
// Mathf: scalar helpers with the meanings the game's components are written against. Angles are in degrees.
// Everything here is a pure function of its arguments (no clocks, no global state), so headless runs repeat.
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/MathTypes.h"

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive float (a denormal); Approximately uses eight of it as its absolute floor.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
    static int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
    static float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    // a + (b − a) · t with t limited to 0 .. 1.
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b, as 0 .. 1 (0 when a == b).
    static float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0f; }
    // Steps current towards target by at most maxDelta, never past it.
    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }

    // The shortest signed turn from current to target, in −180 .. 180 (degrees).
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    // Like Lerp, but turns the short way round across the 0/360 seam.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    // Like MoveTowards, but turns the short way round; lands exactly on target when within maxDelta.
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }

    // Equal within a relative tolerance of 1e-6, with a tiny absolute floor so that values at zero compare.
    static bool Approximately(float a, float b) {
        float scale = std::fmax(std::fabs(a), std::fabs(b));
        return std::fabs(b - a) < std::fmax(1e-6f * scale, Epsilon * 8.0f);
    }

    // Rounds to the nearest whole number, halves to the even neighbour: 44.5 → 44, 45.5 → 46, −0.5 → 0.
    static float RoundToEven(float value);
    // RoundToEven as an int, saturating at the int range (NaN gives 0).
    static int RoundToInt(float value);
    static int FloorToInt(float value);
    static int CeilToInt(float value);

    // t wrapped into 0 .. length (for length > 0).
    static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
    // t bounced back and forth between 0 and length.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
    // 1 for zero and positive values, −1 for negative ones.
    static float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

    // Interpolates from → to with ease-in and ease-out at the ends (t clamped to 0 .. 1).
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = t * t * (3.0f - 2.0f * t);
        return to * t + from * (1.0f - t);
    }

    // A critically damped spring towards target that arrives in about smoothTime seconds and never overshoots.
    // velocity is the caller's state, carried between calls. deltaTime is passed in so the caller names its clock.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float deltaTime);

    // Smooth two-dimensional gradient noise. Values lie in 0 .. 1 (0.5 at whole-number points), change smoothly
    // with x and y, and depend on nothing but x and y.
    static float PerlinNoise(float x, float y);
};

}  // namespace engine
