// SafeArea: stretches its UI element over its parent minus the screen's safe insets (see
// Screen::SafeInsets), so the HUD's bands stay clear of notches, rounded corners and home
// bars. It follows the insets whenever they change.
#pragma once

#include "platform/base/Screen.h"
#include "platform/scene/Component.h"

namespace platform {

class SafeArea : public Component {
  SALON_COMPONENT(SafeArea)
 public:
  // Extra room kept inside the safe area on every side, in canvas units.
  float margin = 0;

  template <class F>
  static void Declare(F& f) {
    f.Field("margin", &SafeArea::margin);
  }

  void Awake() override { Fit(); }
  void Update() override { Fit(); }

 private:
  void Fit();
  bool fitted_ = false;
  Screen::Insets applied_;
};

}  // namespace platform
