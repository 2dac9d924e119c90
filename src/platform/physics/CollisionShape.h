// CollisionShape: a collider's shape placed in the world, and the exact tests between shapes.
// Two kinds cover every collider the engine has: an oriented box, and a swept sphere around
// a segment (a capsule; a sphere is a capsule whose segment has no length). Keeping the kinds
// few keeps the pairwise tests few: box-box, box-capsule and capsule-capsule.
#pragma once

#include "platform/base/Bounds.h"
#include "platform/base/Math.h"

namespace platform {

struct CollisionShape {
  enum class Kind { Box, Capsule };

  Kind kind = Kind::Capsule;
  // Box: centre, unit axes and half sizes along them.
  Vec3 center{0, 0, 0};
  Vec3 axes[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
  Vec3 halfExtents{0, 0, 0};
  // Capsule: the core segment and the radius around it.
  Vec3 segmentStart{0, 0, 0};
  Vec3 segmentEnd{0, 0, 0};
  float radius = 0;

  static CollisionShape Box(const Vec3& center, const Vec3 (&axes)[3], const Vec3& halfExtents);
  static CollisionShape Sphere(const Vec3& center, float radius);
  static CollisionShape Capsule(const Vec3& segmentStart, const Vec3& segmentEnd, float radius);

  Bounds WorldBounds() const;
  // The same shape grown by margin on every side (a box grows along its axes, so its corners
  // reach a little further than a true rounded margin would).
  CollisionShape Inflated(float margin) const;
};

// True when the shapes overlap or touch.
bool Overlaps(const CollisionShape& a, const CollisionShape& b);

// How a capsule must move to end up at least `clearance` away from another shape.
struct Penetration {
  Vec3 normal{0, 0, 0};  // unit, pointing from the other shape toward the capsule
  float depth = 0;       // distance to move along normal
};
// False when the capsule is already at least clearance away.
bool CapsulePenetration(const CollisionShape& capsule, const CollisionShape& other, float clearance,
                        Penetration& out);

// The closest points of segments p1-q1 and p2-q2; returns their squared distance.
float ClosestPointsOnSegments(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2,
                              Vec3& onFirst, Vec3& onSecond);

}  // namespace platform
