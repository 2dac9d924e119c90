// BoxCollider: a box of `size` around `center`, turning and scaling with its object.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
  SALON_COMPONENT(BoxCollider)
 public:
  Vec3 size{1, 1, 1};

  template <class F>
  static void Declare(F& f) {
    Collider::Declare(f);
    f.Field("size", &BoxCollider::size);
  }

  CollisionShape WorldShape() const override;

 protected:
  ShapeNumbers LocalShapeNumbers() const override {
    return {center.x, center.y, center.z, size.x, size.y, size.z, 0, 0};
  }
};

}  // namespace platform
