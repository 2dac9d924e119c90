// Screen: the size of the game's view. The game works in reference units: the portrait
// canvas of 1080 x 1920 scaled to fit the window; a window of another shape shows more
// canvas on the long side. Headless runs use the reference size itself.
#pragma once

#include "platform/base/Math.h"

namespace platform {

// The portrait reference canvas, in pixels; the pointer's reference pixels use it too.
inline constexpr float kReferenceWidth = 1080;
inline constexpr float kReferenceHeight = 1920;

class Screen {
 public:
  // The window's size in pixels.
  static int PixelWidth() { return State().width; }
  static int PixelHeight() { return State().height; }
  static void SetPixelSize(int width, int height);
  // Reference units per pixel are 1 / Scale().
  static float Scale();
  // The visible canvas in reference units (at least 1080 x 1920).
  static Vec2 CanvasSize();
  // Canvas units (bottom-left origin, y up) to window pixels (top-left origin).
  static Vec2 CanvasToPixels(const Vec2& canvas);
  // The pointer's reference pixels (Input.h: top-left origin) to canvas units and back: the
  // same units, with y counted from the other edge.
  static Vec2 ReferenceToCanvas(const Vec2& reference);
  static Vec2 CanvasToReference(const Vec2& canvas);
  // Window pixels (top-left origin) to the pointer's reference pixels.
  static Vec2 PixelsToReference(const Vec2& pixels);
  // The edges of the screen that system bars and camera cut-outs cover, in canvas units.
  struct Insets {
    float top = 0, bottom = 0, left = 0, right = 0;
  };
  // A host that knows the device's insets hands them over; until then a screen taller than
  // 2:1 (the phones with a notch and a home bar) keeps kTallTopInset and kTallBottomInset.
  static void SetSafeInsets(const Insets& insets);
  static void ForgetSafeInsets();
  static Insets SafeInsets();
  static constexpr float kTallTopInset = 110;
  static constexpr float kTallBottomInset = 70;

  static float Aspect() {
    return static_cast<float>(State().width) / static_cast<float>(State().height);
  }

 private:
  struct Size {
    int width = 1080, height = 1920;
    bool insetsKnown = false;
    Insets insets;
  };
  static Size& State() {
    static Size s;
    return s;
  }
};

}  // namespace platform
