#include "platform/Pulse.h"
#include "platform/TypeRegistry.h"

namespace platform {

void RegisterPlatformTypes() {
  TypeRegistry& types = TypeRegistry::Get();
  types.Register<Pulse>();
}

}  // namespace platform
