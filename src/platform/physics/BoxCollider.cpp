/*
 * Places the box in the world, halving its scaled size into half extents: size 2 at scale 3 gives
 * 3.
 */
#include "platform/physics/BoxCollider.h"

namespace platform {

CollisionShape BoxCollider::WorldShape() const {
  const Frame frame = WorldFrame();
  return CollisionShape::Box(WorldCenter(frame), frame.axes, size * frame.scale * 0.5f);
}

}  // namespace platform
