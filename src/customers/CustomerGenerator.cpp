/*
 * Supplies customers on request, copying a randomly chosen template and returning its controller.
 * Start takes the cool-down from the game's constants; GetCustomer then checks the budget and the
 * cool-down flag, and a delayed action raises that flag again.
 */
#include "customers/CustomerGenerator.h"

#include "core/Constants.h"
#include "core/Helper.h"
#include "customers/CustomerController.h"
#include "platform/base/Random.h"
#include "platform/scene/Bind.h"
#include "platform/scene/World.h"

namespace salon {

void CustomerGenerator::Start() {
  spawnDelay = Constants::CUSTOMER_SPAWN_DELAY;
}

CustomerController* CustomerGenerator::GetCustomer() {
  if (customerSpawnAmount <= 0 || !generateCustomer) return nullptr;
  // A day without customer looks is rejected by --validate; here it simply brings no one.
  if (customerPrefab.empty()) return nullptr;
  // The cool-down starts before the template is looked up, so a missing template costs the wait
  // but not the budget: with 5 customers left it stays 5, and a successful copy makes it 4.
  generateCustomer = false;
  StartRoutine(Helper::InvokeAction(
      platform::Bind(this, [](CustomerGenerator& self) { self.generateCustomer = true; }),
      spawnDelay));
  const int32_t index = platform::Random::Range(0, static_cast<int32_t>(customerPrefab.size()));
  Helper::Log("Customer Generator: Chosen", index);
  const platform::GameObject* look = customerPrefab[static_cast<size_t>(index)].Get();
  if (!look) {
    Helper::LogError(
        "Customer Generator: customer template " + std::to_string(index) + " is missing", &Owner());
    return nullptr;
  }
  platform::GameObject* copy =
      platform::World::Current()->Instantiate(*look, Owner().Position(), look->LocalRotation());
  --customerSpawnAmount;
  CustomerController* customer = copy->GetComponent<CustomerController>();
  if (!customer)
    Helper::LogError("Customer Generator: " + look->Name() + " has no CustomerController");
  return customer;
}

}  // namespace salon
