// Material: how a surface looks: a colour, an optional texture with offset and scale, and the
// shading. Materials are assets ("@Name"), read from assets/materials/*.json; a renderer that
// changes its material works on its own instance, never on the shared one.
#pragma once

#include "platform/base/EnumRange.h"

#include <memory>
#include <string>

#include "platform/base/Math.h"
#include "platform/scene/Asset.h"

namespace platform {

class Material : public Asset {
 public:
  static constexpr const char* kKind = "material";
  const char* Kind() const override { return kKind; }

  enum class Shading { Lit = 0, Unlit = 1, Sky = 2, Transparent = 3 };
  SALON_ENUM_RANGE(Shading, Lit, Transparent)

  explicit Material(std::string name) : Asset(std::move(name)) {}

  Color color{1, 1, 1, 1};
  std::string texture;  // image under assets/, e.g. "textures/belt.png"; empty: none
  Vec2 textureOffset{0, 0};
  Vec2 textureScale{1, 1};
  Shading shading = Shading::Lit;
  // Sky gradient (Sky shading): top and bottom colours of the background.
  Color skyTop{0.55f, 0.78f, 1.0f, 1};
  Color skyBottom{1.0f, 0.93f, 0.86f, 1};
  float smoothness = 0.3f;

  template <class F>
  static void Declare(F& f) {
    f.Field("color", &Material::color);
    f.Field("texture", &Material::texture);
    f.Field("textureOffset", &Material::textureOffset);
    f.Field("textureScale", &Material::textureScale);
    f.Field("shading", &Material::shading);
    f.Field("skyTop", &Material::skyTop);
    f.Field("skyBottom", &Material::skyBottom);
    f.Field("smoothness", &Material::smoothness);
  }

  // A copy named "<name> (Instance)", for a renderer's own use.
  std::unique_ptr<Material> Clone() const;
};

}  // namespace platform
