// WebInput: the page's pointer and keys, fed to Input between frames. The first touch on the
// canvas is the primary pointer (further fingers are ignored until it lifts); the mouse's left
// button stands in for it on desktop browsers. A touch that lifts before the frame that saw
// it go down has run is let go one frame later, so that the game sees the press at all.
// Positions arrive in CSS pixels of the canvas and are handed on in reference pixels.
#pragma once

namespace platform {

class WebInput {
 public:
  // Listens to the canvas (touch, mouse) and the window (keys).
  void Attach(const char* canvasSelector);
  // The canvas's backing pixels per CSS pixel, kept in step by the host.
  void SetPixelRatio(double ratio) { pixelRatio_ = ratio; }
  // After each engine frame: lets go a touch that lifted during it.
  void AfterFrame();
  // Lets go of everything (the page was hidden or lost focus).
  void ReleaseAll();

  // Event handlers (called by the html5 callbacks).
  void TouchStart(long id, double x, double y);
  void TouchMove(long id, double x, double y);
  void TouchEnd(long id);
  void MouseDown(double x, double y);
  void MouseMove(double x, double y, bool held);
  void MouseUp();

 private:
  void PressAt(double x, double y);

  double pixelRatio_ = 1;
  long primaryTouch_ = -1;  // the identifier of the finger that is the pointer
  bool touchHeld_ = false;
  bool pressedThisFrame_ = false;
  bool releaseNextFrame_ = false;
};

}  // namespace platform
