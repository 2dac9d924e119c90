/*
 * Runs an endless routine that waits, counts, logs and punches the owner's scale.
 */
#include "platform/scene/Pulse.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Tween.h"

namespace platform {

void Pulse::Start() {
  StartRoutine(Beat());
}

Routine Pulse::Beat() {
  while (true) {
    co_await WaitSeconds{interval};
    ++count;
    Log::Info("Pulse " + std::to_string(count));
    // At the default interval of 0.5 this passes 0.4, less than the wait.
    Tweens::PunchScale(Owner(), Vec3(strength), interval * 0.8f, 1, 0);
  }
}

}  // namespace platform
