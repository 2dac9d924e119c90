/*
 * Chains two 0.2 s scale tweens: the first one's completion sends the pulse and starts the way
 * back.
 */
#include "settings/ScaleShaker.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Tween.h"
#include "settings/HapticManager.h"

namespace salon {

using namespace platform;

void ScaleShaker::Shake(float delay) {
  GameObject& object = Owner();
  const Vec3 rest = object.LocalScale();
  Ref<GameObject> target(&object);
  // A rest scale of 0.5 grows to 0.7.
  Tweens::Scale(object, rest * 1.4f, 0.2f)
      .SetDelay(delay)
      .SetEase(Ease::OutBack)
      .OnComplete([target, rest] {
        if (HapticManager* haptics = HapticManager::Instance()) haptics->Play(HapticType::Success);
        // The object may be gone by the peak, hence the check through the Ref.
        if (GameObject* o = target.Get()) Tweens::Scale(*o, rest, 0.2f).SetEase(Ease::InBack);
      });
}

}  // namespace salon
