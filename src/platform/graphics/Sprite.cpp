#include "platform/graphics/Sprite.h"

#include <algorithm>

#include "platform/base/Log.h"

namespace platform {

void Sprite::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  picture_ = {width, height, std::move(rgba)};
  painted_ = true;
  ++version_;
}

const Sprite::Picture& Sprite::PaintedPixels() const {
  if (painted_ || draw.empty()) return picture_;
  painted_ = true;
  std::vector<std::string> unknown;
  const int side = std::clamp(drawSize, 8, 1024);
  picture_ = {side, side, DrawSpriteShapes(draw, side, &unknown)};
  for (const std::string& name : unknown)
    Log::EngineWarning("sprite " + Name() + ": no shape \"" + name + "\" to draw; left out");
  return picture_;
}

}  // namespace platform
