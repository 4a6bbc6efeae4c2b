#pragma once
// Quat: rotation helpers with the game's conventions. Angles are in degrees.
//
// Space: x right, y up, z forward. A positive rotation about an axis follows the usual rotation matrices applied
// to the raw coordinates (glm's angleAxis), which in these axes reads:
//   about y: forward turns towards right     Euler(0, 90, 0) · (0,0,1) = (1, 0, 0)   (clockwise seen from above)
//   about x: forward turns towards down      Euler(90, 0, 0) · (0,0,1) = (0, -1, 0)  (positive pitch is nose down)
//   about z: right turns towards up          Euler(0, 0, 90) · (1,0,0) = (0, 1, 0)
// Euler angles are (pitch x, yaw y, roll z), composed as yaw · pitch · roll: the roll is applied first, then the
// pitch, then the yaw. EulerAngles reports each in 0 .. 360. Rotating a vector is q * v.
#include "engine/core/Vec.h"

namespace engine {

struct Quat {
    static Quaternion Identity() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

    // degrees about axis (normalised here; a zero axis gives the identity).
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // The rotation qY · qX · qZ for pitch x, yaw y, roll z.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& angles) { return Euler(angles.x, angles.y, angles.z); }
    // (pitch, yaw, roll), each in 0 .. 360, with Euler(EulerAngles(q)) the same rotation as q. Straight up or
    // down (pitch 90 or 270) the yaw and roll turn about the same axis; the roll is then reported as 0.
    static Vector3 EulerAngles(const Quaternion& q);
    // EulerAngles(q).y to the bit, for a third of the work (headings checked every frame).
    static float Yaw(const Quaternion& q);
    // EulerAngles(q).z to the bit, likewise.
    static float Roll(const Quaternion& q);

    // The rotation whose forward (z) is along forward and whose up (y) is as close to up as possible.
    // A zero forward gives the identity; a forward along up turns the plain forward onto it.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec::Up());
    // The shortest rotation taking the direction from onto the direction to (identity for zero vectors).
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    // Spherical interpolation the short way round, t clamped to 0 .. 1.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised straight interpolation the short way round, t clamped; cheaper than Slerp, uneven speed.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegrees, never past it.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

    // The angle in degrees of the rotation between a and b, 0 .. 180.
    static float Angle(const Quaternion& a, const Quaternion& b);
    static float Dot(const Quaternion& a, const Quaternion& b) { return glm::dot(a, b); }
    static Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }
    static Quaternion Normalize(const Quaternion& q) { return glm::normalize(q); }

    // The rotated unit axes.
    static Vector3 Forward(const Quaternion& q) { return q * Vec::Forward(); }
    static Vector3 Right(const Quaternion& q) { return q * Vec::Right(); }
    static Vector3 Up(const Quaternion& q) { return q * Vec::Up(); }
};

}  // namespace engine
