// Canvas: the root of a piece of UI. A screen-space overlay covers the window: it keeps the
// portrait reference of 1080 x 1920 scaled to fit, and its elements' world positions are
// canvas units (bottom-left origin, y up). A world-space canvas sits on its object's
// transform in the salon (wish bubbles, fill bars, countdowns); one canvas unit there is
// one world unit times the object's scale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/EnumRange.h"

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class Canvas : public Component {
  SALON_COMPONENT(Canvas)
 public:
  enum class RenderMode { ScreenSpaceOverlay = 0, WorldSpace = 1 };
  SALON_ENUM_RANGE(RenderMode, ScreenSpaceOverlay, WorldSpace)

  Vec2 referenceResolution{1080, 1920};
  int32_t sortingOrder = 0;  // higher canvases draw over lower ones, and take presses first
  // World space only: drawn over the salon instead of being hidden by what stands in front
  // (wish bubbles, the first day's markers).
  bool drawOnTop = false;

  template <class F>
  static void Declare(F& f) {
    f.Field("renderMode", &Canvas::renderMode_);
    f.Field("referenceResolution", &Canvas::referenceResolution);
    f.Field("sortingOrder", &Canvas::sortingOrder);
    f.Field("drawOnTop", &Canvas::drawOnTop);
  }

  ~Canvas() override;
  void Awake() override;
  // Every awake canvas, of every world.
  static const std::vector<Canvas*>& AwakeCanvases();

  RenderMode GetRenderMode() const { return renderMode_; }
  // Every element of the scene is laid out again after a change of mode.
  void SetRenderMode(RenderMode mode);
  // Moves on whenever SetRenderMode changes a canvas's mode.
  static uint64_t ModeChanges();

  bool IsScreenSpace() const { return renderMode_ == RenderMode::ScreenSpaceOverlay; }
  // A screen-space canvas with no canvas above it: it covers the visible canvas, and its own
  // rectangle is the canvas size with the pivot in the middle. (A canvas nested in another
  // is laid out as an ordinary element of the outer one.)
  bool IsScreenRoot() const { return IsScreenSpace() && Topmost(); }
  // No canvas above it (in either mode).
  bool Topmost() const;
  // Puts a screen-space root's object at the middle of the visible canvas, unscaled, so that
  // its elements' world positions are canvas points.
  void FitToScreen();

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  size_t awakeAt_ = ~size_t{0};  // its place among the awake canvases
  // Topmost as worked out under the scene's canvases numbered topmostKey_ (0: not yet).
  mutable uint64_t topmostKey_ = 0;
  mutable bool topmost_ = false;
  // A fit that found the object in place stands while the screen and the object's place do.
  bool fitted_ = false;
  Vec2 fittedSize_{0, 0};
  uint64_t fittedVersion_ = 0;
};

}  // namespace platform
