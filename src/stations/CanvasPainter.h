// CanvasPainter: a dye machine's paint display: the spray picture (its fill shows the spray,
// its colour the machine's), the background that turns to the "done" colour, and the
// countdown bar of a finished piece, after which the piece is thrown away.
#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"

namespace salon {

class CanvasPainter : public platform::Component {
  SALON_COMPONENT(CanvasPainter)
 public:
  // The background colour at rest, taken from backgroundImage when the display is created.
  platform::Color idleCanvasBackground{1, 1, 1, 1};
  // The background colour once a piece is done.
  platform::Color filledCanvasBackground{0.4f, 0.85f, 0.45f, 1};
  // Countdown of a finished piece; fill 0 empty, 1 full.
  platform::Ref<platform::Image> destroyFill;
  platform::Ref<platform::Image> backgroundImage;
  platform::Ref<platform::Image> sprayImage;
  // Seconds a finished piece waits before it is thrown away.
  float hairWaitDuration = 20;

  template <class F>
  static void Declare(F& f) {
    f.Field("idleCanvasBackground", &CanvasPainter::idleCanvasBackground);
    f.Field("filledCanvasBackground", &CanvasPainter::filledCanvasBackground);
    f.Field("destroyFill", &CanvasPainter::destroyFill);
    f.Field("backgroundImage", &CanvasPainter::backgroundImage);
    f.Field("sprayImage", &CanvasPainter::sprayImage);
    f.Field("hairWaitDuration", &CanvasPainter::hairWaitDuration);
    f.Method("StartDestroy", &CanvasPainter::StartDestroy);
    f.Method("StopDestroy", &CanvasPainter::StopDestroy);
    f.Method("ResetBackground", &CanvasPainter::ResetBackground);
  }

  void Awake() override;
  void Start() override;

  // status true: fill the spray, drain it over duration and turn the background to "done";
  // status false: drain the spray over duration.
  void Spray(bool status, float duration);
  // Starts the finished piece's countdown.
  void StartDestroy();
  // Stops and empties the countdown, and brings the background back to rest.
  void StopDestroy();
  void ResetBackground();
};

}  // namespace salon
