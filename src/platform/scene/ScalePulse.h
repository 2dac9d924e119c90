// ScalePulse: a gentle endless breathing of its object's scale, for prompts and hints.
#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class ScalePulse : public Component {
  SALON_COMPONENT(ScalePulse)
 public:
  float amount = 0.1f;  // grows to (1 + amount) times its rest scale
  float period = 0.5f;  // seconds for one way

  template <class F>
  static void Declare(F& f) {
    f.Field("amount", &ScalePulse::amount);
    f.Field("period", &ScalePulse::period);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec3 rest_{1, 1, 1};
  bool pulsing_ = false;
};

}  // namespace platform
