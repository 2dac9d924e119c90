// Light: the salon's one directional light (its object's forward is the light's direction)
// with soft ambient light, so the salon reads as a bright toy-like space.
#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class Light : public Component {
  SALON_COMPONENT(Light)
 public:
  Color color{1, 0.97f, 0.92f, 1};
  float intensity = 1.0f;
  Color ambient{0.62f, 0.64f, 0.72f, 1};
  bool shadows = true;

  template <class F>
  static void Declare(F& f) {
    f.Field("color", &Light::color);
    f.Field("intensity", &Light::intensity);
    f.Field("ambient", &Light::ambient);
    f.Field("shadows", &Light::shadows);
  }
};

}  // namespace platform
