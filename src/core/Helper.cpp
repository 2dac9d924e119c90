/*
 * Builds the delayed-action routine and logs pause requests; the action runs between two waits.
 */
#include "core/Helper.h"

namespace salon {

platform::Routine Helper::InvokeAction(std::function<void()> action, float delay) {
  co_await platform::WaitSeconds{delay};
  action();
  co_await platform::NextFrame{};
}

void Helper::Pause() {
  platform::Log::Info("Pause requested");
}

}  // namespace salon
