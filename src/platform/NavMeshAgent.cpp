/*
 * Gives the navigation components bodies that do nothing: an agent turns down its destination and
 * reports no distance or velocity, and enabling or disabling agents, obstacles and surfaces has no
 * effect.
 */
#include "platform/NavMeshAgent.h"

#include "platform/NavMeshObstacle.h"
#include "platform/NavMeshSurface.h"

namespace platform {
bool NavMeshAgent::SetDestination(const Vec3&) {
  return false;
}
float NavMeshAgent::RemainingDistance() const {
  return 0;
}
Vec3 NavMeshAgent::Velocity() const {
  return Vec3(0);
}
void NavMeshAgent::OnEnable() {}
void NavMeshAgent::OnDisable() {}
void NavMeshAgent::OnDestroy() {}
void NavMeshObstacle::OnEnable() {}
void NavMeshObstacle::OnDisable() {}
void NavMeshSurface::OnEnable() {}
void NavMeshSurface::OnDisable() {}
}  // namespace platform
