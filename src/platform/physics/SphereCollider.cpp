/*
 * Builds a sphere's world shape from its collider's frame, scaling the radius by the frame's
 * largest axis scale.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

namespace platform {

CollisionShape SphereCollider::WorldShape() const {
  const Frame frame = WorldFrame();
  const float scale = std::max({frame.scale.x, frame.scale.y, frame.scale.z});
  return CollisionShape::Sphere(WorldCenter(frame), radius * scale);
}

}  // namespace platform
