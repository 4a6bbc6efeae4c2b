#pragma once
// Comparisons for vectors and rotations with a stated tolerance.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Quat.h"

namespace mathtest {

inline std::string Str(const engine::Vector3& v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}

inline ::testing::AssertionResult Near(const engine::Vector3& actual, const engine::Vector3& expected,
                                       float tolerance = 1e-5f) {
    if (engine::Vec::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Str(actual) << " is not within " << tolerance << " of " << Str(expected);
}

// Same rotation (q and −q count as equal), within a tolerance in degrees.
inline ::testing::AssertionResult SameRotation(const engine::Quaternion& actual, const engine::Quaternion& expected,
                                               float degrees = 1e-3f) {
    float angle = engine::Quat::Angle(actual, expected);
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

}  // namespace mathtest
