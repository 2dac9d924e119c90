/*
 * Passes the level's amounts to the three builders at the start, then counts customers until the
 * day is won. Finished alone decides success; Served and LeftUnserved only keep the tally and do
 * not bring the end closer.
 */
#include "core/GameManager.h"

#include "core/Helper.h"
#include "core/UIManager.h"
#include "customers/CustomerGenerator.h"
#include "customers/HairDresserController.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "stations/HairPainterController.h"

namespace salon {

using namespace platform;

// For example 5 becomes 3, while 0 and -2 become 1.
int32_t GameManager::ClampTableAmount(int32_t amount) {
  if (amount > 3) return 3;
  if (amount <= 0) return 1;
  return amount;
}

void GameManager::Start() {
  // The clamped amount is written back to the field, so later readers see the number of tables
  // asked for. A missing controller is logged and the others are still set up.
  hairDressTableAmount = ClampTableAmount(hairDressTableAmount);
  if (HairPainterController* painters = HairPainterController::Instance())
    painters->Init(hairPainterAmount);
  else
    Log::Error("GameManager: the level has no HairPainterController");
  if (HairDresserController* tables = HairDresserController::Instance())
    tables->Init(hairDressTableAmount);
  else
    Log::Error("GameManager: the level has no HairDresserController");
  if (CustomerGenerator* generator = CustomerGenerator::Instance())
    generator->SetCustomerSpawnAmount(customerSpawnAmount);
  else
    Log::Error("GameManager: the level has no CustomerGenerator");
}

void GameManager::Finished() {
  Log::Info("GameManager: Customer Finished!");
  ++finishedCustomer;
  // Testing for equality declares success once: with 5 customers the fifth call does it and a
  // sixth would not repeat it.
  if (finishedCustomer == customerSpawnAmount)
    if (UIManager* ui = UIManager::Instance()) ui->SuccessGame();
}

void GameManager::Served(bool wished) {
  int32_t& tally = wished ? servedWell : servedBadly;
  tally = AddClamped(tally, 1);
}

void GameManager::LeftUnserved() {
  leftUnserved = AddClamped(leftUnserved, 1);
}

// The result can also be null when the chosen entry's reference is empty, so callers have to test
// it even on a level with drop points.
GameObject* GameManager::GetDropPosition() const {
  if (dropPositions.empty()) return nullptr;
  return dropPositions[static_cast<size_t>(
                           Random::Range(0, static_cast<int32_t>(dropPositions.size())))]
      .Get();
}

}  // namespace salon
