#include "results/ResultTypes.h"

#include "platform/TypeRegistry.h"

namespace salon {

void RegisterResultTypes() {}

}  // namespace salon
