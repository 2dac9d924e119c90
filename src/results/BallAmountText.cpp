/*
 * Keeps the count in Prefs, not in the component, so the label is redrawn from the stored value on
 * waking and after each increment.
 */
#include "results/BallAmountText.h"

#include "core/Helper.h"
#include "platform/base/Prefs.h"
#include "platform/scene/Bind.h"
#include "platform/scene/Tween.h"

namespace salon {

using namespace platform;

void BallAmountText::Awake() {
  if (Text* label = Owner().GetComponent<Text>()) text = label;
  SetText();
}

void BallAmountText::Increment() {
  Prefs::SetInt(kBallAmountKey, AddClamped(Prefs::GetInt(kBallAmountKey, 0), 1));
  SetText();
}

void BallAmountText::SetText() {
  const int32_t balls = Prefs::GetInt(kBallAmountKey, 0);
  // Grows to 1.25 and returns to 1, 0.1 seconds each way; Awake plays this too.
  Tweens::Scale(Owner(), Vec3(1.25f), 0.1f).OnComplete(Bind(this, [](BallAmountText& self) {
    Tweens::Scale(self.Owner(), Vec3(1), 0.1f);
  }));
  if (Text* label = text.Get()) label->SetText(std::to_string(balls));
}

}  // namespace salon
