/*
 * Drives a dye machine's paint display with tweens on the spray, the background and the countdown
 * bar. Spray chains its fill, drain and background change through completion callbacks.
 * StartDestroy runs the countdown, whose end has the HairPainter above throw the piece away, and
 * StopDestroy cancels it and resets the background. The callbacks hold Refs and test them first,
 * because the display may be gone by the time a tween ends.
 */
#include "stations/CanvasPainter.h"

#include "core/Constants.h"
#include "core/Helper.h"
#include "platform/scene/Tween.h"
#include "platform/ui/ImageTweens.h"
#include "stations/HairPainter.h"

namespace salon {

namespace {
platform::TweenHandle TweenColor(platform::Image& image, const platform::Color& end,
                                 float duration) {
  platform::Ref<platform::Image> ref(&image);
  return platform::Tweens::ColorTo(
      image, [ref] { return ref ? ref->color : platform::Color{}; },
      [ref](const platform::Color& c) {
        if (ref) ref->color = c;
      },
      end, duration);
}

// The spray is full this fast, and drains for the rest of the spray minus this margin.
constexpr float kSprayFill = 0.1f;
constexpr float kSprayMargin = 0.3f;
constexpr float kBackgroundFade = 0.5f;
constexpr float kCountdownDrain = 0.25f;
}  // namespace

void CanvasPainter::Awake() {
  if (platform::Image* background = backgroundImage.Get())
    idleCanvasBackground = background->color;
  else
    Helper::LogError("CanvasPainter: no backgroundImage set", &Owner());
}

void CanvasPainter::Start() {
  // Replaces any value the scene gave hairWaitDuration, so the constant decides the wait.
  hairWaitDuration = Constants::HAIR_COLORED_WAIT_TIME;
}

void CanvasPainter::Spray(bool status, float duration) {
  platform::Image* spray = sprayImage.Get();
  if (!spray) return;
  if (!status) {
    platform::Tweens::Fill(*spray, 0, duration);
    return;
  }
  platform::Ref<CanvasPainter> self(this);
  platform::Tweens::Fill(*spray, 1, kSprayFill).OnComplete([self, duration] {
    if (!self || !self->sprayImage) return;
    // The duration must be longer than kSprayMargin, or the drain would get a negative length. For
    // 5.5 the drain takes 5.2 s and, left to run out, turns the background 5.3 s after the call.
    platform::Tweens::Fill(*self->sprayImage, 0, duration - kSprayMargin).OnComplete([self] {
      if (!self) return;
      if (platform::Image* background = self->backgroundImage.Get())
        TweenColor(*background, self->filledCanvasBackground, kBackgroundFade);
      Helper::Log("Background Green");
    });
  });
}

void CanvasPainter::StartDestroy() {
  platform::Image* countdown = destroyFill.Get();
  if (!countdown) return;
  platform::Ref<CanvasPainter> self(this);
  platform::Tweens::Fill(*countdown, 1, hairWaitDuration).OnComplete([self] {
    if (!self) return;
    // Empties the bar and resets the background first, since DestroyHair itself does not touch the
    // display.
    self->StopDestroy();
    if (HairPainter* machine = self->Owner().GetComponentInParent<HairPainter>())
      machine->DestroyHair();
  });
}

void CanvasPainter::StopDestroy() {
  if (platform::Image* countdown = destroyFill.Get()) {
    // Ending the countdown (rather than leaving it paused) keeps it from ever throwing the
    // piece away, and leaves no stopped tween behind for every piece taken.
    platform::Tweens::KillTarget(*countdown);
    platform::Tweens::Fill(*countdown, 0, kCountdownDrain);
  }
  ResetBackground();
}

void CanvasPainter::ResetBackground() {
  Helper::Log("Background Idle");
  platform::Image* background = backgroundImage.Get();
  if (!background) return;
  // Finishes a colour change still under way, so that two tweens do not pull at the same colour.
  // The new one waits 0.5 s and fades for 0.5 s, reaching the rest colour after 1 s.
  platform::Tweens::CompleteTarget(*background);
  TweenColor(*background, idleCanvasBackground, kBackgroundFade).SetDelay(kBackgroundFade);
}

}  // namespace salon
