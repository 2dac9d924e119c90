// PointerEvents: scene bindings for pointer down and up on a UI element (hold-to-open spots,
// start locks), alongside or instead of a Button.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneEvent.h"

namespace platform {

class PointerEvents : public Component {
  SALON_COMPONENT(PointerEvents)
 public:
  SceneEvent onPointerDown;
  SceneEvent onPointerUp;

  template <class F>
  static void Declare(F& f) {
    f.Field("onPointerDown", &PointerEvents::onPointerDown);
    f.Field("onPointerUp", &PointerEvents::onPointerUp);
  }

  void OnPointerDown() override { onPointerDown.Invoke(); }
  void OnPointerUp() override { onPointerUp.Invoke(); }
};

}  // namespace platform
