// The scene's sky, drawn behind everything: a material with Sky shading. The renderer takes
// the first sky that a SkySource on an active object gives (a disabled source gives none);
// a scene without one shows the camera's background colour.
//
// Sky is the plain source a scene file sets; a game component that chooses the sky itself
// (by the day, say) implements SkySource instead.
#pragma once

#include "platform/graphics/Material.h"
#include "platform/scene/Component.h"

namespace platform {

class SkySource {
 public:
  // The sky to draw, or null.
  virtual const Material* SkyMaterial() const = 0;

 protected:
  ~SkySource() = default;
};

class Sky : public Component, public SkySource {
  SALON_COMPONENT(Sky)
 public:
  Ref<Material> material;

  template <class F>
  static void Declare(F& f) {
    f.Field("material", &Sky::material);
  }

  const Material* SkyMaterial() const override { return Enabled() ? material.Get() : nullptr; }
};

}  // namespace platform
