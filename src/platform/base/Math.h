// Vector and rotation helpers on GLM. Angles are in degrees wherever the game sees them.
// Euler angles follow the usual game-engine order: roll about z, then pitch about x, then
// yaw about y; forward is +z, up is +y, and a yaw of +90 turns forward into +x.
#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

// A colour with components in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(const Color& o) const { return !(*this == o); }
};

Color Lerp(const Color& a, const Color& b, float t);

inline constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
inline constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

// a + b held within 32 bits: counts and cash read from a save may already stand at the edge,
// and one more must not overflow.
inline int32_t AddClamped(int32_t a, int64_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum);
}

// The same bits, where == is not enough: 0 and -0 are equal but differ downstream, a NaN is
// never equal to itself. For replays that must come out exactly as before.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

inline Quat Identity() {
  return Quat(1, 0, 0, 0);
}

// Rotation from Euler angles in degrees (z, then x, then y).
Quat FromEuler(const Vec3& degrees);
// Euler angles in degrees, each in [0, 360).
Vec3 ToEuler(const Quat& q);
// Angle wrapped into [0, 360).
float WrapDegrees(float degrees);
// Rotation that looks along forward with the given up hint.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
// Rotates current toward target by at most maxRadians (and changes length by at most
// maxLengthDelta), like a turning character.
Vec3 RotateTowards(const Vec3& current, const Vec3& target, float maxRadians, float maxLengthDelta);

}  // namespace platform
