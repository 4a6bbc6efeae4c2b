#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {

constexpr uint32_t SplitMix32(uint32_t& x) {
    uint32_t z = (x += 0x9e3779b9u);
    z = (z ^ (z >> 16)) * 0x85ebca6bu;
    z = (z ^ (z >> 13)) * 0xc2b2ae35u;
    return z ^ (z >> 16);
}

constexpr Random::State Seeded(uint32_t seed) {
    Random::State st{};
    for (uint32_t& word : st.s) word = SplitMix32(seed);
    // splitmix32 is a bijection of its counter, so four consecutive outputs are never all zero.
    return st;
}

// Constant-initialised, so draws made during other static set-up already see the seeded state.
constinit Random::State g_state = Seeded(0);

uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// A uniform float in −1 .. 1, both ends included.
float Signed() {
    return Random::Value() * 2.0f - 1.0f;
}

}  // namespace

void Random::InitState(uint32_t seed) {
    g_state = Seeded(seed);
}

Random::State Random::GetState() {
    return g_state;
}

void Random::SetState(const State& state) {
    g_state = state;
    if (state.s[0] == 0 && state.s[1] == 0 && state.s[2] == 0 && state.s[3] == 0) g_state = Seeded(0);
}

uint32_t Random::NextUInt() {
    uint32_t* s = g_state.s;
    uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    // Lemire's multiply-and-reject: unbiased for every span, usually without a second draw.
    uint64_t m = static_cast<uint64_t>(NextUInt()) * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextUInt()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(m >> 32));
}

float Random::Value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 − 1 reaches both 0 and 1.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float a, float b) {
    float v = a + (b - a) * Value();
    // Rounding in a + (b − a) · u may step a hair past an end; keep the ends inclusive and never beyond.
    float lo = a < b ? a : b;
    float hi = a < b ? b : a;
    return v < lo ? lo : (v > hi ? hi : v);
}

Vector3 Random::InsideUnitSphere() {
    // Rejection from the cube: exact and uniform, and uses no library trigonometry that could differ by machine.
    for (;;) {
        Vector3 p(Signed(), Signed(), Signed());
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 p(Signed(), Signed());
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        Vector3 p(Signed(), Signed(), Signed());
        float sqr = glm::dot(p, p);
        if (sqr <= 1.0f && sqr > 1e-4f) return p / std::sqrt(sqr);
    }
}

}  // namespace engine
