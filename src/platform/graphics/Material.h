// Material: how a surface looks: a colour, an optional texture with offset and scale, the
// shading, and for lit surfaces a pattern drawn over the colour, an outline and a rim light.
// Materials are assets ("@Name"), read from assets/materials/*.json; a renderer that changes
// its material works on its own instance, never on the shared one.
//
// Patterns are drawn by the shader in the mesh's texture coordinates (after textureOffset and
// textureScale), `patternScale` repeats per unit, in `patternColor`; a patternColor with
// alpha 0 means a shade of the surface's own colour (darker on light colours, lighter on dark
// ones), so a pattern follows the colour when it changes. The outline is a dark edge
// `outline` world units wide around the mesh's silhouette (meshes with smooth normals
// only: a box's split corners would open gaps).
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
  // The first eight are the hair colours' marks, in the order colour indices wear them.
  enum class Pattern {
    None = 0,
    Stripes = 1,  // horizontal bands (across v)
    Dots = 2,
    Diagonal = 3,  // stripes at 45 degrees
    Checks = 4,
    Columns = 5,  // vertical bands (across u)
    Hatch = 6,    // two families of diagonal lines
    Waves = 7,
    Tiles = 8,      // square tiles with grout lines between them
    Planks = 9,     // boards in staggered rows
    Diamonds = 10,  // a harlequin of diamonds
    Terrazzo = 11   // chips of stone scattered over the colour
  };
  SALON_ENUM_RANGE(Pattern, None, Terrazzo)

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
  Pattern pattern = Pattern::None;
  Vec2 patternScale{8, 8};
  Color patternColor{0, 0, 0, 0};
  float outline = 0;
  Color outlineColor{0.16f, 0.12f, 0.2f, 1};
  // Light around the silhouette, as a share of the ambient light.
  float rim = 0.18f;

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
    f.Field("pattern", &Material::pattern);
    f.Field("patternScale", &Material::patternScale);
    f.Field("patternColor", &Material::patternColor);
    f.Field("outline", &Material::outline);
    f.Field("outlineColor", &Material::outlineColor);
    f.Field("rim", &Material::rim);
  }

  // A copy named "<name> (Instance)", for a renderer's own use.
  std::unique_ptr<Material> Clone() const;
};

}  // namespace platform
