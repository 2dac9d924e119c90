// SplashPresentation: the splash's short show: the title pops in, and after `duration`
// seconds the splash may open the level.
#pragma once

#include "core/SplashScene.h"
#include "platform/scene/Component.h"

namespace salon {

class SplashPresentation : public platform::Component {
  SALON_COMPONENT(SplashPresentation)
 public:
  float duration = 1.0f;
  platform::Ref<platform::GameObject> title;
  platform::Ref<SplashScene> splash;

  template <class F>
  static void Declare(F& f) {
    f.Field("duration", &SplashPresentation::duration);
    f.Field("title", &SplashPresentation::title);
    f.Field("splash", &SplashPresentation::splash);
  }

  void Start() override;

 private:
  platform::Routine Present();
};

}  // namespace salon
