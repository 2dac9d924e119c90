#include "economy/EconomyTypes.h"

#include "economy/ProfitController.h"
#include "platform/TypeRegistry.h"

namespace salon {

void RegisterEconomyTypes() {
  platform::TypeRegistry& types = platform::TypeRegistry::Get();
  types.Register<ProfitController>();
}

}  // namespace salon
