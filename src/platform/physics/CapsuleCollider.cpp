#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

namespace platform {

CollisionShape CapsuleCollider::WorldShape() const {
  const Frame frame = WorldFrame();
  // A direction out of range reads as upright, the common case for people and posts.
  const int axis = direction >= 0 && direction <= 2 ? direction : 1;
  const int u = (axis + 1) % 3, v = (axis + 2) % 3;
  const float worldRadius = radius * std::max(frame.scale[u], frame.scale[v]);
  const float halfCore = std::max(0.0f, 0.5f * height * frame.scale[axis] - worldRadius);
  const Vec3 middle = WorldCenter(frame);
  const Vec3 along = frame.axes[axis] * halfCore;
  return CollisionShape::Capsule(middle - along, middle + along, worldRadius);
}

}  // namespace platform
