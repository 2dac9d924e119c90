#include "customers/CustomerTypes.h"

#include "customers/AnimationController.h"
#include "customers/CustomerController.h"
#include "customers/CustomerGenerator.h"
#include "customers/EmojiController.h"
#include "customers/HairDresserController.h"
#include "customers/NavMeshController.h"
#include "customers/QueueController.h"
#include "customers/TableController.h"
#include "customers/TableCounter.h"
#include "platform/TypeRegistry.h"
#include "stations/DetectPlayer.h"

namespace salon {

void RegisterCustomerTypes() {
  platform::TypeRegistry& types = platform::TypeRegistry::Get();
  types.Register<CustomerGenerator>();
  types.Register<QueueController>();
  types.Register<CustomerController>();
  types.Register<NavMeshController>();
  types.Register<AnimationController>();
  types.Register<EmojiController>();
  types.Register<HairDresserController>();
  types.Register<TableController>();
  types.Register<TableCounter>();
}

}  // namespace salon
