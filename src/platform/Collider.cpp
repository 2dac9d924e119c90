/*
 * Gathers the enabled colliders of a world and works out where a collider's shape lies in world
 * space. AllEnabled walks the object tree from its roots; WorldFrame splits an object's matrix
 * into origin, axes and scale, which WorldCenter then uses to place the shape's centre.
 */
#include "platform/Collider.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/PhysicsSystem.h"
#include "platform/World.h"

namespace platform {

namespace {
void CollectEnabled(const GameObject& object, std::vector<Collider*>& out) {
  // An object whose destruction is requested takes its whole subtree with it.
  if (!object.ActiveInHierarchy() || object.IsDestroyRequested()) return;
  for (const auto& component : object.Components()) {
    if (!component->Enabled() || component->IsDestroyRequested()) continue;
    if (auto* collider = dynamic_cast<Collider*>(component.get())) out.push_back(collider);
  }
  for (const GameObject* child : object.Children()) CollectEnabled(*child, out);
}
}  // namespace

void Collider::OnDisable() {
  if (PhysicsSystem* physics = PhysicsSystem::Active()) physics->OnColliderDisabled(*this);
}

std::vector<Collider*> Collider::AllEnabled(const World& world) {
  std::vector<Collider*> colliders;
  for (const GameObject* root : world.Roots()) CollectEnabled(*root, colliders);
  // Sorting by instance id makes the order independent of how objects are arranged in the tree.
  std::sort(colliders.begin(), colliders.end(),
            [](const Collider* a, const Collider* b) { return a->InstanceId() < b->InstanceId(); });
  return colliders;
}

Collider::Frame Collider::WorldFrame() const {
  const glm::mat4 m = Owner().LocalToWorld();
  Frame frame;
  frame.origin = Vec3(m[3]);
  for (int i = 0; i < 3; ++i) {
    // A column's length is the scale on that axis and its direction is the axis: (0, 2, 0) gives
    // scale 2 and axis (0, 1, 0).
    const Vec3 column(m[i]);
    const float length = glm::length(column);
    frame.scale[i] = length;
    // A zero scale flattens the shape along that axis; keep the default axis then.
    if (length > 1e-8f) frame.axes[i] = column / length;
  }
  return frame;
}

Vec3 Collider::WorldCenter(const Frame& frame) const {
  // The centre is in local units, so it is scaled first: 0.5 at scale 2 moves 1 along the axis.
  return frame.origin + frame.axes[0] * (center.x * frame.scale.x) +
         frame.axes[1] * (center.y * frame.scale.y) + frame.axes[2] * (center.z * frame.scale.z);
}

}  // namespace platform
