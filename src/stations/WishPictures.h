// WishPictures: draws the wish bubble's pictures at load time: each style's silhouette in
// each palette colour, every colour also with its own pattern so that colours can be told
// apart without relying on hue. The pictures go into the asset database and are reused by
// every bubble that asks for the same palette and catalogue.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Math.h"
#include "platform/graphics/Sprite.h"

namespace salon {

class WishPictures {
 public:
  // Side of a picture, in pixels: twice the size a bubble shows it at, so it stays crisp.
  static constexpr int kSize = 256;
  // The shapes are designed on a grid of this side and drawn scaled up to kSize.
  static constexpr int kDesignSize = 64;
  // The distinct patterns; colour index c wears pattern c modulo this, here and on the
  // palette's materials (platform::Material::Pattern 0..7, in the same order).
  static constexpr int kPatterns = 8;

  // The picture table: entry c + s * (palette size) shows style s in palette colour c, so
  // row s holds style s in colours 0, 1, 2, ... Pictures are made on first request and found
  // again by name afterwards.
  static std::vector<platform::Ref<platform::Sprite>> Table(
      const std::vector<platform::Color>& palette, int32_t styles);

  // One picture: style in colour, with the pattern that marks colour index patternIndex.
  static platform::Ref<platform::Sprite> Picture(int32_t style, const platform::Color& color,
                                                 int32_t patternIndex);

  // The RGBA pixels of one picture (kSize x kSize, row 0 at the top).
  static std::vector<uint8_t> Draw(int32_t style, const platform::Color& color,
                                   int32_t patternIndex);
};

}  // namespace salon
