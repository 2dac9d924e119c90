// SphereCollider: a ball of `radius` around `center`. A stretched object keeps a round ball,
// sized by its largest scale, so the ball always covers the object.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
  SALON_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;

  template <class F>
  static void Declare(F& f) {
    Collider::Declare(f);
    f.Field("radius", &SphereCollider::radius);
  }

  CollisionShape WorldShape() const override;

 protected:
  ShapeNumbers LocalShapeNumbers() const override {
    return {center.x, center.y, center.z, radius, 0, 0, 0, 0};
  }
};

}  // namespace platform
