// ButtonStatusCheck: records whether a pointer is down on its object.
#pragma once

#include "platform/scene/Component.h"

namespace salon {

class ButtonStatusCheck : public platform::Component {
  SALON_COMPONENT(ButtonStatusCheck)
 public:
  bool isPointing = false;

  template <class F>
  static void Declare(F& f) {
    f.Field("isPointing", &ButtonStatusCheck::isPointing);
    f.Method("OnPoint", &ButtonStatusCheck::OnPoint);
    f.Method("OutPoint", &ButtonStatusCheck::OutPoint);
  }

  void OnPoint() { isPointing = true; }
  void OutPoint() { isPointing = false; }
};

}  // namespace salon
