/*
 * Copies a material field by field into a new, separately owned one.
 */
#include "platform/graphics/Material.h"

namespace platform {

std::unique_ptr<Material> Material::Clone() const {
  auto copy = std::make_unique<Material>(Name() + " (Instance)");
  // A field added to Material must be copied here too, or instances silently fall back to its
  // default value.
  copy->color = color;
  copy->texture = texture;
  copy->textureOffset = textureOffset;
  copy->textureScale = textureScale;
  copy->shading = shading;
  copy->skyTop = skyTop;
  copy->skyBottom = skyBottom;
  copy->smoothness = smoothness;
  copy->pattern = pattern;
  copy->patternScale = patternScale;
  copy->patternColor = patternColor;
  copy->outline = outline;
  copy->outlineColor = outlineColor;
  copy->rim = rim;
  return copy;
}

}  // namespace platform
