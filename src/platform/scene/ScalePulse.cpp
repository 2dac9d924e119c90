/*
 * On enable, loops the scale between rest and (1 + amount) times rest; on disable, ends the tween
 * and restores the rest scale noted at first enable.
 */
#include "platform/scene/ScalePulse.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Tween.h"

namespace platform {

void ScalePulse::OnEnable() {
  if (!pulsing_) rest_ = Owner().LocalScale();
  pulsing_ = true;
  Owner().SetLocalScale(rest_);
  Tweens::Scale(Owner(), rest_ * (1 + amount), period)
      .SetEase(Ease::InOutQuad)
      .SetLoops(-1, LoopType::Yoyo)
      .SetId("ScalePulse");
}

void ScalePulse::OnDisable() {
  Tweens::KillTarget(Owner());
  Owner().SetLocalScale(rest_);
}

}  // namespace platform
