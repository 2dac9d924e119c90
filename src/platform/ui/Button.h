// Button: a pressable UI control. onClick runs when a press is released over the button
// while it is interactable; the renderer tints it while pressed.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneEvent.h"

namespace platform {

class Button : public Component {
  SALON_COMPONENT(Button)
 public:
  bool interactable = true;
  SceneEvent onClick;
  Color pressedTint{0.8f, 0.8f, 0.8f, 1};

  template <class F>
  static void Declare(F& f) {
    f.Field("interactable", &Button::interactable);
    f.Field("onClick", &Button::onClick);
    f.Field("pressedTint", &Button::pressedTint);
    f.Method("Click", &Button::Click);
  }

  bool IsPressed() const { return pressed_; }
  void Click() {
    if (interactable) onClick.Invoke();
  }

  void OnPointerDown() override { pressed_ = interactable; }
  void OnPointerUp() override { pressed_ = false; }
  void OnPointerClick() override { Click(); }

 private:
  bool pressed_ = false;
};

}  // namespace platform
