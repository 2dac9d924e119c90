// Graphic: what UI images and labels share: a colour, and whether presses land on it.
#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  template <class F>
  static void Declare(F& f) {
    f.Field("color", &Graphic::color);
    f.Field("raycastTarget", &Graphic::raycastTarget);
  }
};

}  // namespace platform
