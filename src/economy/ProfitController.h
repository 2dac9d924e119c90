// ProfitController: the success screen's two count-ups. The profit of the day counts from
// 0 and pulses, then the cash total counts from the old stored total to the new one. The
// new total is stored before either number moves, so leaving the screen early loses
// nothing; this is the one place the cash total is written.
#pragma once

#include <string>

#include "core/Singleton.h"
#include "platform/scene/Routine.h"
#include "platform/ui/Text.h"

namespace salon {

class ProfitController : public Singleton<ProfitController> {
  SALON_COMPONENT(ProfitController)
 public:
  platform::Ref<platform::Text> _totalCash;
  platform::Ref<platform::Text> _profitCash;
  std::string totalCashKey = "TotalCash";
  // Seconds the profit takes to count up.
  float profitCountSpeed = 2;
  // Set when the count starts; from then on both labels follow their numbers.
  bool counting = false;
  int32_t totalCash = 0;
  int32_t profitCash = 0;

  template <class F>
  static void Declare(F& f) {
    f.Field("_totalCash", &ProfitController::_totalCash);
    f.Field("_profitCash", &ProfitController::_profitCash);
    f.Field("totalCashKey", &ProfitController::totalCashKey);
    f.Field("profitCountSpeed", &ProfitController::profitCountSpeed);
    f.Field("counting", &ProfitController::counting);
    f.Field("totalCash", &ProfitController::totalCash);
    f.Field("profitCash", &ProfitController::profitCash);
    f.Method("Init", &ProfitController::Init);
  }

  void Start() override;
  void Update() override;

  // Starts the count-up; called by the success sequence.
  void Init();

 private:
  platform::Routine CountProfit();
  void Pulse(platform::Text* label);
};

}  // namespace salon
