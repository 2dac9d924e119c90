#include "core/GameTypes.h"

#include "platform/TypeRegistry.h"

namespace salon {

void RegisterGameTypes() {
  // Game components join here as they are written.
}

}  // namespace salon
