/*
 * Animates two plain values, percentage and degree, with tweens, while Update copies them to the
 * label and the needle each frame. Activate sets isActive, which lets Update start copying, and
 * then starts both tweens after the pop-in. The values are therefore the single source for the
 * display, and the tweens never touch the label or needle directly.
 */
#include "results/BetterThanChartController.h"

#include <algorithm>
#include <cmath>

#include "core/Helper.h"
#include "platform/base/Log.h"
#include "platform/scene/Bind.h"
#include "platform/scene/Tween.h"

namespace salon {

using namespace platform;

std::string BetterThanChartController::PercentageText(float value) {
  return std::to_string(static_cast<int32_t>(std::trunc(value))) + "%";
}

void BetterThanChartController::Awake() {
  RefreshText();
  // The needle turns about its local z axis, so that is where its starting angle is read;
  // the first frame after activation then continues from the pose it rests in.
  if (const GameObject* needle = pin.Get()) degree = needle->LocalEulerAngles().z;
}

void BetterThanChartController::RefreshText() {
  if (Text* label = _text.Get()) label->SetText(PercentageText(percentage));
}

void BetterThanChartController::Update() {
  if (!isActive) return;
  RefreshText();
  if (GameObject* needle = pin.Get()) needle->SetLocalEulerAngles(Vec3(0, 0, degree));
}

void BetterThanChartController::Activate(int32_t points, float duration) {
  isActive = true;
  Tweens::Scale(Owner(), Vec3(1), 0.3f).SetEase(Ease::OutBack);
  // The swing starts after the 0.3 second pop-in, so pop and swing together fill duration; a
  // duration under 0.3 gives a swing of zero length, not a negative one.
  const float swing = std::max(0.0f, duration - 0.3f);
  StartRoutine(Helper::InvokeAction(
      Bind(this,
           [points, swing](BetterThanChartController& self) {
             // Targets are offsets from the current values. With percentage 33, 0.02 per point and
             // 1500 points, the target is 33 + 0.02 * 500 = 43. Fewer than 1000 points swing it
             // backwards.
             const float above = static_cast<float>(points - 1000);
             const float targetPercentage = self.percentage + self.percentagePerPoint * above;
             Log::Info("BTCC: Target Percentage " + Log::Number(targetPercentage));
             const float targetDegree = self.degree + self.degreePerPoint * above;
             Log::Info("BTCC: Target Degree " + Log::Number(targetDegree));
             BetterThanChartController* gauge = &self;
             Tweens::Float(
                 self, [gauge] { return gauge->percentage; },
                 [gauge](float v) { gauge->percentage = v; }, targetPercentage, swing);
             Tweens::Float(
                 self, [gauge] { return gauge->degree; }, [gauge](float v) { gauge->degree = v; },
                 targetDegree, swing);
           }),
      0.3f));
}

}  // namespace salon
