/*
 * Marks the current navigation system dirty when an obstacle is enabled or disabled; without a
 * system it does nothing.
 */
#include "platform/NavMeshObstacle.h"

#include "platform/NavigationSystem.h"

namespace platform {

void NavMeshObstacle::OnEnable() {
  if (NavigationSystem* system = NavigationSystem::Current()) system->MarkDirty();
}

void NavMeshObstacle::OnDisable() {
  if (NavigationSystem* system = NavigationSystem::Current()) system->MarkDirty();
}

}  // namespace platform
