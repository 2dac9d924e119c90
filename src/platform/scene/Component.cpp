/*
 * Changes a component's flags and manages its routines through the owner's World; without an owner
 * or a world, only the flags change.
 */
#include "platform/scene/Component.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace platform {

Component::~Component() = default;

uint32_t Component::NextTypeId() {
  // Starts at 1 because a typeId_ of 0 marks a component not made by MakeComponent.
  static uint32_t next = 1;
  return next++;
}

void Component::SetEnabled(bool enabled) {
  // An unchanged value returns early, so the world hears only of real switches.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (World* world = owner_ ? owner_->GetWorld() : nullptr) world->OnEnabledChanged(*this);
}

void Component::SetSleeping(bool sleeping) {
  if (sleeping_ == sleeping) return;
  sleeping_ = sleeping;
  if (World* world = owner_ ? owner_->GetWorld() : nullptr) world->StepsChanged();
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->ActiveInHierarchy() && !destroyRequested_;
}

RoutineHandle Component::StartRoutine(Routine routine) {
  World* world = owner_ ? owner_->GetWorld() : nullptr;
  // The component's own enabled flag is not checked here, so a disabled component can still start
  // routines on an active object.
  if (!world || world->IsPrototypeWorld() || !owner_->ActiveInHierarchy()) return {};
  return world->Routines().Start(std::move(routine), *this);
}

void Component::StopAllRoutines() {
  if (World* world = owner_ ? owner_->GetWorld() : nullptr) world->Routines().StopStartedBy(*this);
}

}  // namespace platform
