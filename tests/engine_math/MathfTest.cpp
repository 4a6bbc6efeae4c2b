/*
 * Checks the float helpers against worked values: rounding, angles, interpolation, wrapping,
 * comparison, damping and noise. Most tests call a helper on fixed inputs, comparing exactly where
 * the result must be exact and within a tolerance elsewhere. SmoothDamp keeps its speed in a
 * variable owned by the caller, so its test carries that variable from step to step and clears it
 * before a new run. The noise has no table of expected values; it is sampled over a grid and
 * judged by its range, spread and smoothness.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Mathf.h"

namespace {

using engine::Mathf;

TEST(Mathf, RoundToEvenSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float in;
        float out;
    };
    const Case cases[] = {
        {44.5f, 44},
        {45.5f, 46},
        {-0.5f, 0},
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {-1.5f, -2},
        {-2.5f, -2},
        {2.49999f, 2},
        {2.50001f, 3},
        {-2.50001f, -3},
        {7.0f, 7},
        {16777216.0f, 16777216.0f},
        {-0.4f, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::RoundToEven(c.in), c.out) << c.in;
        // The integer version must follow the same rule. The cast is exact because each expected
        // value is whole and fits an int.
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
    // EXPECT_EQ treats −0 and +0 as equal, so the table can't tell them apart and the sign bit is
    // checked on its own.
    EXPECT_FALSE(std::signbit(Mathf::RoundToEven(-0.5f))) << "-0.5 rounds to +0";
}

// Converting a float that doesn't fit into an int is undefined in C++, so the helper has to limit
// the value before it casts.
TEST(Mathf, RoundToIntSaturatesInsteadOfOverflowing) {
    EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::RoundToInt(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::infinity()), std::numeric_limits<int>::max());
    // NaN fails every ordered comparison, so it needs a result of its own: 0.
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
    // A plain cast drops the fraction and would give 0; floor goes down to −1.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(Mathf, AnglesTakeTheShortWayAcrossTheSeam) {
    struct Case {
        float from, to, delta;
    };
    // The result lies above −180 and up to 180. From 0 to 190 is 190 − 360 = −170, whole turns as
    // in 720 are dropped, and exactly half a turn is +180 even when the target is −180.
    const Case cases[] = {
        {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, 190, -170}, {720, 10, 10},
        {-10, 10, 20}, {0, 0, 0},      {90, 450, 0},  {0, -180, 180}, {179, -179, 2},
    };
    for (const auto& c : cases) EXPECT_NEAR(Mathf::DeltaAngle(c.from, c.to), c.delta, 1e-4f) << c.from << " → " << c.to;

    // The result isn't wrapped: 350 plus half of the 20 degree gap is 360, not 0. Callers that
    // need 0 to 360 must wrap it themselves.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.5f), 0, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 2.0f), -10, 1e-4f) << "t is clamped";
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
    // The gap is 20 and the step 25, so the target is returned as given: 10, not 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 25), 10) << "within reach it lands exactly on the target";
    EXPECT_NEAR(Mathf::MoveTowardsAngle(10, 350, 5), 5, 1e-4f);
}

TEST(Mathf, InterpolationAndSteppingStayWithinTheirEnds) {
    EXPECT_EQ(Mathf::Lerp(2, 4, 0.5f), 3);
    EXPECT_EQ(Mathf::Lerp(2, 4, -1), 2);
    EXPECT_EQ(Mathf::Lerp(2, 4, 3), 4);
    // Without the clamp t = 3 runs past the end: 2 + (4 − 2) × 3 = 8.
    EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 3), 8);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 10), 1);
    EXPECT_EQ(Mathf::InverseLerp(3, 3, 10), 0) << "an empty range gives 0, not NaN";
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    // The step is a size without a sign; the direction comes from the target.
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
    // With t = 0.25 the curve t²(3 − 2t) gives 0.0625 × 2.5 = 0.15625, times 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, -1), 0);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 2), 10);
}

TEST(Mathf, WrappingSignAndClamping) {
    // The result runs from 0 up to but not including the length. std::fmod would keep the sign and
    // give −1 here.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
    EXPECT_FLOAT_EQ(Mathf::Repeat(370, 360), 10);
    EXPECT_FLOAT_EQ(Mathf::Repeat(360, 360), 0);
    // The value goes up to 2 and back, with a period of 4: 2.5 is 0.5 past the top, giving 1.5,
    // and 5 is 1 into the second round.
    EXPECT_FLOAT_EQ(Mathf::PingPong(2.5f, 2), 1.5f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(5, 2), 1);
    EXPECT_FLOAT_EQ(Mathf::PingPong(-0.5f, 2), 0.5f);
    // Zero counts as positive, so the result is never 0 and a caller that cares about zero has to
    // test for it.
    EXPECT_EQ(Mathf::Sign(0), 1);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1);
    EXPECT_EQ(Mathf::Sign(-2), -1);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-5.0f, 0.0f, 3.0f), 0);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1);
}

TEST(Mathf, ApproximatelyIsRelativeWithATinyAbsoluteFloor) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // The allowed gap grows with the values: 0.5 passes at a million, while 0.00001 is already too
    // much at 1.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    // Around zero a relative tolerance shrinks to nothing, so the tiny absolute floor decides.
    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-44f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-40f));
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    EXPECT_FLOAT_EQ(90 * Mathf::Deg2Rad, 1.5707964f);
    EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180);
}

TEST(Mathf, SmoothDampArrivesWithoutOvershootAndKeepsToMaxSpeed) {
    float value = 0, velocity = 0;
    float previous = value;
    for (int i = 0; i < 200; ++i) {
        // velocity is updated by each call and fed into the next. 200 steps of 0.02 s make 4 s,
        // over 13 times the smoothing time, which is ample to arrive.
        value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, Mathf::Infinity, 0.02f);
        ASSERT_LE(value, 10.0f);
        ASSERT_GE(value, previous);
        previous = value;
    }
    EXPECT_NEAR(value, 10, 1e-3f);

    // Speed left over from the first run would distort this one.
    value = 0, velocity = 0;
    for (int i = 0; i < 10; ++i) {
        float before = value;
        value = Mathf::SmoothDamp(value, 1000, velocity, 0.5f, 5, 0.02f);
        // At speed 5 a 0.02 s step may cover 0.1; the last factor leaves room for rounding.
        EXPECT_LE(value - before, 5 * 0.02f * 1.0001f) << "step " << i;
    }
    // Huge frame times stay stable: a single step lands at or before the target, never past it.
    value = 0, velocity = 0;
    value = Mathf::SmoothDamp(value, -10, velocity, 0.1f, Mathf::Infinity, 5.0f);
    EXPECT_GE(value, -10);
    EXPECT_LE(value, 0);
    EXPECT_EQ(Mathf::SmoothDamp(3, 10, velocity, 0.3f, 100, 0), 3) << "no time, no movement";
}

TEST(Mathf, PerlinNoiseIsSmoothBoundedAndRepeatable) {
    double sum = 0, sumSq = 0;
    // lo and hi start at the opposite ends of the range, so the samples pull them apart.
    float lo = 1, hi = 0;
    int n = 0;
    // The uneven steps place some 33,000 samples at varied spots inside the cells, on both sides
    // of zero.
    for (float y = -20.3f; y < 20; y += 0.37f) {
        for (float x = -20.1f; x < 20; x += 0.13f) {
            float v = engine::Mathf::PerlinNoise(x, y);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            sum += v;
            sumSq += double(v) * v;
            ++n;
        }
    }
    double mean = sum / n;
    // The variance is the mean of the squares minus the square of the mean.
    double stddev = std::sqrt(sumSq / n - mean * mean);
    EXPECT_NEAR(mean, 0.5, 0.03);
    EXPECT_GT(stddev, 0.08) << "the noise must actually vary";
    EXPECT_LT(lo, 0.2f);
    EXPECT_GT(hi, 0.8f);

    // Small steps give small changes, also across cell edges (whole numbers) and in the negative quadrant.
    const float h = 1e-3f;
    float worst = 0;
    for (float y = -3.5f; y < 3.5f; y += 0.0713f) {
        for (float x = -3.5f; x < 3.5f; x += 0.0117f) {
            worst = std::max(worst, std::fabs(Mathf::PerlinNoise(x + h, y) - Mathf::PerlinNoise(x, y)));
            worst = std::max(worst, std::fabs(Mathf::PerlinNoise(x, y + h) - Mathf::PerlinNoise(x, y)));
        }
    }
    // Over a step of 0.001 the value may change by less than 0.004. A seam between cells would
    // show up as a far larger jump.
    EXPECT_LT(worst, 4 * h);
    for (int k = -3; k <= 3; ++k)
        EXPECT_NEAR(Mathf::PerlinNoise(k - 1e-4f, 0.3f), Mathf::PerlinNoise(k + 1e-4f, 0.3f), 1e-3f);

    // The same point always gives the same value, whatever was asked in between; whole-number points are 0.5.
    float first = Mathf::PerlinNoise(12.34f, 56.78f);
    // The result is thrown away; the call would disturb any state kept between calls.
    Mathf::PerlinNoise(-99.5f, 3.25f);
    EXPECT_EQ(Mathf::PerlinNoise(12.34f, 56.78f), first);
    EXPECT_EQ(Mathf::PerlinNoise(3, -7), 0.5f);
    // Far-out and non-finite inputs stay in range.
    EXPECT_LE(Mathf::PerlinNoise(3e9f, -7e12f), 1.0f);
    EXPECT_EQ(Mathf::PerlinNoise(std::nanf(""), 0), 0.5f);
}

}  // namespace
