#pragma once
// Random: the game's one seedable generator. The algorithm is fixed (xoshiro128**, seeded through splitmix32),
// and every draw below is built from its raw 32-bit outputs with plain arithmetic, so a seed gives the same
// sequence on every machine and standard library. Main thread only.
#include <cstdint>

#include "engine/core/MathTypes.h"

namespace engine {

class Random {
public:
    struct State {
        uint32_t s[4];
        bool operator==(const State&) const = default;
    };

    // Restarts the sequence from seed. Before the first call the generator runs from seed 0.
    static void InitState(uint32_t seed);
    // The whole generator position, to continue a sequence later (replays, tests).
    static State GetState();
    // Restores a position from GetState. An all-zero state (which the algorithm cannot leave) reseeds from 0.
    static void SetState(const State& state);

    // A uniform whole number in a .. b − 1; a itself when b ≤ a.
    static int Range(int a, int b);
    // A uniform float from a to b, both ends included (a value between them when b < a).
    static float Range(float a, float b);
    // A uniform float in 0 .. 1, both ends included.
    static float Value();
    // A uniform point in the ball, or on the disc, of radius 1 (edge included).
    static Vector3 InsideUnitSphere();
    static Vector2 InsideUnitCircle();
    // A uniform unit direction.
    static Vector3 OnUnitSphere();

    // The next raw 32 bits.
    static uint32_t NextUInt();
};

}  // namespace engine
