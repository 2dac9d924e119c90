/*
 * Marks the running navigation system dirty when a walkable surface is enabled or disabled, if
 * there is a system.
 */
#include "platform/navigation/NavMeshSurface.h"

#include "platform/navigation/NavigationSystem.h"

namespace platform {

void NavMeshSurface::OnEnable() {
  if (NavigationSystem* system = Subsystem::Running<NavigationSystem>()) system->MarkDirty();
}

void NavMeshSurface::OnDisable() {
  if (NavigationSystem* system = Subsystem::Running<NavigationSystem>()) system->MarkDirty();
}

}  // namespace platform
