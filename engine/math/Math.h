#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

namespace math {

inline constexpr float Deg2Rad = 0.017453292519943295f;
inline constexpr float Rad2Deg = 57.29577951308232f;

inline const Vector3 kForward{0, 0, 1};
inline const Vector3 kUp{0, 1, 0};
inline const Vector3 kRight{1, 0, 0};
inline const Quaternion kIdentity{1, 0, 0, 0};

float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
float Distance(const Vector3& a, const Vector3& b);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
Vector3 Normalized(const Vector3& v);  // zero stays zero

// Rotation from Euler angles in degrees, applied z first, then x, then y.
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
// Euler angles in degrees (each in [0, 360)) that Euler() turns back into q.
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as it can be;
// right = up x forward. A zero forward gives the identity.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kUp);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped
Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
float Angle(const Quaternion& a, const Quaternion& b);  // degrees
float Angle(const Vector3& a, const Vector3& b);        // degrees
// Point on the quadratic Bezier curve through p0 and p2 pulled toward p1, t in [0, 1].
Vector3 QuadraticBezier(const Vector3& p0, const Vector3& p1, const Vector3& p2, float t);
Matrix4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

}  // namespace math
}  // namespace engine
