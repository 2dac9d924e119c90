#include "platform/base/Math.h"

#include <algorithm>
#include <cmath>

namespace platform {

Color Lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Quat FromEuler(const Vec3& degrees) {
  const Quat qx = glm::angleAxis(degrees.x * kDegToRad, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(degrees.y * kDegToRad, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(degrees.z * kDegToRad, Vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  if (wrapped >= 360.0f) wrapped -= 360.0f;
  // Values a hair below a whole turn read as 0, as an editor would show them.
  if (360.0f - wrapped < 1e-4f) wrapped = 0;
  return wrapped;
}

Vec3 ToEuler(const Quat& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]; the matrix is Ry * Rx * Rz.
  const float m12 = m[2][1];
  const float sx = std::clamp(-m12, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    z = 0;
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {WrapDegrees(x * kRadToDeg), WrapDegrees(y * kRadToDeg), WrapDegrees(z * kRadToDeg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  if (glm::length(forward) < 1e-6f) return Identity();
  const Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Looking straight along the up hint: pick any right axis.
    r = glm::cross(std::abs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

Vec3 RotateTowards(const Vec3& current, const Vec3& target, float maxRadians,
                   float maxLengthDelta) {
  const float currentLength = glm::length(current);
  const float targetLength = glm::length(target);
  if (currentLength < 1e-6f || targetLength < 1e-6f) {
    // No direction to turn from or to: move the length only.
    const float delta = std::clamp(targetLength - currentLength, -maxLengthDelta, maxLengthDelta);
    return targetLength > 1e-6f ? glm::normalize(target) * (currentLength + delta) : current;
  }
  const Vec3 from = current / currentLength;
  const Vec3 to = target / targetLength;
  const float angle = std::acos(std::clamp(glm::dot(from, to), -1.0f, 1.0f));
  Vec3 direction = to;
  if (angle > maxRadians && angle > 1e-6f) {
    Vec3 axis = glm::cross(from, to);
    if (glm::length(axis) < 1e-6f) {
      // Opposite directions: turn about the part of the vertical perpendicular to from, so a
      // character reversing its walk turns on the spot instead of tipping over.
      axis =
          std::abs(from.y) < 0.9f ? Vec3(0, 1, 0) - from * from.y : glm::cross(from, Vec3(1, 0, 0));
    }
    direction = glm::angleAxis(maxRadians, glm::normalize(axis)) * from;
  }
  const float delta = std::clamp(targetLength - currentLength, -maxLengthDelta, maxLengthDelta);
  return glm::normalize(direction) * (currentLength + delta);
}

}  // namespace platform
