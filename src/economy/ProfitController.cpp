/*
 * Shows the day's profit and the new cash total as two numbers counting up one after the other.
 * Start loads the stored total, Init launches the CountProfit routine, and the routine's tweens
 * change profitCash and totalCash while Update copies both into the labels. Start has to run
 * before Init, since the profit is the difference from the total it loaded.
 */
#include "economy/ProfitController.h"

#include "core/Constants.h"
#include "core/Helper.h"
#include "economy/CollectableUIManager.h"
#include "platform/base/Log.h"
#include "platform/base/Prefs.h"
#include "platform/scene/Tween.h"

namespace salon {

using namespace platform;

namespace {

void Show(const Ref<Text>& label, int32_t value) {
  if (Text* text = label.Get()) text->SetText(std::to_string(value));
}

// Panels rest scaled down until the count starts, then pop in.
void PopIn(GameObject* panel) {
  if (panel) Tweens::Scale(*panel, Vec3(1), 0.5f).SetEase(Ease::OutBack);
}

}  // namespace

void ProfitController::Start() {
  if (!_totalCash || !_profitCash)
    Log::Warning("ProfitController: " + Owner().Path() +
                 " has no labels for the profit and the total; the count-up shows nothing");
  totalCash = Prefs::GetInt(totalCashKey, 0);
  Show(_totalCash, totalCash);
  // Replaces whatever value the field held before, including one set in the scene.
  profitCountSpeed = Constants::PROFIT_UI_COUNT_SPEED;
}

void ProfitController::Update() {
  if (!counting) return;
  Show(_totalCash, totalCash);
  Show(_profitCash, profitCash);
}

void ProfitController::Init() {
  StartRoutine(CountProfit());
}

void ProfitController::Pulse(Text* label) {
  if (!label) return;
  // Two yoyo loops grow the label and bring it back, so it ends at the scale it started from.
  Tweens::Scale(label->Owner(), Vec3(1.25f), 0.5f)
      .SetEase(Ease::OutBack)
      .SetLoops(2, LoopType::Yoyo);
}

Routine ProfitController::CountProfit() {
  counting = true;
  PopIn(Owner().GetChild(0));
  PopIn(Owner().GetChild(1));

  co_await WaitSeconds{0.8f};

  // The new total is stored before either number moves, so leaving early loses nothing.
  const CollectableUIManager* cashCounter = CollectableUIManager::Instance();
  if (!cashCounter) Log::Error("ProfitController: the scene has no cash counter; profit is 0");
  // Without a counter the new total equals the old one, so the profit is 0 and the stored cash
  // stays as it was.
  const int32_t newTotal = cashCounter ? cashCounter->counter : totalCash;
  Prefs::SetInt(totalCashKey, newTotal);

  const Ref<ProfitController> self(this);
  // With 120 stored and a counter at 150, the profit runs from 0 to 30 and the total later from
  // 120 to 150. The old total is widened to 64 bits before it is negated, so the negation cannot
  // overflow.
  Tweens::Int(
      *this, [this] { return profitCash; }, [this](int32_t v) { profitCash = v; },
      AddClamped(newTotal, -int64_t{totalCash}), profitCountSpeed)
      .OnComplete([self] {
        if (ProfitController* profit = self.Get()) profit->Pulse(profit->_profitCash.Get());
      });

  // Lets the first count finish before the second begins: a speed of 2 waits 2.25 seconds, and the
  // total then takes 1.5.
  co_await WaitSeconds{profitCountSpeed + 0.25f};

  Tweens::Int(
      *this, [this] { return totalCash; }, [this](int32_t v) { totalCash = v; }, newTotal,
      profitCountSpeed * 0.75f)
      .OnComplete([self] {
        if (ProfitController* profit = self.Get()) profit->Pulse(profit->_totalCash.Get());
      });
}

}  // namespace salon
