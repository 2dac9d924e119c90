/*
 * Places the box in the world by its object's position and rotation alone, so the object's scale
 * plays no part.
 */
#include "scenery/FramingBox.h"

#include "platform/scene/GameObject.h"

namespace salon {

void FramingBox::WorldCorners(platform::Vec3 (&corners)[8]) const {
  const platform::Vec3 half = size * 0.5f;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i pick the x, y and z side: i = 5 gives (+1, -1, +1).
    const platform::Vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f,
                              (i & 4) ? 1.0f : -1.0f);
    corners[i] = Owner().Position() + Owner().Rotation() * (center + half * sign);
  }
}

}  // namespace salon
