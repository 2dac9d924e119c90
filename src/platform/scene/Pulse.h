// Pulse: a small show piece for test scenes. Every `interval` seconds it punches its object's
// scale and logs "Pulse N"; it proves the routine and tween stages end to end.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace platform {

class Pulse : public Component {
  SALON_COMPONENT(Pulse)
 public:
  float interval = 0.5f;
  float strength = 0.25f;
  int32_t count = 0;

  template <class F>
  static void Declare(F& f) {
    f.Field("interval", &Pulse::interval);
    f.Field("strength", &Pulse::strength);
    f.Field("count", &Pulse::count);
  }

  void Start() override;

 private:
  Routine Beat();
};

}  // namespace platform
