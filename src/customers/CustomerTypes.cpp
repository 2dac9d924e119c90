#include "customers/CustomerTypes.h"

#include "customers/CustomerGenerator.h"
#include "customers/HairDresserController.h"
#include "platform/TypeRegistry.h"

namespace salon {

void RegisterCustomerTypes() {
  platform::TypeRegistry& types = platform::TypeRegistry::Get();
  types.Register<CustomerGenerator>();
  types.Register<HairDresserController>();
}

}  // namespace salon
