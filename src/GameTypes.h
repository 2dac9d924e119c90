// Every component type of the game and of its bot, registered with the engine at start-up.
#pragma once

namespace salon {

void RegisterGameTypes();

}  // namespace salon
