// Sprite: a picture for the UI. An image file (assets/sprites/*.json entries name their
// image), a stack of shapes described in the sprite file and painted when first needed
// (icons, see SpriteDrawing.h), or pixels drawn by the game at load time (wish pictures).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/graphics/SpriteDrawing.h"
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
  // Shapes painted into a drawSize x drawSize picture; when given they win over `shape`.
  // Draw at about twice the size the picture is shown at, for crisp edges.
  std::vector<SpriteShape> draw;
  int32_t drawSize = 128;

  template <class F>
  static void Declare(F& f) {
    f.Field("image", &Sprite::image);
    f.Field("shape", &Sprite::shape);
    f.Field("tint", &Sprite::tint);
    f.Field("draw", &Sprite::draw);
    f.Field("drawSize", &Sprite::drawSize);
  }

  // Pixels drawn by code (RGBA, row 0 at the top), or painted from `draw` on first use;
  // empty when the sprite uses an image or a built-in shape. Changing them bumps the version
  // so the renderer uploads them again.
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);
  // Pixels painted by paint when first asked for (a headless run never asks, so never pays
  // for them). The renderer may let them go once uploaded; they are painted again if needed.
  void SetPainter(int width, int height, std::function<std::vector<uint8_t>()> paint);
  void DropPaintedPixels();
  // The picture's size, known without painting it.
  int PixelWidth() const;
  int PixelHeight() const;
  const std::vector<uint8_t>& Pixels() const { return PaintedPixels().rgba; }
  uint32_t Version() const { return version_; }

 private:
  struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
  };
  // The pixels, painting `draw` the first time they are asked for.
  const Picture& PaintedPixels() const;

  mutable Picture picture_;
  mutable bool painted_ = false;
  std::function<std::vector<uint8_t>()> painter_;
  uint32_t version_ = 0;
};

}  // namespace platform
