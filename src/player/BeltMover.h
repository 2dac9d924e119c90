// BeltMover: makes the conveyor look as if it moves by scrolling its material's texture,
// speeding up over the first 3 s of the level.
#pragma once

#include "platform/graphics/Material.h"
#include "platform/scene/Component.h"

namespace salon {

class BeltMover : public platform::Component {
  SALON_COMPONENT(BeltMover)
 public:
  platform::Ref<platform::Material> _material;
  // Scroll speed after the ramp, texture offset units per second.
  float speed = 1;
  float currentSpeed = 0;
  bool gameStarted = false;

  template <class F>
  static void Declare(F& f) {
    f.Field("_material", &BeltMover::_material);
    f.Field("speed", &BeltMover::speed);
    f.Field("currentSpeed", &BeltMover::currentSpeed);
    f.Field("gameStarted", &BeltMover::gameStarted);
  }

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void OnLevelStart();
};

}  // namespace salon
