#include "stations/StationTypes.h"

#include "platform/TypeRegistry.h"
#include "stations/HairPainterController.h"

namespace salon {

void RegisterStationTypes() {
  platform::TypeRegistry& types = platform::TypeRegistry::Get();
  types.Register<HairPainterController>();
}

}  // namespace salon
