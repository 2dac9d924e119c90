/*
 * Holds an agent's destination and answers questions about its walk through the running
 * NavigationSystem. SetDestination records the request and has the system sync the agent at once,
 * while the queries read the backend through backendId_, which is negative when the agent has no
 * place there. With no system running, distance falls back to the object's own position and
 * velocity to zero.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <glm/geometric.hpp>
#include <limits>

#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/GameObject.h"

namespace platform {

bool NavMeshAgent::SetDestination(const Vec3& target) {
  destination_ = target;
  // The snapped point belonged to the previous target and must be found again.
  destinationSnapped_ = false;
  hasDestination_ = true;
  arrived_ = false;
  NavigationSystem* system = Subsystem::Running<NavigationSystem>();
  // The destination stays recorded even though the answer is false.
  if (!system) return false;
  system->SyncAgent(*this, true);
  Vec3 onMesh;
  // Without a mesh yet the request waits for it; with one, it must reach the mesh.
  return !system->Backend().HasMesh() || system->Backend().NearestPoint(target, onMesh);
}

float NavMeshAgent::RemainingDistance() const {
  if (!hasDestination_) return 0;
  const NavigationSystem* system = Subsystem::Running<NavigationSystem>();
  const Vec3 from =
      system && backendId_ >= 0 ? system->Backend().AgentPosition(backendId_) : Owner().Position();
  if (!system || !system->Backend().HasMesh()) return glm::distance(from, destination_);
  const float length = system->Backend().PathLength(from, destination_);
  // Infinity keeps a caller that polls for a small distance from taking an unreachable destination
  // as reached.
  return length < 0 ? std::numeric_limits<float>::infinity() : length;
}

Vec3 NavMeshAgent::Velocity() const {
  const NavigationSystem* system = Subsystem::Running<NavigationSystem>();
  return system && backendId_ >= 0 ? system->Backend().AgentVelocity(backendId_) : Vec3(0);
}

void NavMeshAgent::OnEnable() {
  if (NavigationSystem* system = Subsystem::Running<NavigationSystem>()) system->AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
  // Switched on again, the agent starts afresh from wherever its object stands by then.
  hasDestination_ = false;
  arrived_ = false;
  if (NavigationSystem* system = Subsystem::Running<NavigationSystem>()) system->RemoveAgent(*this);
}

void NavMeshAgent::OnDestroy() {
  if (NavigationSystem* system = Subsystem::Running<NavigationSystem>()) system->RemoveAgent(*this);
}

}  // namespace platform
