/*
 * Feeds the conveyor from a routine tied to the level events. Awake finds the spawn area and the
 * bin, Start subscribes to UIManager, and the level start launches SpawnLoop, which creates a
 * piece and passes it to Collectable::MoveTo with the shared target and duration. MoveMe hands
 * money the same two values.
 */
#include "player/CollectableSpawner.h"

#include "core/Constants.h"
#include "core/UIManager.h"
#include "economy/Money.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/scene/Bind.h"
#include "platform/scene/World.h"
#include "player/Collectable.h"
#include "player/TrashController.h"

namespace salon {

using namespace platform;

void CollectableSpawner::Awake() {
  GameObject& self = Owner();
  _collider = self.GetComponentInChildren<Collider>();
  if (!_collider)
    Log::Error("CollectableSpawner: no spawn collider on " + self.Path() +
               "; pieces start at its own x");
  World* world = self.GetWorld();
  TrashController* bin = world ? world->FindFirstObjectOfType<TrashController>() : nullptr;
  if (bin)
    moveTarget = &bin->Owner();
  else
    Log::Error("CollectableSpawner: no TrashController in the scene; pieces cannot ride");
}

void CollectableSpawner::Start() {
  // Replaces the field's earlier value, so a duration set before Start has no effect.
  moveDuration = Constants::COLLECTABLE_MOVEMENT_DURATION;
  if (UIManager* ui = UIManager::Instance()) {
    ui->OnLevelStart.Add(Bind(this, &CollectableSpawner::OnLevelStart));
    ui->OnLevelEnd.Add(Bind(this, &CollectableSpawner::OnLevelEnd));
  } else {
    Log::Error("CollectableSpawner: no UIManager in the scene; nothing will be spawned");
  }
}

void CollectableSpawner::OnLevelStart() {
  _gameStarted = true;
  // isActive is read just here: changing it during the level neither starts nor stops the loop.
  if (isActive) StartRoutine(SpawnLoop());
}

void CollectableSpawner::OnLevelEnd() {
  // Lowering the flag does not cut the wait short: the loop notices at its next wake, up to 4 s
  // later, and ends without another piece.
  _gameStarted = false;
}

Routine CollectableSpawner::SpawnLoop() {
  while (_gameStarted) {
    // Looked up again on each pass, since the objects may go away during the wait. If one is
    // missing the loop ends, and it takes another level start to run it again.
    GameObject* prefab = collectablePrefab.Get();
    GameObject* rideTarget = moveTarget.Get();
    World* world = Owner().GetWorld();
    if (!prefab || !rideTarget || !world) {
      Log::Error(
          std::string("CollectableSpawner: ") +
          (prefab ? "no trash bin to ride to" : "no hair piece template (collectablePrefab)"));
      co_return;
    }
    GameObject* piece = world->Instantiate(*prefab, SpawnPosition(), prefab->LocalRotation());
    if (Collectable* collectable = piece->GetComponent<Collectable>())
      collectable->MoveTo(*rideTarget, moveDuration);
    else
      Log::Error("CollectableSpawner: the template " + prefab->Name() + " has no Collectable");
    co_await WaitSeconds{4.0f};
  }
}

Vec3 CollectableSpawner::SpawnPosition() const {
  const GameObject& self = Owner();
  float x = self.Position().x;
  if (const Collider* area = _collider.Get()) {
    const Bounds bounds = area->WorldBounds();
    // Only x varies: a collider spanning x from -2 to 2 gives a start within that span, while y is
    // fixed at 1 and z is the spawner's own.
    x = Random::Range(bounds.min.x, bounds.max.x);
  }
  return {x, 1.0f, self.Position().z};
}

void CollectableSpawner::MoveMe(Money& script) {
  if (GameObject* rideTarget = moveTarget.Get())
    script.MoveTo(*rideTarget, moveDuration);
  else
    Log::Error("CollectableSpawner: no trash bin for the money to ride to");
}

void CollectableSpawner::OnCollisionEnter(Collider& other) {
  Log::Info("Interaction Collision: " + other.Owner().Name());
}

void CollectableSpawner::OnTriggerEnter(Collider& other) {
  Log::Info("Interaction Trigger: " + other.Owner().Name());
}

}  // namespace salon
