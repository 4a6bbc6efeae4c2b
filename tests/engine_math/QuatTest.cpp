/*
 * Fixes the conventions for rotations and checks the helpers against them: x is right, y is up, z
 * is forward, and angles are in degrees. The first test settles axes and order with plain vectors,
 * and the later ones use Euler as their yardstick, so a failure there should be looked at first.
 * Rotations are mostly compared by the angle between them, since q and −q, or different Euler
 * triples, can mean the same rotation. ExpectRoundTrip holds the rules for reading angles back and
 * is run over many random rotations.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/core/Quat.h"
#include "engine/core/Random.h"

namespace {

using engine::Quat;
using engine::Quaternion;
using engine::Vector3;
using mathtest::Near;
using mathtest::SameRotation;

TEST(Quat, EulerFollowsTheGamesAxesAndOrder) {
    struct Case {
        Vector3 euler;
        Vector3 in;
        Vector3 out;
        const char* why;
    };
    // The rows with two angles fix the order. For {90, 0, 90} roll takes right to up, then pitch
    // takes up to forward. Pitch first would leave right alone and roll would then end at up, so a
    // swapped order fails.
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}, "yaw turns forward towards right"},
        {{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}, "negative yaw turns forward towards left"},
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, "yaw turns right towards back"},
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}, "positive pitch puts the nose down"},
        {{-90, 0, 0}, {0, 0, 1}, {0, 1, 0}, "negative pitch puts the nose up"},
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}, "roll turns right towards up"},
        {{0, 0, 90}, {0, 0, 1}, {0, 0, 1}, "roll leaves forward alone"},
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}, "roll first (right → up), then yaw leaves up alone"},
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}, "roll first (right → up), then pitch takes up to forward"},
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}, "pitch before yaw: nose down stays down"},
        {{0, 180, 0}, {0, 0, 1}, {0, 0, -1}, "half a turn faces back"},
    };
    for (const auto& c : cases) EXPECT_TRUE(Near(Quat::Euler(c.euler) * c.in, c.out)) << c.why;

    EXPECT_TRUE(SameRotation(Quat::Euler(0, 90, 0), Quat::AngleAxis(90, Vector3(0, 1, 0))));
    // In a quaternion product the rightmost factor acts first: roll 50 about z, then pitch 30
    // about x, then yaw 40 about y.
    EXPECT_TRUE(SameRotation(Quat::Euler(30, 40, 50), Quat::AngleAxis(40, {0, 1, 0}) * Quat::AngleAxis(30, {1, 0, 0}) *
                                                          Quat::AngleAxis(50, {0, 0, 1})));
    EXPECT_TRUE(SameRotation(Quat::AngleAxis(30, Vector3(0, 5, 0)), Quat::Euler(0, 30, 0))) << "axis normalised";
    // A zero axis has no direction to normalise, so the result is no rotation instead of NaN.
    EXPECT_TRUE(SameRotation(Quat::AngleAxis(30, Vector3(0)), Quat::Identity()));
    EXPECT_TRUE(Near(Quat::Forward(Quat::Euler(0, 90, 0)), {1, 0, 0}));
    EXPECT_TRUE(Near(Quat::Right(Quat::Euler(0, 90, 0)), {0, 0, -1}));
    EXPECT_TRUE(Near(Quat::Up(Quat::Euler(0, 0, 90)), {-1, 0, 0}));
}

TEST(Quat, EulerAnglesReportsEachAngleIn0To360) {
    struct Case {
        Vector3 in;
        Vector3 out;
    };
    // The last two rows look straight down and straight up, where yaw and roll turn about the same
    // line. {90, 0, 330} would be the same rotation as {90, 30, 0}; the whole turn is expected in
    // yaw, with roll 0.
    const Case cases[] = {
        {{30, 45, 60}, {30, 45, 60}},    {{-30, -45, -60}, {330, 315, 300}}, {{0, 0, 0}, {0, 0, 0}},
        {{370, -10, 720}, {10, 350, 0}}, {{0, 180, 0}, {0, 180, 0}},         {{89, 200, 10}, {89, 200, 10}},
        {{90, 30, 0}, {90, 30, 0}},      {{-90, 30, 0}, {270, 30, 0}},
    };
    for (const auto& c : cases) {
        Vector3 e = Quat::EulerAngles(Quat::Euler(c.in));
        Vector3 expected = c.out;
        // 0 and 360 are the same angle; compare on the circle.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(engine::Mathf::DeltaAngle(e[i], expected[i]), 0, 2e-3f)
                << mathtest::Str(c.in) << " gave " << mathtest::Str(e);
    }
    // A pitch over the top reads as the same rotation seen the other way round.
    Vector3 over = Quat::EulerAngles(Quat::Euler(120, 0, 0));
    // Pitch can't be reported beyond 90, so 120 becomes 180 − 120 = 60, with yaw and roll each
    // turned by 180.
    EXPECT_TRUE(Near(over, {60, 180, 180}, 2e-3f)) << mathtest::Str(over);
}

// Every angle lies in 0 .. 360 and the angles rebuild the rotation.
void ExpectRoundTrip(const Quaternion& q) {
    // This must return void because ASSERT macros return from the function they stand in. A
    // failure ends only this check, and the calling loop carries on.
    Vector3 e = Quat::EulerAngles(q);
    for (int i = 0; i < 3; ++i) {
        ASSERT_GE(e[i], 0.0f) << mathtest::Str(e);
        // The upper end is strict for a reason: adding 360 to a tiny negative float rounds to
        // exactly 360, which has to be reported as 0.
        ASSERT_LT(e[i], 360.0f) << mathtest::Str(e);
    }
    ASSERT_TRUE(e.x <= 90.0f || e.x >= 270.0f) << "pitch is reported within ±90: " << mathtest::Str(e);
    // The rebuilt rotation is compared rather than the angles, because near straight up or down
    // many pairs of yaw and roll mean nearly the same thing.
    ASSERT_TRUE(SameRotation(Quat::Euler(e), q, 5e-3f)) << mathtest::Str(e);
    // Equality is exact, so Yaw and Roll must agree with EulerAngles to the last bit, including in
    // the choice made at straight up and down.
    ASSERT_EQ(Quat::Yaw(q), e.y) << "the yaw alone is the yaw of the three";
    ASSERT_EQ(Quat::Roll(q), e.z) << "the roll alone is the roll of the three";
}

TEST(Quat, EulerAnglesRoundTripOverManyRotations) {
    // The fixed seed repeats the same rotations on each run, so a failure can be reproduced.
    engine::Random::InitState(2024);
    for (int i = 0; i < 20000; ++i) {
        float angle = engine::Random::Range(0.0f, 360.0f);
        ExpectRoundTrip(Quat::AngleAxis(angle, engine::Random::OnUnitSphere()));
    }
    // Straight up, straight down and a hair either side, where yaw and roll nearly share an axis.
    const float pitches[] = {90,    270,   -90,    90 - 1e-3f, 90 + 1e-3f, 270 - 1e-3f, 270 + 1e-3f,
                             89.9f, 90.1f, 269.9f, 270.1f,     90 - 1e-5f, 270 + 1e-5f};
    for (float pitch : pitches) {
        for (int i = 0; i < 200; ++i) {
            float yaw = engine::Random::Range(0.0f, 360.0f);
            float roll = engine::Random::Range(0.0f, 360.0f);
            // A pitch of 90.1 comes back as 89.9 with yaw and roll turned half round, so what went
            // in can't be compared directly with what comes out.
            ExpectRoundTrip(Quat::Euler(pitch, yaw, roll));
        }
    }
    // Reported angles are stable: a rotation rebuilt from them reports the same angles again.
    Vector3 e = Quat::EulerAngles(Quat::Euler(10, 20, 30));
    EXPECT_TRUE(Near(Quat::EulerAngles(Quat::Euler(e)), e, 1e-3f));
}

TEST(Quat, LookRotationAimsForwardWithUpAsCloseAsPossible) {
    // None of these is parallel to the world's up, so right is well defined for each. Several
    // aren't of unit length, so the helper has to normalise them.
    const Vector3 directions[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {3, 4, 5}, {-1, -2, 0.5f}, {0.2f, 0.9f, 0}};
    for (const auto& d : directions) {
        Quaternion q = Quat::LookRotation(d);
        Vector3 f = engine::Vec::Normalized(d);
        EXPECT_TRUE(Near(Quat::Forward(q), f)) << mathtest::Str(d);
        EXPECT_NEAR(engine::Vec::Dot(Quat::Up(q), f), 0, 1e-5f);
        // The order of the cross product matters: up × forward gives right, and the reverse would
        // give left.
        EXPECT_TRUE(Near(Quat::Right(q), engine::Vec::Normalized(engine::Vec::Cross({0, 1, 0}, f))));
        EXPECT_GT(Quat::Up(q).y, 0.0f) << "up leans towards the world's up";
    }
    EXPECT_TRUE(SameRotation(Quat::LookRotation({1, 0, 0}), Quat::Euler(0, 90, 0)));
    // Looking down by 45 degrees is a positive pitch, in line with the Euler table.
    EXPECT_TRUE(SameRotation(Quat::LookRotation({0, -1, 1}), Quat::Euler(45, 0, 0)));
    // The second argument asks for up to point right, which is a roll of −90 when facing forward.
    EXPECT_TRUE(SameRotation(Quat::LookRotation({0, 0, 1}, {1, 0, 0}), Quat::Euler(0, 0, -90)));
    EXPECT_TRUE(SameRotation(Quat::LookRotation({0, 0, 0}), Quat::Identity()));
    // Looking straight along up still looks there, with a proper rotation.
    for (const Vector3 along : {Vector3(0, 1, 0), Vector3(0, -3, 0)}) {
        Quaternion q = Quat::LookRotation(along);
        // Right can't be derived when forward runs along up, so the roll is left open here and
        // only unit length and aim are checked.
        EXPECT_NEAR(glm::length(q), 1, 1e-5f);
        EXPECT_TRUE(Near(Quat::Forward(q), engine::Vec::Normalized(along)));
    }
    // A zero up vector gives no hint, but the direction must still be honoured.
    EXPECT_TRUE(Near(Quat::Forward(Quat::LookRotation({2, 0, 0}, {0, 0, 0})), {1, 0, 0}));
}

TEST(Quat, FromToRotationTakesOneDirectionOntoTheOther) {
    struct Case {
        Vector3 from, to;
    };
    // The rows cover general pairs, one direction at two lengths, and exact opposites. For
    // opposites the cross product is zero and any perpendicular axis will do, so the checks look
    // only at where the vector lands and how far it turned.
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}},  {{1, 2, 3}, {-3, 0.5f, 2}}, {{0, 0, 1}, {0, 0, 5}},
        {{0, 0, 1}, {0, 0, -1}}, {{1, 0, 0}, {-2, 0, 0}},    {{0, 1, 0}, {0, -1, 0}},
    };
    for (const auto& c : cases) {
        Quaternion q = Quat::FromToRotation(c.from, c.to);
        EXPECT_NEAR(glm::length(q), 1, 1e-5f);
        EXPECT_TRUE(Near(q * engine::Vec::Normalized(c.from), engine::Vec::Normalized(c.to)))
            << mathtest::Str(c.from) << " → " << mathtest::Str(c.to);
        // The rotation may turn no further than the angle between the two vectors, which rules out
        // an added twist about the target.
        EXPECT_NEAR(Quat::Angle(Quat::Identity(), q), engine::Vec::Angle(c.from, c.to), 1e-2f);
    }
    EXPECT_TRUE(SameRotation(Quat::FromToRotation({0, 0, 0}, {1, 0, 0}), Quat::Identity()));
}

TEST(Quat, InterpolationAnglesAndInverse) {
    const Quaternion yaw90 = Quat::Euler(0, 90, 0);
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), yaw90), 90, 1e-3f);
    EXPECT_NEAR(Quat::Angle(yaw90, -yaw90), 0, 1e-3f) << "q and −q are the same rotation";
    // The cosine of so small an angle rounds to 1 in float, so an angle taken from acos alone
    // would come out as 0 and miss this tolerance.
    EXPECT_NEAR(Quat::Angle(Quat::Euler(0, 0.01f, 0), Quat::Identity()), 0.01f, 1e-4f);
    EXPECT_NEAR(Quat::Angle(Quat::Euler(0, 350, 0), Quat::Euler(0, 10, 0)), 20, 1e-3f);

    EXPECT_TRUE(SameRotation(Quat::Slerp(Quat::Identity(), yaw90, 0.5f), Quat::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quat::Slerp(Quat::Identity(), yaw90, 0.25f), Quat::Euler(0, 22.5f, 0)));
    EXPECT_TRUE(SameRotation(Quat::Slerp(Quat::Identity(), yaw90, 3), yaw90)) << "t is clamped";
    // Without the clamp t = 2 carries on past the target, from 90 to 180 degrees.
    EXPECT_TRUE(SameRotation(Quat::SlerpUnclamped(Quat::Identity(), yaw90, 2), Quat::Euler(0, 180, 0)));
    EXPECT_TRUE(SameRotation(Quat::Slerp(Quat::Identity(), -yaw90, 0.5f), Quat::Euler(0, 45, 0)))
        << "the short way round, whichever sign the target has";
    // From 350 to 10 the short way passes through 0, so halfway is no rotation; averaging the
    // numbers would give 180.
    EXPECT_TRUE(SameRotation(Quat::Slerp(Quat::Euler(0, 350, 0), Quat::Euler(0, 10, 0), 0.5f), Quat::Identity()));
    // Half a degree apart the sine that slerp divides by is small, so this covers nearly equal
    // inputs.
    EXPECT_TRUE(SameRotation(Quat::Slerp(yaw90, Quat::Euler(0, 90.5f, 0), 0.5f), Quat::Euler(0, 90.25f, 0)));
    EXPECT_TRUE(SameRotation(Quat::Lerp(Quat::Identity(), yaw90, 0.5f), Quat::Euler(0, 45, 0)));
    // This checks two rules at once: t = 1.5 stops at the target, and the negated target is the
    // same rotation.
    EXPECT_TRUE(SameRotation(Quat::Lerp(Quat::Identity(), -yaw90, 1.5f), yaw90));

    EXPECT_TRUE(SameRotation(Quat::RotateTowards(Quat::Identity(), yaw90, 30), Quat::Euler(0, 30, 0)));
    // The 90 degrees left are less than the step of 200, so the target itself is returned and
    // exact comparison holds.
    EXPECT_EQ(Quat::RotateTowards(Quat::Identity(), yaw90, 200), yaw90) << "lands exactly, never past";
    // With no angle left to cover there must be no division by it.
    EXPECT_EQ(Quat::RotateTowards(yaw90, yaw90, 5), yaw90);

    const Quaternion q = Quat::Euler(12, 34, 56);
    EXPECT_TRUE(SameRotation(q * Quat::Inverse(q), Quat::Identity()));
    // Undoing the rotation has to restore the length of the vector as well as its direction.
    EXPECT_TRUE(Near(Quat::Inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3}, 1e-5f));
}

}  // namespace
