/*
 * Applies the stored sound and haptic settings at Start, slides the two toggles in and out, and
 * stores each change. ButtonStatus opens and closes the row, with wait held while a slide runs.
 * SoundChange and HapticChange switch the picture, store the value, pass it to the manager and
 * then tell the listeners.
 */
#include "settings/SettingController.h"

#include "core/Helper.h"
#include "core/UIManager.h"
#include "platform/base/Log.h"
#include "platform/base/Prefs.h"
#include "platform/scene/Bind.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Tween.h"
#include "platform/services/Audio.h"
#include "platform/ui/Image.h"
#include "settings/AudioManager.h"
#include "settings/ButtonColorChange.h"
#include "settings/HapticManager.h"

namespace salon {

using namespace platform;

void SettingController::Start() {
  const int32_t haptic = Prefs::GetInt("HapticStatus", 1);
  const int32_t sound = Prefs::GetInt("SoundStatus", 1);
  // The engine's switches follow the stored settings whatever the last scene left them at.
  Haptics::SetEnabled(haptic != 0);
  Audio::SetMuted(sound == 0);
  // Both settings default to on and the toggles begin with their on picture, so only a stored 0
  // needs a switch. This has to follow ButtonColorChange's Awake, which draws onSprite.
  if (haptic == 0) {
    SwitchToggle(hapticButton);
    hapticStatus = false;
    if (HapticManager* haptics = HapticManager::Instance()) haptics->SetHapticOn(false);
  }
  if (sound == 0) {
    SwitchToggle(soundButton);
    soundStatus = false;
    if (AudioManager* audio = AudioManager::Instance()) audio->SetMute(true);
  }
}

void SettingController::SwitchToggle(const Ref<Button>& toggle) {
  if (Button* button = toggle.Get())
    if (auto* colors = button->Owner().GetComponent<ButtonColorChange>()) colors->SwitchColor();
}

void SettingController::SetTogglesInteractable(bool interactable) {
  for (const Ref<Button>& toggle : {soundButton, hapticButton})
    if (Button* button = toggle.Get()) button->interactable = interactable;
}

void SettingController::SetToggleImages(bool enabled) {
  for (const Ref<Button>& toggle : {soundButton, hapticButton})
    if (Button* button = toggle.Get())
      for (Graphic* graphic : button->Owner().GetComponentsInChildren<Graphic>(true))
        graphic->SetEnabled(enabled);
}

void SettingController::ButtonStatus() {
  // A press during a slide is dropped; otherwise opposite tweens would pull at the same buttons.
  if (wait) return;
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlaySound(AudioManager::Sounds::Button);
  Log::Info("Setting: Button Pressed!");
  wait = true;
  Log::Info(std::string("Setting: ") + (buttonStatus ? "True" : "False"));
  Button* sound = soundButton.Get();
  Button* haptic = hapticButton.Get();
  if (!sound || !haptic) {
    // No slide will run to release wait, so it is released here; left set, it would block every
    // later press.
    wait = false;
    return;
  }
  if (buttonStatus) {
    // Changed before the slide, so a PausePanel reacts while the toggles are still moving.
    buttonStatus = false;
    SetTogglesInteractable(false);
    // Unscaled, since a PausePanel may have stopped time while the settings are open.
    Tweens::LocalMoveY(sound->Owner(), 0, 0.5f).SetEase(Ease::InBack).SetUnscaled();
    // Both slides last 0.5 s, so one completion serves the pair; the images are hidden only once
    // the toggles are back.
    Tweens::LocalMoveY(haptic->Owner(), 0, 0.5f)
        .SetEase(Ease::InBack)
        .SetUnscaled()
        .OnComplete(Bind(this, [](SettingController& self) {
          self.SetToggleImages(false);
          self.wait = false;
        }));
  } else {
    // Shown before the slide so the toggles are seen moving out; they take presses only on
    // arrival.
    SetToggleImages(true);
    buttonStatus = true;
    Tweens::LocalMoveY(sound->Owner(), -30, 0.5f)
        .SetEase(Ease::OutBack)
        .SetUnscaled()
        .OnComplete(Bind(this, [](SettingController& self) {
          self.SetTogglesInteractable(true);
          self.wait = false;
        }));
    Tweens::LocalMoveY(haptic->Owner(), -60, 0.5f).SetEase(Ease::OutBack).SetUnscaled();
  }
}

void SettingController::SoundChange() {
  SwitchToggle(soundButton);
  AudioManager* audio = AudioManager::Instance();
  if (soundStatus) {
    Prefs::SetInt("SoundStatus", 0);
    soundStatus = false;
    if (audio) audio->SetMute(true);
  } else {
    Prefs::SetInt("SoundStatus", 1);
    soundStatus = true;
    if (audio) audio->SetMute(false);
  }
  soundChange.Invoke();
  // Played after the mute is set: switching sound off stays silent, and switching it on is heard.
  if (audio) audio->PlaySound(AudioManager::Sounds::Button);
}

void SettingController::HapticChange() {
  SwitchToggle(hapticButton);
  HapticManager* haptics = HapticManager::Instance();
  if (hapticStatus) {
    Prefs::SetInt("HapticStatus", 0);
    hapticStatus = false;
    if (haptics) haptics->SetHapticOn(false);
  } else {
    Prefs::SetInt("HapticStatus", 1);
    hapticStatus = true;
    if (haptics) haptics->SetHapticOn(true);
  }
  hapticChange.Invoke();
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlaySound(AudioManager::Sounds::Button);
}

void SettingController::OnPoint() {
  isPointing = true;
  if (UIManager* ui = UIManager::Instance()) ui->gameStartLock = true;
}

void SettingController::OutPoint() {
  isPointing = false;
  // The lock outlasts the pointer by 0.1 s. UIManager is looked up again then, as it may be gone.
  StartRoutine(Helper::InvokeAction(
      [] {
        if (UIManager* ui = UIManager::Instance()) ui->gameStartLock = false;
      },
      0.1f));
}

void SettingController::Close() {
  // A PausePanel on this object is disabled with it, and its OnDisable restarts the time it
  // stopped.
  Owner().SetActive(false);
}

}  // namespace salon
