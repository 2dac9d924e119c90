/*
 * Turns the authored steps into tweens and holds their handles in running_. The first Restart
 * records the pose of every target it can find; that Restart and each later one kill the old
 * tweens, write the recorded poses back and only then start the steps, so a replay doesn't begin
 * from a half-finished pose. Complete and IsPlaying work on the handles of the latest play.
 */
#include "platform/ui/TweenAnimation.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/ui/Graphic.h"

namespace platform {

GameObject* TweenAnimation::StepTarget(const TweenStep& step) const {
  if (step.target) return step.target.Get();
  return &Owner();
}

void TweenAnimation::Start() {
  if (playOnStart) Restart();
}

// The pose each target has at the first play is where every restart begins again.
void TweenAnimation::CaptureRest() {
  rest_.clear();
  for (const TweenStep& step : steps) {
    GameObject* object = StepTarget(step);
    if (!object) continue;
    // Several steps may move one object; it gets a single entry, so its pose is recorded and
    // restored once.
    const bool known = std::any_of(rest_.begin(), rest_.end(),
                                   [object](const Rest& r) { return r.object.Get() == object; });
    if (known) continue;
    Rest rest;
    rest.object = object;
    rest.localPosition = object->LocalPosition();
    rest.localRotation = object->LocalRotation();
    rest.localScale = object->LocalScale();
    // Without a graphic alpha stays 1, which RestoreRest writes only if the object has gained a
    // graphic since.
    if (const Graphic* graphic = object->GetComponent<Graphic>()) rest.alpha = graphic->color.a;
    rest_.push_back(rest);
  }
  // Later plays reuse these poses, even if the object has been moved in between.
  restCaptured_ = true;
}

void TweenAnimation::RestoreRest() {
  for (const Rest& rest : rest_) {
    GameObject* object = rest.object.Get();
    if (!object) continue;
    object->SetLocalPosition(rest.localPosition);
    object->SetLocalRotation(rest.localRotation);
    object->SetLocalScale(rest.localScale);
    if (Graphic* graphic = object->GetComponent<Graphic>()) graphic->color.a = rest.alpha;
  }
}

void TweenAnimation::Restart() {
  if (!restCaptured_) CaptureRest();
  // Killed before the poses go back, or an old tween could go on moving a target just put at rest.
  for (TweenHandle& handle : running_) handle.Kill();
  running_.clear();
  RestoreRest();
  for (const TweenStep& step : steps) {
    GameObject* object = StepTarget(step);
    if (!object) {
      Log::Error("TweenAnimation: a step of " + Owner().Path() + " has lost its target");
      // Only this step is dropped; the others still play.
      continue;
    }
    running_.push_back(Play(step, *object));
  }
}

void TweenAnimation::Complete() {
  // Completing may run callbacks that restart us; work on our own copy of the list.
  std::vector<TweenHandle> running;
  // From here running_ is empty, so a callback's Restart fills it with new handles that the loop
  // below doesn't touch.
  running.swap(running_);
  for (TweenHandle& handle : running) handle.Complete();
}

bool TweenAnimation::IsPlaying() const {
  return std::any_of(running_.begin(), running_.end(),
                     [](const TweenHandle& handle) { return handle.IsActive(); });
}

TweenHandle TweenAnimation::Play(const TweenStep& step, GameObject& target) {
  using Kind = TweenStep::Kind;
  const Vec3& end = step.endValue;
  const float seconds = step.duration;
  TweenHandle handle;
  switch (step.kind) {
    case Kind::LocalMove:
      handle = Tweens::LocalMove(target, end, seconds);
      break;
    case Kind::Move:
      handle = Tweens::Move(target, end, seconds);
      break;
    // Authored angles spin as written: 360 is a full turn, not no turn at all.
    case Kind::LocalRotate:
      handle = Tweens::LocalRotate(target, end, seconds, RotateMode::EulerNumbers);
      break;
    case Kind::Scale:
      handle = Tweens::Scale(target, end, seconds);
      break;
    case Kind::PunchScale:
      handle = Tweens::PunchScale(target, end, seconds, step.vibrato, step.elasticity);
      break;
    case Kind::PunchPosition:
      handle = Tweens::PunchPosition(target, end, seconds, step.vibrato, step.elasticity);
      break;
    case Kind::PunchRotation:
      handle = Tweens::PunchRotation(target, end, seconds, step.vibrato, step.elasticity);
      break;
    case Kind::ShakeScale:
      // Shakes take the duration before the strength, the reverse of the punches above.
      handle = Tweens::ShakeScale(target, seconds, end, step.vibrato);
      break;
    case Kind::ShakePosition:
      handle = Tweens::ShakePosition(target, seconds, end, step.vibrato);
      break;
    case Kind::ShakeRotation:
      handle = Tweens::ShakeRotation(target, seconds, end, step.vibrato);
      break;
    case Kind::Fade: {
      Graphic* graphic = target.GetComponent<Graphic>();
      if (!graphic) {
        Log::Error("TweenAnimation: " + target.Path() + " has no UI graphic to fade");
        return handle;
      }
      // The end colour is fixed now, before any delay: the graphic's present red, green and blue
      // with end x as alpha, so x 0 fades it out.
      Color faded = graphic->color;
      faded.a = end.x;
      handle = Tweens::ColorTo(
          *graphic, [graphic] { return graphic->color; },
          [graphic](const Color& c) { graphic->color = c; }, faded, seconds);
      break;
    }
    default:
      Log::Error("TweenAnimation: " + Owner().Path() + " has a step of unknown kind " +
                 std::to_string(static_cast<int>(step.kind)));
      return handle;
  }
  // Shared by every kind that made a tween; the failed cases have returned before this with the
  // handle as it was created.
  handle.SetDelay(step.delay).SetEase(step.ease).SetLoops(step.loops, step.loopType);
  return handle;
}

}  // namespace platform
