// ScaleShaker: pops its object (grows to 1.4 times and back) with a haptic pulse at the peak.
#pragma once

#include "platform/scene/Component.h"

namespace salon {

class ScaleShaker : public platform::Component {
  SALON_COMPONENT(ScaleShaker)
 public:
  // The pop starts after delay seconds and ends 0.4 s later at the scale it started from.
  void Shake(float delay);
};

}  // namespace salon
