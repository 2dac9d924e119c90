#include "player/PlayerTypes.h"

#include "platform/TypeRegistry.h"

namespace salon {

void RegisterPlayerTypes() {}

}  // namespace salon
