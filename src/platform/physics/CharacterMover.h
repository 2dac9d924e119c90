// CharacterMover: moves its object at once (from the caller's Update, not at the physics
// step) and slides it along solid colliders instead of letting it pass through them. The
// mover is an upright capsule of `radius` and `height` (ends included) around `center`; it
// keeps `skinWidth` of clearance from what it touches. It ignores triggers and the colliders
// of its own object and its children (what the player carries never blocks the player).
// There is no gravity: a displacement moves the object only by what it asks for. The mover
// is not a collider itself: zones and pieces meet the player through a collider of its own
// (a trigger capsule of the same size, say), which the mover's own moves never bump into.
#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class CharacterMover : public Component {
  SALON_COMPONENT(CharacterMover)
 public:
  float radius = 0.5f;
  float height = 2.0f;
  Vec3 center{0, 1, 0};
  float skinWidth = 0.01f;

  template <class F>
  static void Declare(F& f) {
    f.Field("radius", &CharacterMover::radius);
    f.Field("height", &CharacterMover::height);
    f.Field("center", &CharacterMover::center);
    f.Field("skinWidth", &CharacterMover::skinWidth);
  }

  // Moves by displacement in world space, sliding along whatever blocks the way. A zero
  // displacement leaves the object where it is.
  void Move(const Vec3& displacement);
  // The distance the last Move actually covered, per second of that frame; zero before the
  // first Move.
  Vec3 Velocity() const { return velocity_; }
  // Whether the last Move was pushed back by a solid collider.
  bool WasBlocked() const { return blocked_; }

 private:
  Vec3 velocity_{0, 0, 0};
  bool blocked_ = false;
  // Its last move was refused as out of range (and that was logged).
  bool refused_ = false;
};

}  // namespace platform
