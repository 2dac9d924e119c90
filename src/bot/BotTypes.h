// The bot's component type, registered with the engine at start-up beside the game's.
#pragma once

namespace salon {

void RegisterBotTypes();

}  // namespace salon
