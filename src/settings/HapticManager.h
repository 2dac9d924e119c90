// HapticManager: haptic pulses for the level flow and the shakes, behind the player's
// haptic setting.
#pragma once

#include "core/Singleton.h"
#include "platform/services/Haptics.h"

namespace salon {

using platform::HapticType;

class HapticManager : public Singleton<HapticManager> {
  SALON_COMPONENT(HapticManager)
 public:
  bool hapticIsOn = true;

  template <class F>
  static void Declare(F& f) {
    f.Field("hapticIsOn", &HapticManager::hapticIsOn);
  }

  void Play(HapticType type) {
    if (hapticIsOn) platform::Haptics::Play(type);
  }
  // The setting; it also governs the pulses sent to the haptics layer directly.
  void SetHapticOn(bool on) {
    hapticIsOn = on;
    platform::Haptics::SetEnabled(on);
  }
};

}  // namespace salon
