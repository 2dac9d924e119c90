#include "platform/graphics/Sprite.h"

namespace platform {

void Sprite::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  ++version_;
}

}  // namespace platform
