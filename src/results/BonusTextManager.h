// BonusTextManager: a pop-up message chosen by how many boxes were popped within a short
// counting window; more boxes pick from a higher tier of messages.
#pragma once

#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/ui/Text.h"
#include "platform/ui/TweenAnimation.h"

namespace salon {

class BonusTextManager : public Singleton<BonusTextManager> {
  SALON_COMPONENT(BonusTextManager)
 public:
  // The messages, in tiers of randomAmount entries.
  std::vector<std::string> bonusTexts;
  int32_t boxAmount = 25;
  int32_t randomAmount = 3;
  // Seconds a counting window stays open.
  float countTimer = 3;
  bool isCounting = false;
  float timeCounter = 0;
  int32_t poppedBoxAmount = 0;
  platform::Ref<platform::Text> _text;
  platform::Ref<platform::TweenAnimation> _animation;

  template <class F>
  static void Declare(F& f) {
    f.Field("bonusTexts", &BonusTextManager::bonusTexts);
    f.Field("boxAmount", &BonusTextManager::boxAmount);
    f.Field("randomAmount", &BonusTextManager::randomAmount);
    f.Field("countTimer", &BonusTextManager::countTimer);
    f.Field("isCounting", &BonusTextManager::isCounting);
    f.Field("timeCounter", &BonusTextManager::timeCounter);
    f.Field("poppedBoxAmount", &BonusTextManager::poppedBoxAmount);
    f.Field("_text", &BonusTextManager::_text);
    f.Field("_animation", &BonusTextManager::_animation);
    f.Method("Countable", &BonusTextManager::Countable);
    f.Method("Count", &BonusTextManager::Count);
    f.Method("TemporaryOpen", &BonusTextManager::TemporaryOpen);
  }

  void Awake() override;
  void Start() override;
  void Update() override;

  // Opens a window if none is open, and counts one box.
  void Countable();
  // Counts one box while a window is open.
  void Count();
  // Shows the message for the boxes counted so far, at once.
  void TemporaryOpen();

  // The first message index of the tier for poppedBoxes, or -1 when no message is due.
  static int32_t FirstTextIndex(int32_t poppedBoxes, int32_t boxAmount, int32_t randomAmount);

 private:
  void OpenText(int32_t poppedBoxes);
  void CloseText();
  void Reset();
};

}  // namespace salon
