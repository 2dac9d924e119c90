#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "platform/base/Log.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace platform {

namespace {
constexpr float kFarthestBounds = 1e7f;
// Where a refused collider is put: far below the salon, touching nothing.
const Vec3 kNowhere(0, -1e6f, 0);
const Vec3 kUnitAxes[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};

}  // namespace

void Collider::OnEnable() {
  if (PhysicsSystem* physics = Subsystem::Running<PhysicsSystem>())
    physics->OnColliderEnabled(*this);
}

void Collider::OnDisable() {
  if (PhysicsSystem* physics = Subsystem::Running<PhysicsSystem>())
    physics->OnColliderDisabled(*this);
}

std::vector<Collider*> Collider::AllEnabled(const World& world) {
  std::vector<Collider*> colliders = world.FindObjectsOfType<Collider>();
  colliders.erase(
      std::remove_if(colliders.begin(), colliders.end(),
                     [](const Collider* c) { return !c->Enabled() || c->Owner().Doomed(); }),
      colliders.end());
  std::sort(colliders.begin(), colliders.end(),
            [](const Collider* a, const Collider* b) { return a->InstanceId() < b->InstanceId(); });
  return colliders;
}

void Collider::Place() const {
  const uint64_t version = Owner().TransformVersion();
  const ShapeNumbers numbers = LocalShapeNumbers();
  if (placedValid_ && version == placedVersion_ && SameNumbers(numbers, placedNumbers_)) return;
  placed_.shape = WorldShape();
  placed_.bounds = placed_.shape.WorldBounds();
  // Sizes multiplied up through the hierarchy past the world's range (or NaN) would poison
  // every contact: such a collider is left out of the world, which is said once.
  const auto sane = [](const Vec3& v) {
    return std::abs(v.x) <= kFarthestBounds && std::abs(v.y) <= kFarthestBounds &&
           std::abs(v.z) <= kFarthestBounds;
  };
  if (!sane(placed_.bounds.min) || !sane(placed_.bounds.max)) {
    if (!refused_)
      Log::EngineError("physics: the collider of " + Owner().Path() +
                       " is left out: its place or size is out of range");
    refused_ = true;
    placed_.shape = CollisionShape::Box(kNowhere, kUnitAxes, Vec3(0));
    placed_.bounds = placed_.shape.WorldBounds();
  } else {
    refused_ = false;
  }
  placedVersion_ = version;
  placedNumbers_ = numbers;
  placedValid_ = true;
  ++placements_;
}

Collider::Frame Collider::WorldFrame() const {
  const glm::mat4& m = Owner().LocalToWorld();
  // A move that only carries the object along (a piece bobbing, a person walking) leaves the
  // matrix's first three columns as they were, and with them the axes and the scale.
  const float* columns = glm::value_ptr(m);
  if (!turnKnown_ || std::memcmp(columns, turnColumns_, sizeof turnColumns_) != 0) {
    for (int i = 0; i < 3; ++i) {
      const Vec3 column(m[i]);
      const float length = glm::length(column);
      turn_.scale[i] = length;
      // A zero scale flattens the shape along that axis; keep the default axis then.
      turn_.axes[i] = length > 1e-8f ? column / length : kUnitAxes[i];
    }
    std::memcpy(turnColumns_, columns, sizeof turnColumns_);
    turnKnown_ = true;
  }
  Frame frame = turn_;
  frame.origin = Vec3(m[3]);
  return frame;
}

Vec3 Collider::WorldCenter(const Frame& frame) const {
  return frame.origin + frame.axes[0] * (center.x * frame.scale.x) +
         frame.axes[1] * (center.y * frame.scale.y) + frame.axes[2] * (center.z * frame.scale.z);
}

}  // namespace platform
