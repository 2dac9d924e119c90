/*
 * Counts popped boxes during a timed window and, when it closes, shows a random message from the
 * tier that count has reached. Countable opens the window, Count adds to it, and Update measures
 * the time and calls OpenText once countTimer is reached. OpenText grows the label and chains to
 * CloseText, which the level end also triggers through UIManager.
 */
#include "results/BonusTextManager.h"

#include <algorithm>

#include "core/UIManager.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Time.h"
#include "platform/scene/Bind.h"
#include "platform/scene/Tween.h"

namespace salon {

using namespace platform;

void BonusTextManager::Awake() {
  if (Text* label = Owner().GetComponentInChildren<Text>(true)) _text = label;
  if (TweenAnimation* animation = Owner().GetComponentInChildren<TweenAnimation>(true))
    _animation = animation;
}

void BonusTextManager::Start() {
  if (UIManager* ui = UIManager::Instance())
    ui->OnLevelEnd.Add(Bind(this, &BonusTextManager::CloseText));
  else
    Log::Error(
        "BonusTextManager: the scene has no UIManager; the level end will not close "
        "the message");
}

void BonusTextManager::Update() {
  if (!isCounting) return;
  timeCounter += Time::DeltaTime();
  if (timeCounter < countTimer) return;
  // The count must be read before it is cleared below for the next window.
  OpenText(poppedBoxAmount);
  isCounting = false;
  timeCounter = 0;
  poppedBoxAmount = 0;
}

// A further call while the window is open adds a box but leaves timeCounter alone, so it does not
// prolong the window.
void BonusTextManager::Countable() {
  isCounting = true;
  ++poppedBoxAmount;
}

void BonusTextManager::Count() {
  if (isCounting) ++poppedBoxAmount;
}

// The window and its count carry on, so Update can still show a message later.
void BonusTextManager::TemporaryOpen() {
  OpenText(poppedBoxAmount);
}

// With 25 boxes and 3 messages per tier, 60 popped boxes give tier 2 and index 3; 200 give tier 8,
// whose 21 is capped to 12. Fewer than 25 give -1.
int32_t BonusTextManager::FirstTextIndex(int32_t poppedBoxes, int32_t boxes, int32_t perTier) {
  if (boxes <= 0) return -1;
  const int32_t tier = poppedBoxes / boxes;
  if (tier <= 0) return -1;
  // Past the top tier the messages stay the top tier's.
  return std::min((tier - 1) * perTier, 12);
}

void BonusTextManager::OpenText(int32_t poppedBoxes) {
  const int32_t first = FirstTextIndex(poppedBoxes, boxAmount, randomAmount);
  if (first < 0) return;
  const int32_t index = Random::Range(first, first + randomAmount);
  if (index < 0 || index >= static_cast<int32_t>(bonusTexts.size())) {
    Log::Error("BonusTextManager: no message " + std::to_string(index) + " among " +
               std::to_string(bonusTexts.size()) + " bonusTexts");
    return;
  }
  Text* label = _text.Get();
  if (!label) {
    Log::Error("BonusTextManager: " + Owner().Path() + " has no label for the message");
    return;
  }
  label->SetText(bonusTexts[static_cast<size_t>(index)]);
  if (TweenAnimation* animation = _animation.Get()) animation->Restart();
  Tweens::Scale(label->Owner(), Vec3(1), 1.0f)
      .SetEase(Ease::OutBack)
      .OnComplete(Bind(this, &BonusTextManager::CloseText));
}

// The shrink waits one second, which keeps a fully grown message readable before it disappears.
void BonusTextManager::CloseText() {
  if (TweenAnimation* animation = _animation.Get()) animation->Complete();
  if (Text* label = _text.Get())
    Tweens::Scale(label->Owner(), Vec3(0), 0.25f).SetDelay(1.0f).SetEase(Ease::InBack);
}

void BonusTextManager::Reset() {
  isCounting = false;
  timeCounter = 0;
  poppedBoxAmount = 0;
}

}  // namespace salon
