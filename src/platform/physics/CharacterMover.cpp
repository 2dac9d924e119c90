#include "platform/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace platform {

namespace {
// Pushes shallower than this are rounding left over from the previous push, not contact.
constexpr float kPushTolerance = 1e-5f;
// Push-out passes per sub-step: enough to settle into a corner between two or three walls.
constexpr int kPushPasses = 4;
constexpr int kMaxSubSteps = 64;
constexpr float kFarthest = 1e6f;
}  // namespace

void CharacterMover::Move(const Vec3& displacement) {
  blocked_ = false;
  GameObject& self = Owner();
  World* world = self.GetWorld();
  if (!world || displacement == Vec3(0)) {
    velocity_ = Vec3(0);
    return;
  }

  const Vec3 start = self.Position();
  const Vec3 scale = glm::abs(self.LossyScale());
  const float worldRadius = std::max(0.0f, radius * std::max(scale.x, scale.z));
  const float halfCore = std::max(0.0f, 0.5f * height * scale.y - worldRadius);
  // A move, a size or a place beyond the world (NaN from bad data upstream) would carry the
  // character off for good: refuse it, and say so once.
  const auto sane = [](float v) { return std::abs(v) <= kFarthest; };  // false for NaN
  if (!sane(displacement.x) || !sane(displacement.y) || !sane(displacement.z) || !sane(start.x) ||
      !sane(start.y) || !sane(start.z) || !sane(worldRadius) || !sane(halfCore) ||
      !sane(skinWidth) || !sane(center.x) || !sane(center.y) || !sane(center.z)) {
    if (!refused_)
      Log::EngineError("CharacterMover: " + self.Path() +
                       " does not move: its size, place or move is out of range");
    refused_ = true;
    velocity_ = Vec3(0);
    return;
  }
  refused_ = false;
  // The capsule stays upright whichever way the object faces; only its centre turns with it.
  const Vec3 centerOffset = self.TransformPoint(center) - start;
  auto capsuleAt = [&](const Vec3& position) {
    const Vec3 middle = position + centerOffset;
    return CollisionShape::Capsule(middle - Vec3(0, halfCore, 0), middle + Vec3(0, halfCore, 0),
                                   worldRadius);
  };

  // Only what lies along the way can block it.
  const Bounds reach = capsuleAt(start)
                           .WorldBounds()
                           .Union(capsuleAt(start + displacement).WorldBounds())
                           .Expanded(worldRadius + skinWidth);
  std::vector<CollisionShape> obstacles;
  PhysicsSystem* physics = Subsystem::Running<PhysicsSystem>();
  const std::vector<Collider*> gathered =
      physics ? std::vector<Collider*>{} : Collider::AllEnabled(*world);
  for (const Collider* collider : physics ? physics->Colliders(*world) : gathered) {
    if (collider->isTrigger) continue;
    const GameObject& owner = collider->Owner();
    if (&owner == &self || owner.IsChildOf(self)) continue;
    const Collider::Placement& placed = collider->Placed();
    if (placed.bounds.Intersects(reach)) obstacles.push_back(placed.shape);
  }

  // Sub-steps of at most half the radius keep a fast mover from skipping through a thin wall;
  // after each, the capsule is pushed out of whatever it entered, which leaves the part of the
  // step along the surface: the slide.
  const float length = glm::length(displacement);
  const float maxStep = std::max(worldRadius * 0.5f, 1e-3f);
  const int subSteps =
      static_cast<int>(std::clamp(std::ceil(length / maxStep), 1.0f, float{kMaxSubSteps}));
  const Vec3 step = displacement / static_cast<float>(subSteps);
  Vec3 position = start;
  for (int s = 0; s < subSteps; ++s) {
    position += step;
    for (int pass = 0; pass < kPushPasses; ++pass) {
      bool pushed = false;
      for (const CollisionShape& obstacle : obstacles) {
        Penetration penetration;
        if (!CapsulePenetration(capsuleAt(position), obstacle, skinWidth, penetration) ||
            penetration.depth <= kPushTolerance)
          continue;
        position += penetration.normal * penetration.depth;
        pushed = blocked_ = true;
      }
      if (!pushed) break;
    }
  }
  self.SetPosition(position);
  const float dt = Time::DeltaTime();
  velocity_ = dt > 0 ? (position - start) / dt : Vec3(0);
}

}  // namespace platform
