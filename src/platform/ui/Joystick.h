// Joystick: the dynamic on-screen stick. It appears where the thumb lands inside its area
// (its object's rectangle), and its knob follows the thumb up to `handleRange` canvas units
// from the base. Horizontal() and Vertical() are in -1..1. The arrow keys and WASD and the
// input script's joystick action steer through the same values. A disabled stick reads 0.
#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class Joystick : public Component {
  SALON_COMPONENT(Joystick)
 public:
  float handleRange = 150;  // canvas units from the base to the knob at full deflection
  float deadZone = 0.0f;
  Ref<GameObject> background;  // the base, shown under the thumb while held
  Ref<GameObject> handle;      // the knob

  template <class F>
  static void Declare(F& f) {
    f.Field("handleRange", &Joystick::handleRange);
    f.Field("deadZone", &Joystick::deadZone);
    f.Field("background", &Joystick::background);
    f.Field("handle", &Joystick::handle);
  }

  float Horizontal() const;
  float Vertical() const;
  Vec2 Direction() const { return {Horizontal(), Vertical()}; }
  bool IsHeld() const { return held_; }

  void Start() override;
  void OnDisable() override;
  void OnPointerDown() override;
  void OnPointerUp() override;
  // Follows the thumb; called by the UI every frame.
  void Update() override;

 private:
  Vec2 Value() const;
  void Release();
  // Shows the base and the knob at the current press, or hides them.
  void ShowStick(bool shown);
  bool held_ = false;
  Vec2 base_{0, 0};
  Vec2 stick_{0, 0};
};

}  // namespace platform
