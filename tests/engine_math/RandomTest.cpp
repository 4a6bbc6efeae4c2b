/*
 * Checks the shared random generator for repeatability, ranges and even spread. All draws go
 * through static calls on one state, so each test seeds it first and doesn't depend on what ran
 * before. The statistical checks use many draws from a fixed seed with limits well outside normal
 * scatter, so they give the same result on each run. A change to the generator or to the order of
 * its draws produces different samples, though the limits should still hold.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Vec.h"

namespace {

using engine::Random;

// A mix of every kind of draw, so the test notices a change to any of them.
std::vector<float> DrawMix() {
    // Each round adds 11 numbers, 550 in all. If one kind of draw used up a different amount of
    // randomness, everything after it would shift and the comparison would fail.
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        out.push_back(Random::Range(-5.0f, 5.0f));
        out.push_back(Random::Value());
        engine::Vector3 p = Random::InsideUnitSphere();
        out.insert(out.end(), {p.x, p.y, p.z});
        engine::Vector3 d = Random::OnUnitSphere();
        out.insert(out.end(), {d.x, d.y, d.z});
        engine::Vector2 c = Random::InsideUnitCircle();
        out.insert(out.end(), {c.x, c.y});
    }
    return out;
}

TEST(Random, SameSeedSameSequenceAndStateResumesExactly) {
    Random::InitState(7);
    std::vector<float> first = DrawMix();
    Random::InitState(7);
    EXPECT_EQ(DrawMix(), first);
    Random::InitState(8);
    EXPECT_NE(DrawMix(), first);

    Random::InitState(99);
    DrawMix();
    // The state is taken in the middle of a sequence. The extra DrawMix below moves the generator
    // on, so only a full restore can repeat next.
    Random::State saved = Random::GetState();
    std::vector<float> next = DrawMix();
    DrawMix();
    Random::SetState(saved);
    EXPECT_EQ(DrawMix(), next);

    // All-zero is the one state the generator cannot leave; it is replaced by a seeded one.
    Random::SetState(Random::State{{0, 0, 0, 0}});
    // Two draws are looked at because a single zero is a legitimate result.
    uint32_t a = Random::NextUInt(), b = Random::NextUInt();
    EXPECT_TRUE(a != 0 || b != 0);
}

TEST(Random, IntRangeExcludesTheUpperEnd) {
    struct Case {
        int a, b;
    };
    // INT_MIN to INT_MAX spans more than an int can hold, so the width can't be computed as a
    // signed int. The last row has just two possible values, next to the top limit.
    const Case cases[] = {{0, 1}, {5, 9}, {-10, -5}, {-3, 3}, {0, 2}, {INT_MIN, INT_MAX}, {INT_MAX - 2, INT_MAX}};
    Random::InitState(1);
    for (const auto& c : cases) {
        std::map<int, int> seen;
        for (int i = 0; i < 4000; ++i) {
            int v = Random::Range(c.a, c.b);
            ASSERT_GE(v, c.a) << c.a << ".." << c.b;
            ASSERT_LT(v, c.b) << c.a << ".." << c.b;
            ++seen[v];
        }
        // The subtraction is done in long long to avoid overflow. Only narrow ranges can be
        // expected to show every value in 4000 draws.
        if (static_cast<long long>(c.b) - c.a <= 10) {
            EXPECT_EQ(static_cast<long long>(seen.size()), static_cast<long long>(c.b) - c.a) << "every value drawn";
        }
    }
    // b ≤ a gives a.
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_EQ(Random::Range(5, 2), 5);
    // The player's grid slot with 8 racers: 5, 6 or 7.
    for (int i = 0; i < 200; ++i) {
        int slot = Random::Range(5, 8);
        EXPECT_TRUE(slot >= 5 && slot <= 7);
    }
}

TEST(Random, IntRangeIsUniform) {
    Random::InitState(3);
    int counts[10] = {};
    for (int i = 0; i < 100000; ++i) ++counts[Random::Range(0, 10)];
    // Each count scatters by about 95 around 10000, so 500 is more than five times that.
    for (int c : counts) EXPECT_NEAR(c, 10000, 500);
}

TEST(Random, FloatDrawsStayWithinBothEnds) {
    Random::InitState(5);
    double sum = 0;
    for (int i = 0; i < 100000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        float w = Random::Range(0.01f, 0.25f);
        ASSERT_GE(w, 0.01f);
        // The ends aren't exact in float, and low + t × (high − low) can round just past the top,
        // so the helper must keep the result inside.
        ASSERT_LE(w, 0.25f);
        float r = Random::Range(0.1f, 0.3f);
        ASSERT_GE(r, 0.1f);
        ASSERT_LE(r, 0.3f);
        // Swapped ends still give a value between them, unlike the int version, which returns its
        // first argument.
        float reversed = Random::Range(5.0f, 1.0f);
        ASSERT_GE(reversed, 1.0f);
        ASSERT_LE(reversed, 5.0f);
    }
    EXPECT_NEAR(sum / 100000, 0.5, 0.01);
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, PointsFillTheBallDiscAndSphereEvenly) {
    Random::InitState(11);
    const int n = 40000;
    int innerBall = 0, innerDisc = 0;
    engine::Vector3 ballSum(0), sphereSum(0);
    for (int i = 0; i < n; ++i) {
        engine::Vector3 p = Random::InsideUnitSphere();
        ASSERT_LE(engine::Vec::SqrMagnitude(p), 1.0f);
        // Drawing the radius evenly would put half of the points in here. An even fill puts 0.5³ =
        // 0.125 in the ball and 0.5² = 0.25 in the disc.
        if (engine::Vec::Magnitude(p) < 0.5f) ++innerBall;
        ballSum += p;

        engine::Vector2 c = Random::InsideUnitCircle();
        ASSERT_LE(engine::Vec::SqrMagnitude(c), 1.0f);
        if (engine::Vec::Magnitude(c) < 0.5f) ++innerDisc;

        engine::Vector3 d = Random::OnUnitSphere();
        ASSERT_NEAR(engine::Vec::Magnitude(d), 1.0f, 1e-5f);
        sphereSum += d;
    }
    // Uniform in volume (area): an eighth of the ball, a quarter of the disc lies within half the radius.
    EXPECT_NEAR(innerBall / double(n), 0.125, 0.01);
    EXPECT_NEAR(innerDisc / double(n), 0.25, 0.01);
    // Points without a favoured direction cancel out, so their average lies near the centre.
    EXPECT_LT(engine::Vec::Magnitude(ballSum / float(n)), 0.02f);
    EXPECT_LT(engine::Vec::Magnitude(sphereSum / float(n)), 0.02f);
}

}  // namespace
