/*
 * Polls the settings' buttonStatus every frame and turns its changes into Show and Hide. Show
 * stops the clock and pops the card up; Hide shrinks the card and lets time go on only when that
 * ends. pausedByUs_ records who stopped the clock.
 */
#include "settings/PausePanel.h"

#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/scene/Bind.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Tween.h"
#include "settings/SettingController.h"

namespace salon {

using namespace platform;

void PausePanel::Awake() {
  settings_ = Owner().GetComponent<SettingController>();
  if (!settings_) Log::Error("PausePanel: no SettingController on " + Owner().Path());
  SetShown(false);
}

void PausePanel::SetShown(bool shown) {
  if (GameObject* d = dim.Get()) d->SetActive(shown);
  if (GameObject* c = card.Get()) c->SetActive(shown);
}

void PausePanel::Update() {
  const SettingController* settings = settings_.Get();
  if (!settings) return;
  // Comparing with showing_ makes Show and Hide run once per change, not once per frame.
  if (settings->buttonStatus && !showing_) Show();
  if (!settings->buttonStatus && showing_) Hide();
}

void PausePanel::Show() {
  showing_ = true;
  SetShown(true);
  // Time already stopped by something else is left alone, and Resume will not restart it.
  if (!Time::Paused()) {
    Time::SetTimeScale(0);
    pausedByUs_ = true;
  }
  Log::Info("Pause");
  if (GameObject* c = card.Get()) {
    Tweens::KillTarget(*c);
    c->SetLocalScale(Vec3(0.6f));
    // Unscaled, because at time scale 0 a scaled tween would stand still.
    Tweens::Scale(*c, Vec3(1), popSeconds).SetEase(Ease::OutBack).SetUnscaled();
  }
}

void PausePanel::Hide() {
  showing_ = false;
  GameObject* c = card.Get();
  // Without a card no tween would end and resume the game, so it happens at once.
  if (!c) {
    SetShown(false);
    Resume();
    return;
  }
  Tweens::KillTarget(*c);
  Tweens::Scale(*c, Vec3(0.6f), popSeconds)
      .SetEase(Ease::InBack)
      .SetUnscaled()
      .OnComplete(Bind(this, [](PausePanel& self) {
        if (self.showing_) return;  // opened again meanwhile
        self.SetShown(false);
        self.Resume();
      }));
}

void PausePanel::Resume() {
  // Clearing the flag makes a repeated call do nothing, as when OnDestroy follows OnDisable.
  if (!pausedByUs_) return;
  pausedByUs_ = false;
  Time::SetTimeScale(1);
  Log::Info("Resume");
}

// The panel going away (the result panel hides the HUD, the scene ends) never leaves the
// game paused.
void PausePanel::OnDisable() {
  Resume();
}
void PausePanel::OnDestroy() {
  Resume();
}

}  // namespace salon
