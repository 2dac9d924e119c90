// SplashPresentation: the splash's short show: the title pops in, the salon's hero hairdo
// turns on its stand and the loading bar fills, and after `duration` seconds the splash may
// open the level.
#pragma once

#include "core/SplashScene.h"
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"

namespace salon {

class SplashPresentation : public platform::Component {
  SALON_COMPONENT(SplashPresentation)
 public:
  float duration = 1.0f;
  platform::Ref<platform::GameObject> title;
  platform::Ref<SplashScene> splash;
  // The bar that fills from empty to full over `duration`.
  platform::Ref<platform::Image> loadingBar;
  // A model that turns half a turn while the bar fills.
  platform::Ref<platform::GameObject> hero;

  template <class F>
  static void Declare(F& f) {
    f.Field("duration", &SplashPresentation::duration);
    f.Field("title", &SplashPresentation::title);
    f.Field("splash", &SplashPresentation::splash);
    f.Field("loadingBar", &SplashPresentation::loadingBar);
    f.Field("hero", &SplashPresentation::hero);
  }

  void Start() override;

 private:
  platform::Routine Present();
};

}  // namespace salon
