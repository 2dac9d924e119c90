// CapsuleCollider: a cylinder with round ends along one local axis (`direction`: 0 x, 1 y,
// 2 z). `height` is the whole length, ends included; a height below twice the radius makes a
// ball. The radius follows the larger of the two other axes' scales.
#pragma once

#include <cstdint>

#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public Collider {
  SALON_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int32_t direction = 1;

  template <class F>
  static void Declare(F& f) {
    Collider::Declare(f);
    f.Field("radius", &CapsuleCollider::radius);
    f.Field("height", &CapsuleCollider::height);
    f.Field("direction", &CapsuleCollider::direction);
  }

  CollisionShape WorldShape() const override;

 protected:
  ShapeNumbers LocalShapeNumbers() const override {
    return {center.x, center.y, center.z, radius, height, static_cast<float>(direction), 0, 0};
  }
};

}  // namespace platform
