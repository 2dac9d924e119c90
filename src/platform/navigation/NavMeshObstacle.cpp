/*
 * Marks the running navigation system dirty when an obstacle is switched on or off; without a
 * system it does nothing.
 */
#include "platform/navigation/NavMeshObstacle.h"

#include "platform/navigation/NavigationSystem.h"

namespace platform {

void NavMeshObstacle::OnEnable() {
  if (NavigationSystem* system = Subsystem::Running<NavigationSystem>()) system->MarkDirty();
}

void NavMeshObstacle::OnDisable() {
  if (NavigationSystem* system = Subsystem::Running<NavigationSystem>()) system->MarkDirty();
}

}  // namespace platform
