// Sprite: a picture for the UI. Either an image file (assets/sprites/*.json entries name
// their image) or pixels drawn by the game at load time (wish pictures), kept in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Asset.h"

namespace platform {

class Sprite : public Asset {
 public:
  static constexpr const char* kKind = "sprite";
  const char* Kind() const override { return kKind; }

  explicit Sprite(std::string name) : Asset(std::move(name)) {}

  std::string image;  // image file under assets/, e.g. "sprites/star.png"; empty: pixels
  // A built-in shape drawn by the renderer when there is no image: "rect", "roundedRect",
  // "circle", "ring", "star", "heart", "hand", "arrow" (the hand and the arrow point up;
  // turn the element to point elsewhere). Shapes fit inside the image's rectangle.
  std::string shape = "rect";
  Color tint{1, 1, 1, 1};

  template <class F>
  static void Declare(F& f) {
    f.Field("image", &Sprite::image);
    f.Field("shape", &Sprite::shape);
    f.Field("tint", &Sprite::tint);
  }

  // Pixels drawn by code (RGBA, row 0 at the top); empty when the sprite uses an image or a
  // shape. Changing them bumps the version so the renderer uploads them again.
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);
  int PixelWidth() const { return width_; }
  int PixelHeight() const { return height_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  uint32_t Version() const { return version_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  uint32_t version_ = 0;
};

}  // namespace platform
