// SettingController: the settings button that slides the sound and haptic toggles out below
// it and back. Each toggle flips its setting, shows its on or off picture, stores the choice
// and tells the sound or haptic manager. The slides run on real time: the panel opens over a
// paused game (PausePanel).
#pragma once

#include "core/Singleton.h"
#include "platform/base/Event.h"
#include "platform/ui/Button.h"

namespace salon {

class SettingController : public Singleton<SettingController> {
  SALON_COMPONENT(SettingController)
 public:
  platform::Ref<platform::Button> soundButton;
  platform::Ref<platform::Button> hapticButton;
  bool hapticStatus = true;
  bool soundStatus = true;
  bool buttonStatus = false;
  bool wait = false;
  bool isPointing = false;
  platform::Event hapticChange;
  platform::Event soundChange;

  template <class F>
  static void Declare(F& f) {
    f.Field("soundButton", &SettingController::soundButton);
    f.Field("hapticButton", &SettingController::hapticButton);
    f.Field("hapticStatus", &SettingController::hapticStatus);
    f.Field("soundStatus", &SettingController::soundStatus);
    f.Field("buttonStatus", &SettingController::buttonStatus);
    f.Field("wait", &SettingController::wait);
    f.Field("isPointing", &SettingController::isPointing);
    f.Method("ButtonStatus", &SettingController::ButtonStatus);
    f.Method("SoundChange", &SettingController::SoundChange);
    f.Method("HapticChange", &SettingController::HapticChange);
    f.Method("OnPoint", &SettingController::OnPoint);
    f.Method("OutPoint", &SettingController::OutPoint);
    f.Method("Close", &SettingController::Close);
  }

  void Start() override;
  // The settings button: opens or closes the panel.
  void ButtonStatus();
  void SoundChange();
  void HapticChange();
  // Pointer down / up on the panel: a press here must not start the level.
  void OnPoint();
  void OutPoint();
  void Close();

 private:
  static void SwitchToggle(const platform::Ref<platform::Button>& toggle);
  void SetTogglesInteractable(bool interactable);
  void SetToggleImages(bool enabled);
};

}  // namespace salon
