// BetterThanChartController: the results gauge. A needle and a percentage label swing to a
// value derived from the score's points above 1000 once the score sequence activates it.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

namespace salon {

class BetterThanChartController : public platform::Component {
  SALON_COMPONENT(BetterThanChartController)
 public:
  // While set, the label and the needle follow the values every frame.
  bool isActive = false;
  // Percentage and needle degrees gained per point above 1000.
  float percentagePerPoint = 0;
  float degreePerPoint = 0;
  platform::Ref<platform::GameObject> pin;
  platform::Ref<platform::Text> _text;
  float percentage = 33;
  float degree = 0;

  template <class F>
  static void Declare(F& f) {
    f.Field("isActive", &BetterThanChartController::isActive);
    f.Field("percentagePerPoint", &BetterThanChartController::percentagePerPoint);
    f.Field("degreePerPoint", &BetterThanChartController::degreePerPoint);
    f.Field("pin", &BetterThanChartController::pin);
    f.Field("_text", &BetterThanChartController::_text);
    f.Field("percentage", &BetterThanChartController::percentage);
    f.Field("degree", &BetterThanChartController::degree);
  }

  void Awake() override;
  void Update() override;

  // Pops the gauge in and swings it to the value for points over duration seconds.
  void Activate(int32_t points, float duration);

  // The label's text for a percentage: truncated toward zero, then "%".
  static std::string PercentageText(float value);

 private:
  void RefreshText();
};

}  // namespace salon
