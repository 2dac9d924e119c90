// FramingBox: a box around its object (placed and turned with it, in world units: the
// object's scale does not stretch it) that the camera keeps in the picture: a dye
// machine with its display, a table with its seated customer, a queue spot with the one
// waiting on it, the floor the player can walk on. CameraFraming fits every active one.
#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace salon {

class FramingBox : public platform::Component {
  SALON_COMPONENT(FramingBox)
 public:
  platform::Vec3 center{0, 1, 0};
  platform::Vec3 size{1, 2, 1};

  template <class F>
  static void Declare(F& f) {
    f.Field("center", &FramingBox::center);
    f.Field("size", &FramingBox::size);
  }

  // The box's eight corners in the world.
  void WorldCorners(platform::Vec3 (&corners)[8]) const;
};

}  // namespace salon
