// CollectableSpawner: the head of the conveyor. While the level runs it creates a hair piece
// every 4 s across the width of its spawn collider and sends it toward the trash bin; it also
// sends money pickups on the same ride.
#pragma once

#include "core/Singleton.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Routine.h"

namespace salon {

class Money;

class CollectableSpawner : public Singleton<CollectableSpawner> {
  SALON_COMPONENT(CollectableSpawner)
 public:
  bool isActive = true;
  float moveDuration = 10;
  platform::Ref<platform::Collider> _collider;
  bool _gameStarted = false;
  platform::Ref<platform::GameObject> collectablePrefab;
  platform::Ref<platform::GameObject> moveTarget;

  template <class F>
  static void Declare(F& f) {
    f.Field("isActive", &CollectableSpawner::isActive);
    f.Field("moveDuration", &CollectableSpawner::moveDuration);
    f.Field("_collider", &CollectableSpawner::_collider);
    f.Field("_gameStarted", &CollectableSpawner::_gameStarted);
    f.Field("collectablePrefab", &CollectableSpawner::collectablePrefab);
    f.Field("moveTarget", &CollectableSpawner::moveTarget);
  }

  void Awake() override;
  void Start() override;
  void OnCollisionEnter(platform::Collider& other) override;
  void OnTriggerEnter(platform::Collider& other) override;

  // Sends a money pickup on the conveyor ride to the bin.
  void MoveMe(Money& script);

 private:
  void OnLevelStart();
  void OnLevelEnd();
  platform::Routine SpawnLoop();
  platform::Vec3 SpawnPosition() const;
};

}  // namespace salon
