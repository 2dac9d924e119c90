/*
 * Keeps a sprite's pixels, which are either handed over ready, made by a stored painter, or drawn
 * from the `draw` shapes. Painting waits for the first request and its result is kept until
 * dropped; new pixels or a new painter bump the version, while painting itself does not.
 */
#include "platform/graphics/Sprite.h"

#include <algorithm>

#include "platform/base/Log.h"

namespace platform {

void Sprite::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  picture_ = {width, height, std::move(rgba)};
  painted_ = true;
  painter_ = nullptr;
  ++version_;
}

void Sprite::SetPainter(int width, int height, std::function<std::vector<uint8_t>()> paint) {
  picture_ = {width, height, {}};
  painted_ = false;
  painter_ = std::move(paint);
  ++version_;
}

void Sprite::DropPaintedPixels() {
  // With neither a painter nor shapes, dropped pixels could not be made again, so they stay.
  if (!painted_ || (!painter_ && draw.empty())) return;
  painted_ = false;
  picture_.rgba.clear();
  picture_.rgba.shrink_to_fit();
}

namespace {
int DrawnSide(int32_t drawSize) {
  return std::clamp(drawSize, 8, 1024);
}
}  // namespace

int Sprite::PixelWidth() const {
  if (painted_ || painter_ || draw.empty()) return picture_.width;
  return DrawnSide(drawSize);
}

int Sprite::PixelHeight() const {
  if (painted_ || painter_ || draw.empty()) return picture_.height;
  return DrawnSide(drawSize);
}

const Sprite::Picture& Sprite::PaintedPixels() const {
  if (painted_) return picture_;
  if (painter_) {
    painted_ = true;
    picture_.rgba = painter_();
    return picture_;
  }
  if (draw.empty()) return picture_;
  painted_ = true;
  std::vector<std::string> unknown;
  // The same clamp as in PixelWidth and PixelHeight, so the size told before painting matches the
  // painted picture.
  const int side = DrawnSide(drawSize);
  picture_ = {side, side, DrawSpriteShapes(draw, side, &unknown)};
  for (const std::string& name : unknown)
    Log::EngineWarning("sprite " + Name() + ": no shape \"" + name + "\" to draw; left out");
  return picture_;
}

}  // namespace platform
