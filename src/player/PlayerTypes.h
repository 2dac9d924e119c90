// The player subsystem's component types and level-data checks, registered at start-up.
#pragma once

namespace salon {

void RegisterPlayerTypes();

}  // namespace salon
