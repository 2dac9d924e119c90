// HairDresserController: owns the salon's tables and keeps the free ones serving.
#pragma once

#include "core/Singleton.h"

namespace salon {

class HairDresserController : public Singleton<HairDresserController> {
  SALON_COMPONENT(HairDresserController)
 public:
  bool gameStarted = false;
  int32_t tableAmount = 3;

  template <class F>
  static void Declare(F& f) {
    f.Field("gameStarted", &HairDresserController::gameStarted);
    f.Field("tableAmount", &HairDresserController::tableAmount);
  }

  // Called by GameManager before the first frame with the level's table count (1..3).
  void Init(int32_t amount) { tableAmount = amount; }
};

}  // namespace salon
