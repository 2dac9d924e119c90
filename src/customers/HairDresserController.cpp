/*
 * Opens the level's tables and keeps offering idle ones a customer. Init sets how many tables take
 * part, and the level-start event launches a routine that visits them in turn.
 */
#include "customers/HairDresserController.h"

#include "core/Helper.h"
#include "core/UIManager.h"
#include "customers/TableController.h"
#include "platform/scene/Bind.h"

namespace salon {

void HairDresserController::Start() {
  if (UIManager* ui = UIManager::Instance())
    ui->OnLevelStart.Add(platform::Bind(this, &HairDresserController::OnLevelStart));
  else
    Helper::LogError("HairDresserController: the scene has no UIManager", &Owner());
}

void HairDresserController::Init(int32_t amount) {
  tableAmount = amount;
  for (size_t i = 0; i < tables.size(); ++i) {
    TableController* table = tables[i].Get();
    if (!table) {
      Helper::LogError("HairDresserController: table " + std::to_string(i) + " is missing",
                       &Owner());
      continue;
    }
    // With 4 tables and an amount of 2, tables 0 and 1 are enabled and the objects of tables 2 and
    // 3 are switched off.
    if (static_cast<int32_t>(i) < amount)
      table->SetEnabled(true);
    else
      table->Owner().SetActive(false);
  }
}

void HairDresserController::OnLevelStart() {
  gameStarted = true;
  StartRoutine(TableWorkShare());
}

platform::Routine HairDresserController::TableWorkShare() {
  co_await platform::WaitSeconds{2.0f};
  while (gameStarted) {
    for (int32_t i = 0; i < tableAmount; ++i) {
      // tableAmount may exceed the list, so the index is checked first.
      TableController* table =
          static_cast<size_t>(i) < tables.size() ? tables[static_cast<size_t>(i)].Get() : nullptr;
      if (table && table->_status == TableController::Status::Idle) table->SetCustomer();
      // Busy tables take their 0.25 s too: three tables make a round of 3 × 0.25 + 0.5 = 1.25 s.
      co_await platform::WaitSeconds{0.25f};
    }
    co_await platform::WaitSeconds{0.5f};
  }
}

}  // namespace salon
