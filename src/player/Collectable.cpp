/*
 * Runs a piece's conveyor life as a chain: MoveTo starts a slide along z, its completion calls
 * FallIntoBin, and the end of that jump shakes the bin and destroys the piece. Collect breaks the
 * chain by killing the piece's tweens, so a taken piece neither falls nor gets destroyed here.
 */
#include "player/Collectable.h"

#include "economy/CollectableUIManager.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/scene/Bind.h"
#include "platform/scene/Tween.h"
#include "platform/scene/World.h"
#include "player/TrashController.h"

namespace salon {

using namespace platform;

void Collectable::MoveTo(GameObject& rideTarget, float duration) {
  if (Hair* model = _hair.Get())
    notColoredHair = model->OpenGoodHair();
  else
    Log::Error("Collectable: " + Owner().Path() + " has no hair model (_hair)");
  isMoving = true;
  target = &rideTarget;
  // Linear easing keeps the pace even along the belt. With the bin at z 10 the slide ends at z 11.
  Tweens::MoveZ(Owner(), rideTarget.Position().z + 1, duration)
      .SetEase(Ease::Linear)
      .OnComplete(Bind(this, &Collectable::FallIntoBin));
}

void Collectable::FallIntoBin() {
  isMoving = false;
  GameObject& piece = Owner();
  // The ride ends 1 in front of the bin, so the bin's z is 2 behind here if it is gone.
  const float binZ = target ? target->Position().z : piece.Position().z - 2;
  const float x = Random::Range(-2.0f, 2.0f);
  // The callback holds a handle, not a pointer, because the piece may be destroyed during the
  // half-second jump.
  Ref<GameObject> self(&piece);
  Tweens::Jump(piece, Vec3(x, -5, binZ - 1), 5, 1, 0.5f).OnComplete([self] {
    if (TrashController* bin = TrashController::Instance()) bin->Shake();
    if (GameObject* object = self.Get())
      if (World* world = object->GetWorld()) world->Destroy(*object);
  });
}

void Collectable::Collect() {
  isCollected = true;
  if (Hair* model = _hair.Get()) model->ResetRotation();
  Stop();
}

void Collectable::Stop() {
  Tweens::KillTarget(Owner());
}

void Collectable::Earn() {
  if (CollectableUIManager* counter = CollectableUIManager::Instance())
    counter->AddMoney(10);
  else
    Log::Error("Collectable: no CollectableUIManager in the scene to earn into");
}

}  // namespace salon
