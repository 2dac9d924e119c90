/*
 * Waits a short while after the level start and then shows a sliding hand, unless the player walks
 * first. Update drives it all: it reads the joystick, stores the first walk and decides once, when
 * the delay is over, whether the hint is wanted. finished_ ends the work for this scene, while the
 * stored flag ends it for later ones. FirstLoopHints waits for that same flag before its own
 * lessons begin.
 */
#include "core/FirstMoveHint.h"

#include <cmath>

#include "core/LevelManager.h"
#include "core/UIManager.h"
#include "platform/base/Log.h"
#include "platform/base/Prefs.h"
#include "platform/base/Time.h"
#include "platform/scene/Bind.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"

namespace salon {

using namespace platform;

void FirstMoveHint::Awake() {
  if (UIManager* ui = UIManager::Instance()) {
    if (GameObject* hint = ui->ftue.Get()) {
      hint->SetActive(false);
      // The hint is a picture over the joystick: every press goes through it.
      for (Graphic* picture : hint->GetComponentsInChildren<Graphic>(true))
        picture->raycastTarget = false;
    }
    ui->OnLevelStart.Add(Bind(this, [](FirstMoveHint& self) { self.started_ = true; }));
    ui->OnLevelEnd.Add(Bind(this, [](FirstMoveHint& self) {
      self.Hide();
      self.finished_ = true;
    }));
  }
}

bool FirstMoveHint::Wanted() const {
  if (Prefs::GetInt(kWalkedKey, 0) != 0) return false;
  const LevelManager* levels = LevelManager::Instance();
  return levels && levels->currentLevel == onlyOnLevel;
}

void FirstMoveHint::Update() {
  if (!started_ || finished_) return;
  UIManager* ui = UIManager::Instance();
  const Joystick* joystick = ui ? ui->_joystick.Get() : nullptr;
  const Vec2 deflection = joystick ? joystick->Direction() : Vec2(0, 0);
  // The length of the deflection counts, not either axis alone: (0.15, 0.15) gives about 0.21 and
  // passes the default threshold of 0.2. This test comes before the delay, so a player who walks
  // at once never sees the hand.
  if (std::hypot(deflection.x, deflection.y) >= moveThreshold) {
    // Walked: the lesson is learnt, also when it came before the hint could show.
    if (Prefs::GetInt(kWalkedKey, 0) == 0) Prefs::SetIntSoon(kWalkedKey, 1);
    Hide();
    finished_ = true;
    return;
  }
  sinceStart_ += Time::DeltaTime();
  if (!showing_ && sinceStart_ >= showDelay) {
    if (!Wanted()) {
      finished_ = true;
      return;
    }
    Show();
  }
}

// Without a hint object showing_ stays false, and Update tries again on the next frame.
void FirstMoveHint::Show() {
  UIManager* ui = UIManager::Instance();
  GameObject* hint = ui ? ui->ftue.Get() : nullptr;
  if (!hint) return;
  showing_ = true;
  ui->ftueInput = true;
  hint->SetActive(true);
  Log::Info("First Move Hint");
  if (GameObject* moving = hand.Get()) {
    // Read once shown: only then has the layout placed the hand.
    handRest_ = moving->LocalPosition();
    // The slide starts one dragDistance left of rest and ends one to the right, 300 units in all
    // with the default, then runs back and forth without end until Hide kills it.
    moving->SetLocalPosition(handRest_ - Vec3(dragDistance, 0, 0));
    Tweens::LocalMove(*moving, handRest_ + Vec3(dragDistance, 0, 0), dragSeconds)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
  }
}

// The return protects handRest_, which holds the hand's real place only after Show has read it.
// The tween is killed before the hand is put back, or it would go on moving it.
void FirstMoveHint::Hide() {
  if (!showing_) return;
  showing_ = false;
  if (GameObject* moving = hand.Get()) {
    Tweens::KillTarget(*moving);
    moving->SetLocalPosition(handRest_);
  }
  UIManager* ui = UIManager::Instance();
  if (GameObject* hint = ui ? ui->ftue.Get() : nullptr) hint->SetActive(false);
}

}  // namespace salon
