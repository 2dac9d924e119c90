// ButtonColorChange: the on/off picture of a settings toggle.
#pragma once

#include "platform/graphics/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/ui/Button.h"

namespace salon {

// SwitchColor flips isOn first and then draws the sprite that matches, so two calls in a row bring
// back the first picture.
class ButtonColorChange : public platform::Component {
  SALON_COMPONENT(ButtonColorChange)
 public:
  // Set in Awake from the Button on the owner, over any earlier value.
  platform::Ref<platform::Button> _button;
  platform::Ref<platform::Sprite> onSprite;
  platform::Ref<platform::Sprite> offSprite;
  // Starts true to match the onSprite drawn in Awake; SettingController flips it in its Start when
  // the stored setting is off.
  bool isOn = true;
  bool isPointing = false;

  template <class F>
  static void Declare(F& f) {
    f.Field("_button", &ButtonColorChange::_button);
    f.Field("onSprite", &ButtonColorChange::onSprite);
    f.Field("offSprite", &ButtonColorChange::offSprite);
    f.Field("isOn", &ButtonColorChange::isOn);
    f.Field("isPointing", &ButtonColorChange::isPointing);
    f.Method("SwitchColor", &ButtonColorChange::SwitchColor);
    f.Method("OnPoint", &ButtonColorChange::OnPoint);
    f.Method("OutPoint", &ButtonColorChange::OutPoint);
  }

  void Awake() override;
  // Flips between the on and off pictures.
  void SwitchColor();
  void OnPoint() { isPointing = true; }
  void OutPoint() { isPointing = false; }

 private:
  // Changes the picture only; isOn is the caller's business.
  void Show(const platform::Ref<platform::Sprite>& sprite);
};

}  // namespace salon
