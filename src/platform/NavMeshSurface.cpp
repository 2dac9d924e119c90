/*
 * Marks the current navigation system dirty when a surface is enabled or disabled; without a
 * system it does nothing.
 */
#include "platform/NavMeshSurface.h"

#include "platform/NavigationSystem.h"

namespace platform {

void NavMeshSurface::OnEnable() {
  if (NavigationSystem* system = NavigationSystem::Current()) system->MarkDirty();
}

void NavMeshSurface::OnDisable() {
  if (NavigationSystem* system = NavigationSystem::Current()) system->MarkDirty();
}

}  // namespace platform
