#pragma once
// Vec: vector helpers with the game's meanings (angles in degrees, zero-length vectors handled quietly).
// Axes: x right, y up, z forward (see Quat.h for the rotation conventions).
#include "engine/core/Mathf.h"

namespace engine {

struct Vec {
    static Vector3 Zero() { return {0, 0, 0}; }
    static Vector3 One() { return {1, 1, 1}; }
    static Vector3 Right() { return {1, 0, 0}; }
    static Vector3 Left() { return {-1, 0, 0}; }
    static Vector3 Up() { return {0, 1, 0}; }
    static Vector3 Down() { return {0, -1, 0}; }
    static Vector3 Forward() { return {0, 0, 1}; }
    static Vector3 Back() { return {0, 0, -1}; }

    static float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
    static float Dot(const Vector2& a, const Vector2& b) { return glm::dot(a, b); }
    static Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
    // Component-wise product.
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return a * b; }
    static Vector2 Scale(const Vector2& a, const Vector2& b) { return a * b; }

    static float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
    static float SqrMagnitude(const Vector2& v) { return glm::dot(v, v); }
    static float Magnitude(const Vector3& v) { return std::sqrt(SqrMagnitude(v)); }
    static float Magnitude(const Vector2& v) { return std::sqrt(SqrMagnitude(v)); }
    static float Distance(const Vector3& a, const Vector3& b) { return Magnitude(b - a); }
    static float Distance(const Vector2& a, const Vector2& b) { return Magnitude(b - a); }

    // The unit vector along v; vectors shorter than 1e-5 give zero rather than noise.
    static Vector3 Normalized(const Vector3& v) {
        float m = Magnitude(v);
        return m > 1e-5f ? v / m : Vector3(0.0f);
    }
    static Vector2 Normalized(const Vector2& v) {
        float m = Magnitude(v);
        return m > 1e-5f ? v / m : Vector2(0.0f);
    }
    // v shortened to at most maxLength, direction kept.
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
        float sqr = SqrMagnitude(v);
        return sqr > maxLength * maxLength ? v * (maxLength / std::sqrt(sqr)) : v;
    }
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
        float sqr = SqrMagnitude(v);
        return sqr > maxLength * maxLength ? v * (maxLength / std::sqrt(sqr)) : v;
    }

    // The part of v along onNormal (zero when onNormal has no length).
    static Vector3 Project(const Vector3& v, const Vector3& onNormal) {
        float sqr = SqrMagnitude(onNormal);
        return sqr > 1e-15f ? onNormal * (Dot(v, onNormal) / sqr) : Vector3(0.0f);
    }
    // v with its part along planeNormal removed.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }
    static Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
        return direction - 2.0f * Dot(direction, normal) * normal;
    }

    // Unsigned angle between u and v in degrees, 0 .. 180; 0 when either has zero length.
    static float Angle(const Vector3& u, const Vector3& v) {
        // atan2 of |u×v| and u·v stays accurate for tiny and near-opposite angles, where acos does not.
        return std::atan2(Magnitude(Cross(u, v)), Dot(u, v)) * Mathf::Rad2Deg;
    }
    static float Angle(const Vector2& u, const Vector2& v) {
        return std::atan2(std::fabs(u.x * v.y - u.y * v.x), Dot(u, v)) * Mathf::Rad2Deg;
    }
    // Angle from → to, positive when turning from towards to is a positive rotation about axis
    // (e.g. forward → right about up is +90).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
    // 2D: positive counter-clockwise (x towards y).
    static float SignedAngle(const Vector2& from, const Vector2& to) {
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }

    // Straight-line interpolation, t clamped to 0 .. 1.
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    // Steps current towards target by at most maxDistanceDelta, never past it.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
        Vector3 delta = target - current;
        float sqr = SqrMagnitude(delta);
        if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
        return current + delta * (maxDistanceDelta / std::sqrt(sqr));
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
        Vector2 delta = target - current;
        float sqr = SqrMagnitude(delta);
        if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
        return current + delta * (maxDistanceDelta / std::sqrt(sqr));
    }

    // Mathf::SmoothDamp for a point: one spring along the line to target, limited to maxSpeed.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                              float maxSpeed, float deltaTime);

    static Vector3 Min(const Vector3& a, const Vector3& b) { return glm::min(a, b); }
    static Vector3 Max(const Vector3& a, const Vector3& b) { return glm::max(a, b); }
};

}  // namespace engine
