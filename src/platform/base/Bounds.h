// Bounds: an axis-aligned box in world space, given by its corners. Colliders report theirs
// so the physics system can cull pairs cheaply before the exact shape tests.
#pragma once

#include "platform/base/Math.h"

namespace platform {

struct Bounds {
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};

  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Size() const { return max - min; }
  Vec3 Extents() const { return (max - min) * 0.5f; }

  // Touching counts: two boxes that share a face intersect.
  bool Intersects(const Bounds& other) const {
    return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y &&
           other.min.y <= max.y && min.z <= other.max.z && other.min.z <= max.z;
  }
  bool Contains(const Vec3& point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y &&
           point.z >= min.z && point.z <= max.z;
  }
  // Grows the box by margin on every side.
  Bounds Expanded(float margin) const { return {min - Vec3(margin), max + Vec3(margin)}; }
  // The smallest box holding both.
  Bounds Union(const Bounds& other) const {
    return {glm::min(min, other.min), glm::max(max, other.max)};
  }

  static Bounds FromCenterExtents(const Vec3& center, const Vec3& extents) {
    return {center - extents, center + extents};
  }
};

}  // namespace platform
