/*
 * Keeps a line of customers filled and in order. After the level starts, Filler adds customers at
 * the back while there is room, and Relist sends each one to the spot with its index. Taking the
 * head shifts the others down one index, so a new Relist follows to close the gap. UIManager's
 * level start is what sets Filler going.
 */
#include "customers/QueueController.h"

#include "core/Helper.h"
#include "core/UIManager.h"
#include "customers/CustomerController.h"
#include "customers/CustomerGenerator.h"
#include "platform/scene/Bind.h"
#include "platform/scene/World.h"

namespace salon {

void QueueController::Start() {
  if (UIManager* ui = UIManager::Instance())
    ui->OnLevelStart.Add(platform::Bind(this, &QueueController::OnLevelStart));
  else
    Helper::LogError("QueueController: the scene has no UIManager", &Owner());
}

void QueueController::OnLevelStart() {
  gameStarted = true;
  StartRoutine(Filler());
}

platform::Routine QueueController::Filler() {
  if (!gameStarted) co_return;
  co_await platform::WaitSeconds{1.0f};
  while (true) {
    // With four spots and four customers this waits until one is taken; with no spots it never
    // passes.
    co_await platform::WaitUntil{[this] { return customers.size() < queuePoints.size(); }};
    if (CustomerGenerator* generator = CustomerGenerator::Instance()) {
      if (CustomerController* customer = generator->GetCustomer()) customers.emplace_back(customer);
    }
    // Started whether or not someone came: a running relist goes on to its end.
    StartRoutine(Relist());
    if (!gameStarted) co_return;
    co_await platform::WaitSeconds{1.0f};
  }
}

platform::Routine QueueController::Relist() {
  // A copy: the line may change while its customers walk.
  const std::vector<platform::Ref<CustomerController>> snapshot = customers;
  for (size_t i = 0; i < snapshot.size(); ++i) {
    CustomerController* customer = snapshot[i].Get();
    // A customer beyond the last spot is not moved, but its half second still passes.
    platform::GameObject* spot = i < queuePoints.size() ? queuePoints[i].Get() : nullptr;
    if (customer && spot) customer->MoveTo(*spot);
    co_await platform::WaitSeconds{0.5f};
  }
}

CustomerController* QueueController::GetCustomer() {
  while (!customers.empty()) {
    CustomerController* first = customers.front().Get();
    // Erased before the null test, so each pass shortens the list and the loop must end.
    customers.erase(customers.begin());
    if (!first) continue;  // a customer removed by other means leaves no gap
    StartRoutine(Relist());
    return first;
  }
  return nullptr;
}

void QueueController::Init() {
  for (platform::GameObject* child : Owner().Children()) queuePoints.emplace_back(child);
}

void QueueController::GetCustomerAndKill() {
  if (customers.empty()) return;
  CustomerController* first = customers.front().Get();
  // The entry goes even if its customer no longer exists, which frees the place.
  customers.erase(customers.begin());
  if (first) platform::World::Current()->Destroy(first->Owner());
  StartRoutine(Relist());
}

}  // namespace salon
