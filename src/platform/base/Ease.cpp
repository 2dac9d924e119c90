/*
 * Turns linear progress into eased progress, one closed formula per curve. Evaluate settles t at
 * or beyond either end first, so the formulas see only values strictly between 0 and 1. Nothing is
 * kept between calls.
 */
#include "platform/base/Ease.h"

#include <cmath>

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979323846f;
// Back overshoot: the classic value that overshoots by about 10%.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal steepness, shifted so that neighbours meet at 1: at t = 1 / 2.75 the
// first gives 7.5625 / 7.5625 = 1 and the second 7.5625 * (-0.5 / 2.75)^2 + 0.75 = 1.
float OutBounce(float t) {
  constexpr float n1 = 7.5625f;
  constexpr float d1 = 2.75f;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) {
    t -= 1.5f / d1;
    return n1 * t * t + 0.75f;
  }
  if (t < 2.5f / d1) {
    t -= 2.25f / d1;
    return n1 * t * t + 0.9375f;
  }
  t -= 2.625f / d1;
  return n1 * t * t + 0.984375f;
}

}  // namespace

// A NaN t fails the first comparison and gives 0.
float Evaluate(Ease ease, float t) {
  // Both ends are exact for every curve, so a finished tween lands on its end value and
  // a yoyo lands back on its start.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      const float u = 2 - 2 * t;
      return 1 - u * u * u / 2;
    }
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      // The halves meet at 0.5, where u is 1 here and -1 below.
      if (t < 0.5f) {
        const float u = 2 * t;
        return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
      }
      const float u = 2 * t - 2;
      return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
    }
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::OutElastic: {
      constexpr float c4 = 2 * kPi / 3;
      // At t = 1 this would give about 1.0005, so the early return is what makes the end exact.
      return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * c4) + 1;
    }
  }
  // Reached only by a value outside the enumeration, which is treated as linear.
  return t;
}

}  // namespace platform
