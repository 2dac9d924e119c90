// HairDresserController: owns the salon's tables. It switches off the tables the level does
// not use and, during the level, keeps calling SetCustomer on every free table.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Singleton.h"
#include "platform/scene/Routine.h"

namespace salon {

class TableController;

class HairDresserController : public Singleton<HairDresserController> {
  SALON_COMPONENT(HairDresserController)
 public:
  std::vector<platform::Ref<TableController>> tables;
  bool gameStarted = false;
  int32_t tableAmount = 3;

  template <class F>
  static void Declare(F& f) {
    f.Field("tables", &HairDresserController::tables);
    f.Field("gameStarted", &HairDresserController::gameStarted);
    f.Field("tableAmount", &HairDresserController::tableAmount);
  }

  void Start() override;

  // Called by GameManager before the first frame with the level's table count (1..3): the
  // first amount tables serve, the others are switched off with everything below them.
  void Init(int32_t amount);

 private:
  void OnLevelStart();
  platform::Routine TableWorkShare();
};

}  // namespace salon
