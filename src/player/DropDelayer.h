// DropDelayer: on a UI control, holds the level's start lock from pointer down until 0.01 s
// after pointer up, so that pressing the control never starts the level.
#pragma once

#include "platform/scene/Component.h"

namespace salon {

class DropDelayer : public platform::Component {
  SALON_COMPONENT(DropDelayer)
 public:
  bool isPointing = false;

  template <class F>
  static void Declare(F& f) {
    f.Field("isPointing", &DropDelayer::isPointing);
    f.Method("OnPoint", &DropDelayer::OnPoint);
    f.Method("OutPoint", &DropDelayer::OutPoint);
  }

  void OnPoint();
  void OutPoint();
};

}  // namespace salon
