// Collider: the shape of an object for the physics system. Every collider reports overlaps:
// a pair of which at least one is a trigger sends OnTriggerEnter / OnTriggerStay /
// OnTriggerExit; two solid ones send OnCollisionEnter when they start touching. Solid
// colliders also stop CharacterMovers. The shape follows the object's transform (position,
// rotation and scale through the hierarchy) and is offset by `center` in local space.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/base/Bounds.h"
#include "platform/physics/CollisionShape.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace platform {

class World;

class Collider : public Component {
 public:
  // Names the kind in messages about references to any collider (each shape has its own).
  static constexpr const char* kTypeName = "Collider";

  bool isTrigger = false;
  Vec3 center{0, 0, 0};

  // The fields every collider shares; each shape's Declare calls this first.
  template <class F>
  static void Declare(F& f) {
    f.Field("center", &Collider::center);
    f.Field("isTrigger", &Collider::isTrigger);
  }

  // The shape placed in the world from the object's transform as it is now.
  virtual CollisionShape WorldShape() const = 0;
  // Axis-aligned box around the shape in world space.
  Bounds WorldBounds() const { return PlacedBounds(); }
  // WorldShape and its box, worked out again only once the object has moved or the shape's
  // own numbers have changed (most colliders of a salon stand still).
  struct Placement {
    CollisionShape shape;
    Bounds bounds;
  };
  const Placement& Placed() const {
    if (!PlacementCurrent()) Place();
    return placed_;
  }
  const CollisionShape& PlacedShape() const { return Placed().shape; }
  const Bounds& PlacedBounds() const { return Placed().bounds; }
  // Counts the times the placed shape was worked out anew: the same count, the same shape.
  uint64_t Placements() const { return placements_; }

  // Joining the simulation tells the physics system, which keeps its set of colliders.
  void OnEnable() final;
  // Leaving the simulation (disabled, deactivated or destroyed): the physics system reports
  // the exits of this collider's overlaps at once, while it still exists.
  void OnDisable() final;

  // Every enabled collider on an active object of the world that is not being destroyed,
  // in creation order (so nothing downstream depends on where objects sit in memory).
  static std::vector<Collider*> AllEnabled(const World& world);

 protected:
  // The numbers that define the shape in the object's space, to tell when it changed.
  using ShapeNumbers = std::array<float, 8>;
  virtual ShapeNumbers LocalShapeNumbers() const = 0;

  // The object's world transform split into origin, unit axes and per-axis scale.
  struct Frame {
    Vec3 origin{0, 0, 0};
    Vec3 axes[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
    Vec3 scale{1, 1, 1};
  };
  Frame WorldFrame() const;
  // `center` in world space.
  Vec3 WorldCenter(const Frame& frame) const;

 private:
  // Checked inline, since the physics step asks it of every collider: a still object keeps
  // its version as it is, so the matrix need not be brought up to date to tell.
  bool PlacementCurrent() const {
    return placedValid_ && Owner().TransformVersionAsIs() == placedVersion_ &&
           SameNumbers(LocalShapeNumbers(), placedNumbers_);
  }
  // Bit for bit: a cheap test, and a NaN left as it was is no change either.
  static bool SameNumbers(const ShapeNumbers& a, const ShapeNumbers& b) {
    return std::memcmp(a.data(), b.data(), sizeof(ShapeNumbers)) == 0;
  }
  void Place() const;
  mutable Placement placed_;
  mutable ShapeNumbers placedNumbers_{};
  mutable uint64_t placedVersion_ = 0;
  mutable bool placedValid_ = false;
  mutable uint64_t placements_ = 0;
  mutable bool refused_ = false;
  // The axes and scale of the last WorldFrame, and the matrix columns they came from.
  mutable Frame turn_;
  mutable float turnColumns_[12] = {};
  mutable bool turnKnown_ = false;
};

}  // namespace platform
