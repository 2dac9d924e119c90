// CustomerGenerator: creates customers when the queue asks, one at a time, with a cool-down
// between two customers and a budget of customers for the level.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Singleton.h"
#include "platform/scene/GameObject.h"

namespace salon {

class CustomerController;

class CustomerGenerator : public Singleton<CustomerGenerator> {
  SALON_COMPONENT(CustomerGenerator)
 public:
  // Customer looks, each a template with a CustomerController.
  std::vector<platform::Ref<platform::GameObject>> customerPrefab;
  // Cool-down after each created customer; the game's tuning replaces any scene value.
  float spawnDelay = 2.0f;
  // Customers that may still come in this level.
  int32_t customerSpawnAmount = 0;
  // False while a cool-down runs.
  bool generateCustomer = true;
  // Where every leaving customer walks out.
  platform::Ref<platform::GameObject> gameEndTarget;

  template <class F>
  static void Declare(F& f) {
    f.Field("customerPrefab", &CustomerGenerator::customerPrefab);
    f.Field("spawnDelay", &CustomerGenerator::spawnDelay);
    f.Field("customerSpawnAmount", &CustomerGenerator::customerSpawnAmount);
    f.Field("generateCustomer", &CustomerGenerator::generateCustomer);
    f.Field("gameEndTarget", &CustomerGenerator::gameEndTarget);
  }

  void Start() override;

  // A new customer at the generator's position, or null while cooling down, when the budget
  // is spent or there is no look to copy.
  CustomerController* GetCustomer();

  int32_t CustomerSpawnAmount() const { return customerSpawnAmount; }
  void SetCustomerSpawnAmount(int32_t amount) { customerSpawnAmount = amount; }
};

}  // namespace salon
