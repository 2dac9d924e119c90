#include "platform/physics/Collider.h"

#include <algorithm>

#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace platform {

namespace {
// An object whose destruction is requested takes its whole subtree with it.
bool Doomed(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->Parent())
    if (o->IsDestroyRequested()) return true;
  return false;
}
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
                     [](const Collider* c) { return !c->Enabled() || Doomed(c->Owner()); }),
      colliders.end());
  std::sort(colliders.begin(), colliders.end(),
            [](const Collider* a, const Collider* b) { return a->InstanceId() < b->InstanceId(); });
  return colliders;
}

void Collider::Place() const {
  const uint64_t version = Owner().TransformVersion();
  const ShapeNumbers numbers = LocalShapeNumbers();
  if (placedValid_ && version == placedVersion_ && numbers == placedNumbers_) return;
  placed_.shape = WorldShape();
  placed_.bounds = placed_.shape.WorldBounds();
  placedVersion_ = version;
  placedNumbers_ = numbers;
  placedValid_ = true;
  ++placements_;
}

Collider::Frame Collider::WorldFrame() const {
  const glm::mat4 m = Owner().LocalToWorld();
  Frame frame;
  frame.origin = Vec3(m[3]);
  for (int i = 0; i < 3; ++i) {
    const Vec3 column(m[i]);
    const float length = glm::length(column);
    frame.scale[i] = length;
    // A zero scale flattens the shape along that axis; keep the default axis then.
    if (length > 1e-8f) frame.axes[i] = column / length;
  }
  return frame;
}

Vec3 Collider::WorldCenter(const Frame& frame) const {
  return frame.origin + frame.axes[0] * (center.x * frame.scale.x) +
         frame.axes[1] * (center.y * frame.scale.y) + frame.axes[2] * (center.z * frame.scale.z);
}

}  // namespace platform
