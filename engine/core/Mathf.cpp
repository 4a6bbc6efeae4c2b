#include "engine/core/Mathf.h"

#include <algorithm>

namespace engine {

float Mathf::RoundToEven(float value) {
    if (!std::isfinite(value)) return value;
    float lower = std::floor(value);
    float fraction = value - lower;  // exact for floats
    if (fraction > 0.5f) return lower + 1.0f;
    if (fraction < 0.5f) return lower;
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

namespace {
int SaturateToInt(float value) {
    if (std::isnan(value)) return 0;
    // 2^31 is exactly representable; anything at or beyond it saturates.
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (value < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
}  // namespace

int Mathf::RoundToInt(float value) {
    return SaturateToInt(RoundToEven(value));
}
int Mathf::FloorToInt(float value) {
    return SaturateToInt(std::floor(value));
}
int Mathf::CeilToInt(float value) {
    return SaturateToInt(std::ceil(value));
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // The spring's exact exponential decay, approximated by a short series that is accurate for the small
    // omega · dt of a frame and stays stable for large ones.
    smoothTime = std::max(0.0001f, smoothTime);
    if (deltaTime <= 0.0f) return current;
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    float limitedTarget = current - change;

    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = limitedTarget + (change + temp) * decay;

    // Arriving early is fine; passing the target is not.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

namespace {
// A well-mixed 32-bit hash of a lattice point; picks the gradient there.
uint32_t HashCell(uint32_t ix, uint32_t iy) {
    uint32_t h = ix * 0x8da6b343u ^ iy * 0xd8163841u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// Eight unit gradients, evenly spaced round the circle.
float GradientDot(uint32_t hash, float dx, float dy) {
    constexpr float d = 0.70710678f;
    static constexpr float gx[8] = {1, d, 0, -d, -1, -d, 0, d};
    static constexpr float gy[8] = {0, d, 1, d, 0, -d, -1, -d};
    uint32_t i = hash & 7u;
    return gx[i] * dx + gy[i] * dy;
}

// Quintic fade: zero first and second derivatives at the cell edges, so the noise has no visible creases.
float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}
}  // namespace

float Mathf::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    float fx = std::floor(x);
    float fy = std::floor(y);
    // Lattice coordinates wrap modulo 2^32 so huge inputs stay defined; the pattern simply repeats.
    uint32_t ix = static_cast<uint32_t>(static_cast<int64_t>(std::fmod(fx, 4294967296.0f)));
    uint32_t iy = static_cast<uint32_t>(static_cast<int64_t>(std::fmod(fy, 4294967296.0f)));
    float dx = x - fx;
    float dy = y - fy;

    float n00 = GradientDot(HashCell(ix, iy), dx, dy);
    float n10 = GradientDot(HashCell(ix + 1u, iy), dx - 1.0f, dy);
    float n01 = GradientDot(HashCell(ix, iy + 1u), dx, dy - 1.0f);
    float n11 = GradientDot(HashCell(ix + 1u, iy + 1u), dx - 1.0f, dy - 1.0f);

    float u = Fade(dx);
    float v = Fade(dy);
    float nx0 = n00 + (n10 - n00) * u;
    float nx1 = n01 + (n11 - n01) * u;
    float n = nx0 + (nx1 - nx0) * v;
    // With unit gradients the 2D sum stays within ±√2/2; scale it to ±1, then to 0 .. 1.
    return Clamp01(0.5f + 0.5f * 1.41421356f * n);
}

}  // namespace engine
