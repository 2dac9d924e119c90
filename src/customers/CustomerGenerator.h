// CustomerGenerator: creates customers on request, within the level's budget.
#pragma once

#include "core/Singleton.h"

namespace salon {

class CustomerGenerator : public Singleton<CustomerGenerator> {
  SALON_COMPONENT(CustomerGenerator)
 public:
  int32_t customerSpawnAmount = 0;

  template <class F>
  static void Declare(F& f) {
    f.Field("customerSpawnAmount", &CustomerGenerator::customerSpawnAmount);
  }

  int32_t CustomerSpawnAmount() const { return customerSpawnAmount; }
  void SetCustomerSpawnAmount(int32_t amount) { customerSpawnAmount = amount; }
};

}  // namespace salon
