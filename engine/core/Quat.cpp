#include "engine/core/Quat.h"

#include <algorithm>

namespace engine {

Quaternion Quat::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Vec::Normalized(axis);
    if (n == Vector3(0.0f)) return Identity();
    return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quaternion Quat::Euler(float x, float y, float z) {
    Quaternion pitch = glm::angleAxis(x * Mathf::Deg2Rad, Vector3(1, 0, 0));
    Quaternion yaw = glm::angleAxis(y * Mathf::Deg2Rad, Vector3(0, 1, 0));
    Quaternion roll = glm::angleAxis(z * Mathf::Deg2Rad, Vector3(0, 0, 1));
    return yaw * pitch * roll;
}

namespace {
// An angle in radians as degrees in 0 .. 360 (never 360 itself after rounding to float).
float WrapDegrees(double radians) {
    double degrees = std::fmod(radians * (180.0 / 3.14159265358979323846), 360.0);
    if (degrees < 0.0) degrees += 360.0;
    float f = static_cast<float>(degrees);
    return f >= 360.0f ? f - 360.0f : f;
}
}  // namespace

namespace {
// The entries of q's rotation matrix M = Ry · Rx · Rz that the angles are read from, in double so that pitches a
// hair away from straight up or down still split into yaw and roll accurately:
//   M[1][2] = −sin x,  M[0][2] = sin y cos x,  M[2][2] = cos y cos x,  M[1][0] = cos x sin z,  M[1][1] = cos x cos z
struct AngleMatrix {
    double m00, m02, m10, m11, m12, m20, m22;
    double cosPitch;
};

// False for a zero quaternion.
bool ReadMatrix(const Quaternion& q, AngleMatrix& m) {
    double w = q.w, x = q.x, y = q.y, z = q.z;
    double n = std::sqrt(w * w + x * x + y * y + z * z);
    if (n == 0.0) return false;
    w /= n, x /= n, y /= n, z /= n;
    m.m00 = 1 - 2 * (y * y + z * z);
    m.m02 = 2 * (x * z + w * y);
    m.m10 = 2 * (x * y + w * z);
    m.m11 = 1 - 2 * (x * x + z * z);
    m.m12 = 2 * (y * z - w * x);
    m.m20 = 2 * (x * z - w * y);
    m.m22 = 1 - 2 * (x * x + y * y);
    m.cosPitch = std::sqrt(m.m10 * m.m10 + m.m11 * m.m11);
    return true;
}

// Looking straight up or down only yaw − roll (or yaw + roll) is defined: it all goes in the yaw.
bool Upright(const AngleMatrix& m) {
    return m.cosPitch > 1e-7;
}

double YawOf(const AngleMatrix& m) {
    return Upright(m) ? std::atan2(m.m02, m.m22) : std::atan2(-m.m20, m.m00);
}

double RollOf(const AngleMatrix& m) {
    return Upright(m) ? std::atan2(m.m10, m.m11) : 0.0;
}
}  // namespace

Vector3 Quat::EulerAngles(const Quaternion& q) {
    AngleMatrix m;
    if (!ReadMatrix(q, m)) return Vector3(0.0f);
    const double pitch = std::atan2(-m.m12, m.cosPitch);
    return Vector3(WrapDegrees(pitch), WrapDegrees(YawOf(m)), WrapDegrees(RollOf(m)));
}

float Quat::Yaw(const Quaternion& q) {
    AngleMatrix m;
    return ReadMatrix(q, m) ? WrapDegrees(YawOf(m)) : 0.0f;
}

float Quat::Roll(const Quaternion& q) {
    AngleMatrix m;
    return ReadMatrix(q, m) ? WrapDegrees(RollOf(m)) : 0.0f;
}

Quaternion Quat::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = Vec::Normalized(from);
    Vector3 b = Vec::Normalized(to);
    if (a == Vector3(0.0f) || b == Vector3(0.0f)) return Identity();
    float d = Vec::Dot(a, b);
    if (d < -0.999999f) {
        // Opposite directions: half a turn about any axis square to them.
        Vector3 axis = Vec::Cross(Vec::Right(), a);
        if (Vec::SqrMagnitude(axis) < 1e-6f) axis = Vec::Cross(Vec::Up(), a);
        return glm::angleAxis(Mathf::PI, Vec::Normalized(axis));
    }
    // (1 + cos θ, sin θ · n) is the half-angle quaternion scaled by 2 cos(θ/2).
    Vector3 c = Vec::Cross(a, b);
    return glm::normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

Quaternion Quat::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Vec::Normalized(forward);
    if (f == Vector3(0.0f)) return Identity();
    Vector3 right = Vec::Cross(up, f);
    float rightLength = Vec::Magnitude(right);
    if (rightLength < 1e-6f * std::max(1.0f, Vec::Magnitude(up))) return FromToRotation(Vec::Forward(), f);
    right /= rightLength;
    Vector3 trueUp = Vec::Cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

Quaternion Quat::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion end = b;
    float d = glm::dot(a, b);
    if (d < 0.0f) {
        end = -b;
        d = -d;
    }
    if (d > 0.9995f) {
        // Nearly the same rotation: a straight blend is exact to float precision and avoids dividing by ~0.
        return glm::normalize(Quaternion(a.w + (end.w - a.w) * t, a.x + (end.x - a.x) * t, a.y + (end.y - a.y) * t,
                                         a.z + (end.z - a.z) * t));
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return glm::normalize(
        Quaternion(wa * a.w + wb * end.w, wa * a.x + wb * end.x, wa * a.y + wb * end.y, wa * a.z + wb * end.z));
}

Quaternion Quat::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    Quaternion end = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(
        Quaternion(a.w + (end.w - a.w) * t, a.x + (end.x - a.x) * t, a.y + (end.y - a.y) * t, a.z + (end.z - a.z) * t));
}

float Quat::Angle(const Quaternion& a, const Quaternion& b) {
    // The half angle from the relative rotation's parts; atan2 keeps small angles precise.
    Quaternion r = glm::inverse(a) * b;
    float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0f * std::atan2(s, std::fabs(r.w)) * Mathf::Rad2Deg;
}

Quaternion Quat::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f || maxDegrees >= angle) return to;
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

}  // namespace engine
