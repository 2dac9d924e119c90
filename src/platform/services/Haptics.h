// Haptics: the short vibration pulses the game asks for (a served customer, a walk-out, the
// soft taps of the cash counter, the ticks of pickups and hand-overs). Every pulse goes
// through Play, so the player's haptics setting (SetEnabled) silences all of them at once.
// The requests are kept, newest last, for snapshots and tests; the device that would play
// them is a null one until a platform brings its own.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>

namespace platform {

// LightImpact: the short tick of picking a piece up and handing it over.
enum class HapticType { Success, Failure, SoftImpact, LightImpact };

const char* HapticTypeName(HapticType type);

struct HapticRequest {
  double time = 0;  // game time of the request
  HapticType type = HapticType::SoftImpact;
};

class HapticDevice {
 public:
  virtual ~HapticDevice() = default;
  virtual void Play(HapticType type) = 0;
};

class Haptics {
 public:
  static constexpr size_t kHistoryLength = 32;

  // Plays the pulse and notes it, unless haptics are switched off.
  static void Play(HapticType type);

  static void SetEnabled(bool enabled);
  static bool Enabled();

  // The latest requests, oldest first, at most kHistoryLength.
  static const std::deque<HapticRequest>& Recent();
  static void ClearHistory();

  // The device that plays pulses; null puts back the one that plays nothing.
  static void SetDevice(std::unique_ptr<HapticDevice> device);
};

}  // namespace platform
