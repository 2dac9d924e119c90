#include "stations/DetectPlayer.h"

#include <glm/geometric.hpp>

#include "core/Helper.h"
#include "core/SceneMarkers.h"
#include "platform/base/Time.h"
#include "platform/scene/Tween.h"
#include "platform/ui/ImageTweens.h"
#include "player/PlayerController.h"
#include "stations/CanvasPainter.h"
#include "stations/HairPainter.h"

namespace salon {

namespace {
// Below this speed the player counts as standing still.
constexpr float kStillSpeed = 0.01f;
// How long the bar takes to empty.
constexpr float kDrainDuration = 0.25f;

// Only the player's own colliders are the player: a carried piece's collider moves with it
// through the zone's edges without the player going anywhere.
PlayerController* PlayerOf(platform::Collider& other) {
  return other.Owner().GetComponent<PlayerController>();
}
}  // namespace

void DetectPlayer::Awake() {
  if (auto* marker = Owner().GetComponentInChildren<FillBarRef>(true))
    fillBar = marker->Owner().GetComponent<platform::Image>();
  if (!fillBar) Helper::LogError("DetectPlayer: no fill bar image marked FillBarRef", &Owner());
}

void DetectPlayer::ResetFill() {
  if (fillingBar) {
    fillingBar = false;
    if (platform::Image* bar = fillBar.Get()) {
      platform::Tweens::KillTarget(*bar);
      platform::Tweens::Fill(*bar, 0, kDrainDuration).SetId("DeFill");
    }
  }
  if (counter != 0) counter = 0;
}

void DetectPlayer::StartFill() {
  if (fillingBar) return;
  fillingBar = true;
  platform::Tweens::CompleteTarget(Owner());
  if (platform::Image* bar = fillBar.Get()) platform::Tweens::Fill(*bar, 1, steadyTime);
}

void DetectPlayer::OnTriggerStay(platform::Collider& other) {
  if (playerTriggered || isIdle) return;
  PlayerController* player = PlayerOf(other);
  if (!player) return;
  characterController = player->Owner().GetComponent<platform::CharacterMover>();
  const PlayerController::Status carrying = player->CollectStatus();

  if (HairPainter* painter = hairPainter.Get()) {
    switch (painter->_printerStatus) {
      case HairPainter::PrinterStatus::Ready: {
        if (carrying != PlayerController::Status::collecting) return;
        if (CanvasPainter* display = _canvasPainter.Get()) display->ResetBackground();
        platform::GameObject* piece = painter->GiveHair();
        if (!piece) {
          Helper::LogError("DetectPlayer: the dye machine had no piece to hand back", &Owner());
          return;
        }
        player->Carry(*piece, true);
        return;
      }
      case HairPainter::PrinterStatus::Painting:
        return;
      case HairPainter::PrinterStatus::Idle: {
        const int32_t playerColor = player->GetColorIndex();
        platform::Log::Info("Detect Player : Player Color Index" + std::to_string(playerColor) +
                            " HairPainter Color Index " + std::to_string(painter->colorIndex));
        const bool uncoloured = carrying == PlayerController::Status::hairNoColor;
        const bool otherColour = carrying == PlayerController::Status::hairWithColor &&
                                 playerColor != -1 && playerColor != painter->colorIndex;
        if (uncoloured || otherColour) playerTriggered = true;
        return;
      }
    }
    return;
  }

  if (TableController* table = tableController.Get()) {
    if (carrying == PlayerController::Status::hairWithColor &&
        table->_status == TableController::Status::WaitingHair)
      playerTriggered = true;
  }
}

void DetectPlayer::Update() {
  if (!playerTriggered || isIdle) return;
  const platform::CharacterMover* mover = characterController.Get();
  // A player without a mover cannot walk, so it stands still.
  const float speed = mover ? glm::length(mover->Velocity()) : 0.0f;
  if (speed >= kStillSpeed) {
    ResetFill();
    return;
  }
  StartFill();
  if (counter < steadyTime)
    counter += platform::Time::DeltaTime();
  else
    HandOver();
}

void DetectPlayer::HandOver() {
  playerTriggered = false;
  isIdle = true;
  if (HairPainter* painter = hairPainter.Get()) {
    painter->GetHair();
    // The hands were empty by the time the bar filled: the machine took nothing and is still
    // free, so keep listening instead of locking the machine out for the rest of the day.
    if (painter->_printerStatus == HairPainter::PrinterStatus::Idle) isIdle = false;
  } else {
    if (TableController* table = tableController.Get()) {
      PlayerController* player = PlayerController::Instance();
      platform::GameObject* piece = player ? player->GiveHair() : nullptr;
      if (piece)
        table->GetHair(piece);
      else if (table->_status == TableController::Status::WaitingHair)
        isIdle = false;  // nothing was handed over; the customer still waits
    }
  }
  ResetFill();
}

void DetectPlayer::OnTriggerExit(platform::Collider& other) {
  if (!PlayerOf(other)) return;
  playerTriggered = false;
  ResetFill();
}

void DetectPlayer::Release() {
  isIdle = true;
  ResetFill();
}

}  // namespace salon
