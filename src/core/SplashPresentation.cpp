/*
 * Starts the title, bar and hero animations together, then releases the SplashScene through
 * startGame once the wait is over. Unset references are skipped.
 */
#include "core/SplashPresentation.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Tween.h"
#include "platform/ui/ImageTweens.h"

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
  if (Image* bar = loadingBar.Get()) {
    bar->fillAmount = 0;
    Tweens::Fill(*bar, 1, duration).SetEase(Ease::Linear);
  }
  if (GameObject* model = hero.Get()) {
    const Vec3 turn = model->LocalEulerAngles();
    model->SetLocalScale(model->LocalScale() * 0.6f);
    // The scale was already shrunk above, so dividing by 0.6 restores the target: a model at 1
    // starts at 0.6 and grows back to 1.
    Tweens::Scale(*model, model->LocalScale() / 0.6f, 0.45f).SetEase(Ease::OutBack);
    Tweens::LocalRotate(*model, turn + Vec3(0, 180, 0), duration, RotateMode::EulerNumbers)
        .SetEase(Ease::OutQuad);
  }
  co_await WaitSeconds{duration};
  if (SplashScene* s = splash.Get()) s->startGame = true;
}

}  // namespace salon
