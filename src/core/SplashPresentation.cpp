#include "core/SplashPresentation.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Tween.h"

namespace salon {

using namespace platform;

void SplashPresentation::Start() {
  StartRoutine(Present());
}

Routine SplashPresentation::Present() {
  if (GameObject* t = title.Get()) {
    t->SetLocalScale(Vec3(0.2f));
    Tweens::Scale(*t, Vec3(1), 0.5f).SetEase(Ease::OutBack);
  }
  co_await WaitSeconds{duration};
  if (SplashScene* s = splash.Get()) s->startGame = true;
}

}  // namespace salon
