/*
 * Carries a bill from its landing to its end in the bin, and pays it out once on the way. Init
 * hands the bill to the spawner, MoveTo slides it along z, and MovementEnd drops it and destroys
 * the object. Collect may come at any point from a touch or the level end, and isColledted keeps
 * the second call from paying again.
 */
#include "economy/Money.h"

#include "core/UIManager.h"
#include "economy/CollectableUIManager.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/scene/Bind.h"
#include "platform/scene/Tween.h"
#include "platform/scene/World.h"
#include "player/CollectableSpawner.h"
#include "player/TrashController.h"
#include "settings/PlayFeedback.h"

namespace salon {

using namespace platform;

void Money::Start() {
  UIManager* ui = UIManager::Instance();
  if (!ui) {
    Log::Error("Money: the scene has no UIManager; the level end will not collect " +
               Owner().Name());
    // Without the manager the bill still rides and can still be collected by a direct call to
    // Collect.
    return;
  }
  // The token belongs to this manager's event, so the manager is remembered for RemoveListening.
  listenedTo_ = ui;
  levelEndToken_ = ui->OnLevelEnd.Add(Bind(this, &Money::OnLevelEnd));
  // A bill made in the very frame the level ended missed the event; its money still counts.
  if (ui->gameEnd) Collect();
}

void Money::OnDestroy() {
  RemoveListening();
}

void Money::OnLevelEnd() {
  // Bind only calls us while this component exists; the object may be on its way out.
  if (Owner().IsDestroyRequested()) return;
  Collect();
}

void Money::Init() {
  if (CollectableSpawner* spawner = CollectableSpawner::Instance())
    spawner->MoveMe(*this);
  else
    Log::Error("Money: the scene has no conveyor to ride on");
}

void Money::MoveTo(GameObject& rideTarget, float duration) {
  target = &rideTarget;
  Tweens::MoveZ(Owner(), rideTarget.Position().z + 1, duration)
      .SetEase(Ease::Linear)
      .OnComplete(Bind(this, &Money::MovementEnd));
}

void Money::MovementEnd() {
  const GameObject* bin = target.Get();
  // If the bin is gone, the bill's own position stands in for it. A bin at z 12 ends the ride at
  // 13, and 13 - 1 gives 12 again, so the fall point is z 11 either way.
  const float binZ = bin ? bin->Position().z : Owner().Position().z - 1;
  const Vec3 fallPoint(Random::Range(-2.0f, 2.0f), -5, binZ - 1);
  Tweens::Jump(Owner(), fallPoint, 5, 1, 0.5f).OnComplete(Bind(this, [](Money& self) {
    if (TrashController* trash = TrashController::Instance()) trash->Shake();
    self.RemoveListening();
    if (World* world = self.Owner().GetWorld()) world->Destroy(self.Owner());
  }));
}

void Money::Collect() {
  if (isColledted) return;
  // Set before the payout, so a call arriving during the steps below returns at once.
  isColledted = true;
  // The object is only shrunk here; MovementEnd destroys it when the ride is over.
  Tweens::Scale(Owner(), Vec3(0), 0.15f).SetEase(Ease::InBack);
  const int32_t amount = Random::Range(kMinAmount, kMaxAmountExclusive);
  Log::Info("Collect " + std::to_string(amount));
  PlayFeedback::CashCollected(Owner().Position(), amount);
  if (CollectableUIManager* counter = CollectableUIManager::Instance())
    counter->Collect(Owner().Position(), amount, true);
  else
    Log::Error("Money: the scene has no cash counter; " + std::to_string(amount) + " is lost");
}

void Money::RemoveListening() {
  Log::Info("Remove Listening");
  if (UIManager* ui = listenedTo_.Get()) ui->OnLevelEnd.Remove(levelEndToken_);
  // Clearing the reference lets this run twice: MovementEnd calls it before the destruction, and
  // OnDestroy calls it again.
  listenedTo_.Reset();
}

}  // namespace salon
