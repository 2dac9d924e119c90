// The component types of the game frame and level flow, registered with the engine at start-up.
#pragma once

namespace salon {

void RegisterCoreTypes();

}  // namespace salon
