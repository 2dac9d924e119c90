// Temporary bodies so the game links while the customers subsystem is being written.
#include "customers/CustomerController.h"
#include "customers/CustomerGenerator.h"
#include "customers/EmojiController.h"
#include "customers/HairDresserController.h"
#include "customers/NavMeshController.h"
#include "customers/QueueController.h"
#include "customers/TableController.h"
#include "customers/TableCounter.h"

namespace salon {
void CustomerGenerator::Start() {}
// Null means that nobody came this time: a caller adds no one to the line and may ask again later.
CustomerController* CustomerGenerator::GetCustomer() {
  return nullptr;
}
void QueueController::Start() {}
// Null stands for an empty line. A table polling for a customer stays in WaitingCustomer on this
// answer and asks again a second later.
CustomerController* QueueController::GetCustomer() {
  return nullptr;
}
void QueueController::Init() {}
void QueueController::GetCustomerAndKill() {}
void CustomerController::Awake() {}
void CustomerController::Update() {}
void CustomerController::MoveTo(platform::GameObject&) {}
void CustomerController::MoveTo(platform::GameObject&, TableController&) {}
void CustomerController::Sit() {}
void CustomerController::Stand() {}
void CustomerController::SetHair(platform::GameObject&) {}
void CustomerController::DropMoney() {}
void CustomerController::Throw() {}
void CustomerController::ThrowMoney() {}
void CustomerController::EndMove() {}
void NavMeshController::Awake() {}
// Neither Move touches isMoving or starts a check, so no walk begins and arrivedChair is not set
// from here.
void NavMeshController::Move(platform::GameObject&) {}
void NavMeshController::Move(platform::GameObject&, bool) {}
void NavMeshController::Choice() {}
void NavMeshController::AgentStatus(bool) {}
void EmojiController::PlayGoodEmoji() {}
void EmojiController::PlayBadEmoji() {}
void HairDresserController::Start() {}
// Keeps the count alone; the tables list is not read, so no table is switched off.
void HairDresserController::Init(int32_t amount) {
  tableAmount = amount;
}
void TableController::Awake() {}
// Leaves _status as it is, so an Idle table stays Idle and can be asked again.
void TableController::SetCustomer() {}
void TableController::GetHair(platform::GameObject*) {}
void TableController::Leave() {}
void TableCounter::Start() {}
void TableCounter::Update() {}
// counting stays false, so no time-out leads to TableController::Leave.
void TableCounter::StartCount() {}
void TableCounter::StopCount() {}
void TableCounter::StartWarning() {}
}  // namespace salon
