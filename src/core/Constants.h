// Constants: the game's tuning, compiled in.
#pragma once

#include <cstdint>

namespace salon {

struct Constants {
  // Player walk speed factor.
  static constexpr float PLAYER_MOVEMENT_SPEED = 2.0f;
  // Seconds a piece (or a bill) rides the conveyor to the bin.
  static constexpr float COLLECTABLE_MOVEMENT_DURATION = 15.0f;
  // Seconds between two customers entering the salon.
  static constexpr float CUSTOMER_SPAWN_DELAY = 5.0f;
  // A seated customer's patience, in whole seconds.
  static constexpr int32_t CUSTOMER_HAIR_WAIT_TIME = 35;
  // Seconds a finished piece waits in a dye machine before it is thrown away.
  static constexpr float HAIR_COLORED_WAIT_TIME = 20.0f;
  // Seconds of the profit count-up on the success screen.
  static constexpr float PROFIT_UI_COUNT_SPEED = 2.0f;
};

}  // namespace salon
