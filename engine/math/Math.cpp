/*
 * Small helpers for scalars, vectors and rotations, with angles in degrees at the interface and
 * radians inside. Most are pure formulas; the care goes into degenerate input, where short
 * vectors, parallel axes and rounding past 1 get a defined result instead of a NaN. Rotations
 * build on each other: Euler multiplies AngleAxis results, and RotateTowards combines Angle with
 * Slerp.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

// The upper bound is applied last, so it wins if the bounds are swapped: Clamp(5, 10, 0) gives 0.
float Clamp(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}
int Clamp(int v, int lo, int hi) {
    return std::min(std::max(v, lo), hi);
}
float Clamp01(float v) {
    return Clamp(v, 0.f, 1.f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// An empty range gives 0 rather than a division by zero. A descending range works too: a = 10, b =
// 0, v = 7.5 gives 0.25.
float InverseLerp(float a, float b, float v) {
    return a == b ? 0.f : Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 d = target - current;
    float len = glm::length(d);
    // The zero test matters for a negative maxDelta, which would otherwise reach the division with
    // no direction.
    if (len <= maxDelta || len == 0.f) return target;
    return current + d / len * maxDelta;
}

float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(a - b);
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float len = glm::length(v);
    return len > maxLength && len > 0.f ? v / len * maxLength : v;
}

Vector3 Normalized(const Vector3& v) {
    float len = glm::length(v);
    return len > 1e-6f ? v / len : Vector3(0.f);
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * Deg2Rad, Normalized(axis));
}

Quaternion Euler(float x, float y, float z) {
    // z first, then x, then y: q = qy * qx * qz.
    return AngleAxis(y, kUp) * AngleAxis(x, kRight) * AngleAxis(z, kForward);
}

Quaternion Euler(const Vector3& d) {
    return Euler(d.x, d.y, d.z);
}

// fmod keeps the sign, so -90 becomes 270. The last test catches tiny negatives, which adding 360
// would round up to 360 itself.
static float Wrap360(float a) {
    a = std::fmod(a, 360.f);
    if (a < 0.f) a += 360.f;
    if (a >= 359.9999f) a = 0.f;
    return a;
}

Vector3 EulerAngles(const Quaternion& q) {
    // For R = Ry * Rx * Rz, row 1 column 2 holds -sin(x); glm indexes m[column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float sx = -m[2][1];
    // Rounding can push the sine slightly past 1, where asin gives NaN.
    sx = Clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put everything in y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
    Vector3 f = Normalized(forwardIn);
    if (f == Vector3(0.f)) return kIdentity;
    Vector3 r = glm::cross(upIn, f);
    // A zero up vector ends here as well, since its cross product is zero.
    if (glm::length(r) < 1e-6f) {
        // Up is parallel to forward: pick any right that is perpendicular.
        r = glm::cross(std::fabs(f.y) < 0.9f ? kUp : kRight, f);
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    // q and -q are the same rotation; flipping one when the dot product is negative takes the
    // shorter arc.
    Quaternion bb = glm::dot(a, b) < 0.f ? -b : b;
    return glm::normalize(Quaternion(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t,
                                     a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value makes q and -q zero degrees apart, and the cap keeps acos in its domain.
    // Results lie in 0 to 180.
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    return 2.f * std::acos(d) * Rad2Deg;
}

float Angle(const Vector3& a, const Vector3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return 0.f;
    return std::acos(Clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f)) * Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle <= 1e-4f) return to;
    // With 90 degrees to go and 30 allowed, t is 1/3.
    return Slerp(from, to, std::min(1.f, maxDegrees / angle));
}

Vector3 QuadraticBezier(const Vector3& p0, const Vector3& p1, const Vector3& p2, float t) {
    float u = 1.f - t;
    return u * u * p0 + 2.f * u * t * p1 + t * t * p2;
}

// Scaling the rotation's columns applies scale first, then rotation, then translation.
Matrix4 TRS(const Vector3& p, const Quaternion& r, const Vector3& s) {
    Matrix4 m = glm::mat4_cast(r);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vector4(p, 1.f);
    return m;
}

}  // namespace engine::math
