/*
 * Takes the carried piece from a player in the trigger zone, throws it into the bin with a jump
 * tween and destroys it on landing. The landing callback also plays the sound and calls Shake,
 * which moves the model and gives the landing feedback.
 */
#include "player/TrashController.h"

#include "platform/base/Log.h"
#include "platform/scene/Tween.h"
#include "platform/scene/World.h"
#include "player/PlayerController.h"
#include "settings/AudioManager.h"
#include "settings/PlayFeedback.h"

namespace salon {

using namespace platform;

void TrashController::Awake() {
  model = Owner().Find("ModelHolder");
  if (!model) Log::Error("TrashController: no ModelHolder child under " + Owner().Path());
  if (!trashTarget) Log::Error("TrashController: no trashTarget on " + Owner().Path());
}

void TrashController::Shake() {
  GameObject* shaken = model.Get();
  if (!shaken) return;
  // A new arrival starts its shake from the rest pose, not from the middle of the last one.
  Tweens::CompleteTarget(*shaken);
  Tweens::ShakeRotation(*shaken, 1.0f, Vec3(5, 5, 5), 5, 10, true).SetEase(Ease::Linear);
  const GameObject* opening = trashTarget.Get();
  PlayFeedback::LandedInBin(opening ? opening->Position() : Owner().Position());
}

// Runs on contact and does nothing until the player has a piece to give; GiveHair returns null
// otherwise.
void TrashController::OnTriggerStay(Collider& other) {
  Log::Info("Trash: Stay " + other.Owner().Name());
  PlayerController* player = other.Owner().GetComponentInParent<PlayerController>();
  if (!player) return;
  GameObject* piece = player->GiveHair();
  if (!piece) return;
  // Detached first, so the piece does not follow the player during its jump.
  piece->SetParent(nullptr, true);
  const GameObject* target = trashTarget.Get();
  const Vec3 landing = target ? target->Position() : Owner().Position();
  Tweens::Scale(*piece, Vec3(1, 1, 1), 0.4f);
  // The jump lasts 0.65 seconds, in which the bin or the piece may be destroyed; the callback
  // therefore holds Refs and tests both.
  Ref<TrashController> self(this);
  Ref<GameObject> thrown(piece);
  Tweens::Jump(*piece, landing, 1.5f, 1, 0.65f).OnComplete([self, thrown] {
    AudioManager::Play(AudioManager::Sounds::Trash);
    if (TrashController* bin = self.Get()) bin->Shake();
    if (GameObject* object = thrown.Get())
      if (World* world = object->GetWorld()) world->Destroy(*object);
  });
}

void TrashController::OnTriggerExit(Collider&) {
  Log::Info("Trash: Exit");
}

}  // namespace salon
