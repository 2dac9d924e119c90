// The game's component types, registered with the engine at start-up.
#pragma once

namespace salon {

void RegisterGameTypes();

}  // namespace salon
