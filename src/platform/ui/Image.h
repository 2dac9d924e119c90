// Image: a UI picture (a sprite, or a plain coloured rectangle without one). Filled images
// show only part of themselves: fillAmount 0 is empty, 1 full, along the fill method.
#pragma once

#include "platform/base/EnumRange.h"

#include "platform/graphics/Sprite.h"
#include "platform/ui/Graphic.h"

namespace platform {

class Image : public Graphic {
  SALON_COMPONENT(Image)
 public:
  enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };
  SALON_ENUM_RANGE(FillMethod, None, Radial360)

  Ref<Sprite> sprite;
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;
  // Horizontal: 0 from the left, 1 from the right; vertical: 0 from the bottom, 1 from the
  // top; radial: 0 from the top, clockwise, 1 counter-clockwise.
  int32_t fillOrigin = 0;
  bool preserveAspect = false;

  template <class F>
  static void Declare(F& f) {
    Graphic::Declare(f);
    f.Field("sprite", &Image::sprite);
    f.Field("fillMethod", &Image::fillMethod);
    f.Field("fillAmount", &Image::fillAmount);
    f.Field("fillOrigin", &Image::fillOrigin);
    f.Field("preserveAspect", &Image::preserveAspect);
  }
};

}  // namespace platform
