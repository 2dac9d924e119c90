// PausePanel: shows the settings as a card over a dimmed, paused salon. While the settings
// are open (SettingController's buttonStatus) the game stands still and the dim takes every
// press, so nothing reaches the salon or the HUD under it; closing shrinks the card away and
// lets the day go on. The settings' own slides run on through the pause.
#pragma once

#include "platform/scene/Component.h"

namespace salon {

class SettingController;

class PausePanel : public platform::Component {
  SALON_COMPONENT(PausePanel)
 public:
  platform::Ref<platform::GameObject> dim;
  platform::Ref<platform::GameObject> card;
  float popSeconds = 0.3f;

  template <class F>
  static void Declare(F& f) {
    f.Field("dim", &PausePanel::dim);
    f.Field("card", &PausePanel::card);
    f.Field("popSeconds", &PausePanel::popSeconds);
  }

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  bool Showing() const { return showing_; }

 private:
  void Show();
  void Hide();
  void Resume();
  void SetShown(bool shown);

  platform::Ref<SettingController> settings_;
  bool showing_ = false;
  bool pausedByUs_ = false;
};

}  // namespace salon
