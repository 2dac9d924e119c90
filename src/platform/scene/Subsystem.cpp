/*
 * Keeps the list of live systems in creation order, and a counter bumped on each change that tells
 * Running<T>() its cached answer is stale.
 */
#include "platform/scene/Subsystem.h"

#include <algorithm>

namespace platform {

Subsystem::Subsystem() {
  Live().push_back(this);
  ++Generation();
}

Subsystem::~Subsystem() {
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  ++Generation();
}

std::vector<Subsystem*>& Subsystem::Live() {
  static std::vector<Subsystem*> live;
  return live;
}

uint64_t& Subsystem::Generation() {
  static uint64_t generation = 0;
  return generation;
}

}  // namespace platform
