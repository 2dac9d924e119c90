// Collectable: a hair piece's life on the conveyor: the ride toward the trash bin, the fall
// into it at the end, and the collected mark once the player has taken it.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "player/Hair.h"

namespace salon {

class Collectable : public platform::Component {
  SALON_COMPONENT(Collectable)
 public:
  platform::Ref<Hair> _hair;
  bool isMoving = false;
  platform::Ref<platform::GameObject> target;
  bool isCollected = false;
  // The style variant shown on this piece; the dye machine colours its renderer's material.
  platform::Ref<platform::GameObject> notColoredHair;

  template <class F>
  static void Declare(F& f) {
    f.Field("_hair", &Collectable::_hair);
    f.Field("isMoving", &Collectable::isMoving);
    f.Field("target", &Collectable::target);
    f.Field("isCollected", &Collectable::isCollected);
    f.Field("notColoredHair", &Collectable::notColoredHair);
    f.Method("Collect", &Collectable::Collect);
    f.Method("Stop", &Collectable::Stop);
    f.Method("Earn", &Collectable::Earn);
  }

  // Shows a dealt style and rides toward target for duration seconds, then falls into the bin.
  void MoveTo(platform::GameObject& target, float duration);
  // Marks the piece taken: the spin and the ride end.
  void Collect();
  // Ends the ride (the tweens on the piece) without completing it.
  void Stop();
  void Earn();

 private:
  void FallIntoBin();
};

}  // namespace salon
