// Tweens of an image's own numbers, safe against the image going first.
#pragma once

#include "platform/scene/Tween.h"
#include "platform/ui/Image.h"

namespace platform::Tweens {

// fillAmount from where it stands to end.
inline TweenHandle Fill(Image& image, float end, float duration) {
  const Ref<Image> ref(&image);
  return Float(
      image, [ref] { return ref ? ref->fillAmount : 0.0f; },
      [ref](float value) {
        if (ref) ref->fillAmount = value;
      },
      end, duration);
}

}  // namespace platform::Tweens
