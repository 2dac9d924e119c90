// DebugControls: the testers' controls (key S ends the day in success, F in failure, a long
// press on the hidden spot opens the level menu) work only when the game was started with
// --debug (?debug=1 in the browser); a player's keys and presses never reach them.
#pragma once

#include "platform/app/Engine.h"

namespace salon {

inline bool DebugControlsOn() {
  return platform::Engine::HasCurrent() && platform::Engine::Current().Config().debug;
}

}  // namespace salon
