/*
 * Converts between window pixels, canvas units and the pointer's reference pixels. The window size
 * and insets sit in one shared State, and the conversions are worked out from it on each call, so
 * a resize takes effect at once.
 */
#include "platform/base/Screen.h"

#include <algorithm>

namespace platform {

void Screen::SetPixelSize(int width, int height) {
  // At least 1, so that Scale() stays above zero for the divisions by it.
  State().width = std::max(1, width);
  State().height = std::max(1, height);
}

float Screen::Scale() {
  // The tighter side decides: a 1080 x 2400 window gives min(1, 1.25) = 1 and a canvas of 1080 x
  // 2400.
  return std::min(static_cast<float>(State().width) / kReferenceWidth,
                  static_cast<float>(State().height) / kReferenceHeight);
}

Vec2 Screen::CanvasSize() {
  const float scale = Scale();
  return {static_cast<float>(State().width) / scale, static_cast<float>(State().height) / scale};
}

void Screen::SetSafeInsets(const Insets& insets) {
  State().insets = insets;
  State().insetsKnown = true;
}

void Screen::ForgetSafeInsets() {
  State().insets = {};
  State().insetsKnown = false;
}

Screen::Insets Screen::SafeInsets() {
  if (State().insetsKnown) return State().insets;
  const Vec2 canvas = CanvasSize();
  // That canvas is taller than 2160, so it gets the default insets.
  if (canvas.y <= canvas.x * 2.0f) return {};
  return {kTallTopInset, kTallBottomInset, 0, 0};
}

Vec2 Screen::CanvasToPixels(const Vec2& canvas) {
  const float scale = Scale();
  return {canvas.x * scale, static_cast<float>(State().height) - canvas.y * scale};
}

Vec2 Screen::ReferenceToCanvas(const Vec2& reference) {
  return {reference.x, CanvasSize().y - reference.y};
}

Vec2 Screen::CanvasToReference(const Vec2& canvas) {
  return {canvas.x, CanvasSize().y - canvas.y};
}

Vec2 Screen::PixelsToReference(const Vec2& pixels) {
  return pixels / Scale();
}

}  // namespace platform
