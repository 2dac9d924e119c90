// FirstMoveHint: a new player's first day opens with a hand that drags across the joystick
// area, shortly after the start, until the player walks for the first time. That first walk
// is stored, so the hint never comes back, on any day.
#pragma once

#include <cstdint>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace salon {

class FirstMoveHint : public platform::Component {
  SALON_COMPONENT(FirstMoveHint)
 public:
  // The stored flag: the player has walked once.
  static constexpr const char* kWalkedKey = "FirstMoveDone";

  platform::Ref<platform::GameObject> hand;  // slides to and fro inside the hint (UIManager's ftue)
  float dragDistance = 150;                  // canvas units either side of the hand's rest point
  float dragSeconds = 0.7f;                  // one way
  float showDelay = 0.6f;      // after the start, so the first press is not hidden under it
  float moveThreshold = 0.2f;  // joystick deflection that counts as walking
  int32_t onlyOnLevel = 1;

  template <class F>
  static void Declare(F& f) {
    f.Field("hand", &FirstMoveHint::hand);
    f.Field("dragDistance", &FirstMoveHint::dragDistance);
    f.Field("dragSeconds", &FirstMoveHint::dragSeconds);
    f.Field("showDelay", &FirstMoveHint::showDelay);
    f.Field("moveThreshold", &FirstMoveHint::moveThreshold);
    f.Field("onlyOnLevel", &FirstMoveHint::onlyOnLevel);
  }

  void Awake() override;
  void Update() override;

  bool Showing() const { return showing_; }

 private:
  void Show();
  void Hide();
  bool Wanted() const;

  bool started_ = false;
  bool showing_ = false;
  bool finished_ = false;
  float sinceStart_ = 0;
  platform::Vec3 handRest_{0, 0, 0};
};

}  // namespace salon
