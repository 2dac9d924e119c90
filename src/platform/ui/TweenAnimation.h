// TweenAnimation: a tween sequence authored on a scene object. Each step tweens one object
// (its own by default) toward an end value with its own delay, ease and loops; all steps
// start together. Restart() puts the targets back where they rested when it first played
// (so a copy placed after it was made rests where it was placed) and plays the steps again;
// Complete() jumps every running step to its end. Punches and shakes swing evenly in time
// with ease 0 (Linear); another ease warps their time.
#pragma once

#include "platform/base/EnumRange.h"

#include <vector>

#include "platform/base/Ease.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Tween.h"

namespace platform {

struct TweenStep {
  // What the step moves. Stored as numbers in scene files:
  // 0 LocalMove, 1 Move, 2 LocalRotate, 3 Scale, 4 PunchScale, 5 PunchPosition,
  // 6 PunchRotation, 7 ShakeScale, 8 ShakePosition, 9 ShakeRotation, 10 Fade (end x is the
  // alpha of the target's UI graphics).
  enum class Kind {
    LocalMove = 0,
    Move = 1,
    LocalRotate = 2,
    Scale = 3,
    PunchScale = 4,
    PunchPosition = 5,
    PunchRotation = 6,
    ShakeScale = 7,
    ShakePosition = 8,
    ShakeRotation = 9,
    Fade = 10,
  };
  SALON_ENUM_RANGE(Kind, LocalMove, Fade)

  Kind kind = Kind::Scale;
  // The object moved; none means the animation's own object.
  Ref<GameObject> target;
  // The end value; for punches the punch, for shakes the strength per axis.
  Vec3 endValue{1, 1, 1};
  float duration = 1;
  float delay = 0;
  Ease ease = kDefaultEase;
  // Number of runs, -1 for endless.
  int32_t loops = 1;
  LoopType loopType = LoopType::Restart;
  // Punches and shakes: swings (or shakes per second) and how far back a punch swings.
  int32_t vibrato = 10;
  float elasticity = 1;

  template <class F>
  static void Declare(F& f) {
    f.Field("kind", &TweenStep::kind);
    f.Field("target", &TweenStep::target);
    f.Field("endValue", &TweenStep::endValue);
    f.Field("duration", &TweenStep::duration);
    f.Field("delay", &TweenStep::delay);
    f.Field("ease", &TweenStep::ease);
    f.Field("loops", &TweenStep::loops);
    f.Field("loopType", &TweenStep::loopType);
    f.Field("vibrato", &TweenStep::vibrato);
    f.Field("elasticity", &TweenStep::elasticity);
  }
};

class TweenAnimation : public Component {
  SALON_COMPONENT(TweenAnimation)
 public:
  std::vector<TweenStep> steps;
  // Plays once the object starts.
  bool playOnStart = false;

  template <class F>
  static void Declare(F& f) {
    f.Field("steps", &TweenAnimation::steps);
    f.Field("playOnStart", &TweenAnimation::playOnStart);
    f.Method("Restart", &TweenAnimation::Restart);
    f.Method("Complete", &TweenAnimation::Complete);
  }

  void Start() override;

  // Stops the steps, puts their targets back at rest and plays every step from the start.
  void Restart();
  // Jumps every running step to its end value.
  void Complete();
  // True while any step is running.
  bool IsPlaying() const;

 private:
  struct Rest {
    Ref<GameObject> object;
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale;
    float alpha = 1;
  };
  GameObject* StepTarget(const TweenStep& step) const;
  void CaptureRest();
  void RestoreRest();
  TweenHandle Play(const TweenStep& step, GameObject& target);

  std::vector<Rest> rest_;
  std::vector<TweenHandle> running_;
  bool restCaptured_ = false;
};

}  // namespace platform
