/*
 * Checks the vector helpers against results worked out by hand: angles, lengths, projections,
 * interpolation and damped following. Results expected to be exact are compared with EXPECT_EQ,
 * rounded ones with a tolerance or Near. Zero vectors are fed in as well, to pin down that a zero
 * length gives a defined answer. The tests share no state and can run in any order; only the
 * damping test carries values, position and velocity, from one call to the next.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/core/Vec.h"

namespace {

using engine::Vec;
using engine::Vector2;
using engine::Vector3;
using mathtest::Near;

TEST(Vec, AngleIsUnsignedDegreesAndZeroForZeroVectors) {
    struct Case {
        Vector3 u, v;
        float degrees;
    };
    // The 1e-8 pair must still give 90 although Normalized turns even a 1e-7 vector into zero, so
    // Angle can't rest on Normalized. The last pair is atan(1e-4), about 0.0057 degrees, short of
    // opposite.
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}, 90},         {{0, 0, 1}, {0, 0, 5}, 0},
        {{0, 0, 1}, {0, 0, -2}, 180},       {{1, 0, 0}, {1, 1, 0}, 45},
        {{0, 0, 0}, {1, 0, 0}, 0},          {{1, 0, 0}, {0, 0, 0}, 0},
        {{1e-8f, 0, 0}, {0, 1e-8f, 0}, 90}, {{-1, 0, 0}, {1, 1e-4f, 0}, 180 - 0.0057296f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Vec::Angle(c.u, c.v), c.degrees, 1e-4f) << mathtest::Str(c.u) << " " << mathtest::Str(c.v);
    // Tiny angles stay measurable (acos of a dot product rounded to 1 would say 0).
    EXPECT_NEAR(Vec::Angle(Vector3(1, 0, 0), Vector3(1, 1e-4f, 0)), 0.0057296f, 1e-6f);

    // The steering wheel's angle between the screen's up and the finger's offset.
    EXPECT_NEAR(Vec::Angle(Vector2(0, 1), Vector2(-3, 0)), 90, 1e-4f);
    EXPECT_NEAR(Vec::Angle(Vector2(0, 1), Vector2(1, -1)), 135, 1e-4f);
    EXPECT_EQ(Vec::Angle(Vector2(0, 1), Vector2(0, 0)), 0);
}

TEST(Vec, SignedAngleIsPositiveForAPositiveTurnAboutTheAxis) {
    const Vector3 up(0, 1, 0), forward(0, 0, 1), right(1, 0, 0);
    // forward × right = (0, 1, 0) points along up, hence +90; reversing either the turn or the
    // axis flips the sign.
    EXPECT_NEAR(Vec::SignedAngle(forward, right, up), 90, 1e-4f) << "forward → right is clockwise from above";
    EXPECT_NEAR(Vec::SignedAngle(forward, -right, up), -90, 1e-4f);
    EXPECT_NEAR(Vec::SignedAngle(forward, right, -up), -90, 1e-4f);
    EXPECT_EQ(Vec::SignedAngle(forward, forward, up), 0);
    // Without an axis, in 2D, a turn from +x towards +y counts as positive.
    EXPECT_NEAR(Vec::SignedAngle(Vector2(1, 0), Vector2(0, 1)), 90, 1e-4f);
    EXPECT_NEAR(Vec::SignedAngle(Vector2(1, 0), Vector2(0, -1)), -90, 1e-4f);
}

TEST(Vec, LengthsDirectionsAndProjections) {
    EXPECT_EQ(Vec::Magnitude(Vector3(3, 4, 0)), 5);
    EXPECT_EQ(Vec::SqrMagnitude(Vector3(3, 4, 0)), 25);
    EXPECT_EQ(Vec::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5);
    EXPECT_TRUE(Near(Vec::Normalized(Vector3(0, 0, 7)), {0, 0, 1}));
    EXPECT_EQ(Vec::Normalized(Vector3(0)), Vector3(0)) << "zero stays zero, not NaN";
    EXPECT_EQ(Vec::Normalized(Vector3(1e-7f, 0, 0)), Vector3(0));
    EXPECT_EQ(Vec::Normalized(Vector2(0)), Vector2(0));
    EXPECT_TRUE(Near(Vec::ClampMagnitude(Vector3(0, 6, 8), 5), {0, 3, 4}));
    EXPECT_EQ(Vec::ClampMagnitude(Vector3(0, 1, 1), 5), Vector3(0, 1, 1));
    // The axis need not be of unit length: 30 / 100 of (0, 10, 0) is (0, 3, 0).
    EXPECT_TRUE(Near(Vec::Project(Vector3(2, 3, 4), Vector3(0, 10, 0)), {0, 3, 0}));
    EXPECT_TRUE(Near(Vec::ProjectOnPlane(Vector3(2, 3, 4), Vector3(0, 10, 0)), {2, 0, 4}));
    // A zero axis has no direction: nothing is projected onto it, and the plane version returns
    // its input.
    EXPECT_EQ(Vec::Project(Vector3(2, 3, 4), Vector3(0)), Vector3(0));
    EXPECT_EQ(Vec::ProjectOnPlane(Vector3(2, 3, 4), Vector3(0)), Vector3(2, 3, 4));
    EXPECT_TRUE(Near(Vec::Reflect(Vector3(1, -1, 0), Vector3(0, 1, 0)), {1, 1, 0}));
    EXPECT_EQ(Vec::Scale(Vector3(1, 2, 3), Vector3(2, 3, 4)), Vector3(2, 6, 12));
    // Cross follows the usual formula on raw coordinates: up × forward = right in these axes.
    EXPECT_EQ(Vec::Cross(Vec::Up(), Vec::Forward()), Vec::Right());
}

TEST(Vec, LerpAndMoveTowardsNeverPassTheTarget) {
    EXPECT_EQ(Vec::Lerp(Vector3(0), Vector3(10, 0, 0), 0.25f), Vector3(2.5f, 0, 0));
    EXPECT_EQ(Vec::Lerp(Vector3(0), Vector3(10, 0, 0), 4), Vector3(10, 0, 0));
    EXPECT_EQ(Vec::LerpUnclamped(Vector3(0), Vector3(10, 0, 0), 2), Vector3(20, 0, 0));
    EXPECT_TRUE(Near(Vec::MoveTowards(Vector3(0), Vector3(0, 3, 4), 1), {0, 0.6f, 0.8f}));
    EXPECT_EQ(Vec::MoveTowards(Vector3(0), Vector3(0, 3, 4), 5), Vector3(0, 3, 4));
    EXPECT_EQ(Vec::MoveTowards(Vector3(0), Vector3(0, 3, 4), 50), Vector3(0, 3, 4));
    // Start and target coincide, so a division by their distance would give NaN.
    EXPECT_EQ(Vec::MoveTowards(Vector3(1), Vector3(1), 0), Vector3(1));
    EXPECT_EQ(Vec::MoveTowards(Vector2(0), Vector2(3, 4), 10), Vector2(3, 4));
}

TEST(Vec, SmoothDampFollowsTheLineToTheTarget) {
    Vector3 p(0), velocity(0);
    const Vector3 target(3, 0, 4);
    for (int i = 0; i < 300; ++i) {
        // The same velocity goes back in on every call; 300 steps of 0.02 s make 6 s, 24 times the
        // 0.25 s smoothing time.
        p = Vec::SmoothDamp(p, target, velocity, 0.25f, engine::Mathf::Infinity, 0.02f);
        // The dot product is the overshoot times the target's length of 5, so 1e-4 allows about
        // 2e-5 past it.
        ASSERT_LE(Vec::Dot(p - target, target), 1e-4f) << "never past the target";
        ASSERT_LT(Vec::Magnitude(Vec::Cross(p, target)), 1e-4f) << "stays on the line";
    }
    EXPECT_TRUE(Near(p, target, 1e-3f));
}

}  // namespace
