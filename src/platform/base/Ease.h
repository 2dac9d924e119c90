// Easing curves: map linear progress 0..1 to eased progress. OutQuad is the default.
#pragma once

#include "platform/base/EnumRange.h"

namespace platform {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  OutBounce,
  OutElastic,
};
SALON_ENUM_RANGE_FREE(Ease, Linear, OutElastic)

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for linear progress t in [0, 1]; Back curves overshoot.
float Evaluate(Ease ease, float t);

}  // namespace platform
