/*
 * Every pulse passes through Haptics::Play, which checks the switch, notes the request and hands
 * it to the current device. All of it works on one static state, created on first use with a
 * device that does nothing.
 */
#include "platform/services/Haptics.h"

#include "platform/base/Time.h"

namespace platform {

namespace {
class NullHapticDevice : public HapticDevice {
 public:
  void Play(HapticType) override {}
};

struct HapticsState {
  bool enabled = true;
  std::deque<HapticRequest> recent;
  std::unique_ptr<HapticDevice> device = std::make_unique<NullHapticDevice>();
};
HapticsState& hapticsState() {
  static HapticsState s;
  return s;
}
}  // namespace

const char* HapticTypeName(HapticType type) {
  switch (type) {
    case HapticType::Success:
      return "Success";
    case HapticType::Failure:
      return "Failure";
    case HapticType::SoftImpact:
      return "SoftImpact";
    case HapticType::LightImpact:
      return "LightImpact";
  }
  // Reached only by a value outside the enum.
  return "SoftImpact";
}

void Haptics::Play(HapticType type) {
  HapticsState& s = hapticsState();
  // Pulses asked for while switched off are not noted either.
  if (!s.enabled) return;
  s.recent.push_back({Time::NowPrecise(), type});
  while (s.recent.size() > kHistoryLength) s.recent.pop_front();
  s.device->Play(type);
}

void Haptics::SetEnabled(bool enabled) {
  hapticsState().enabled = enabled;
}
bool Haptics::Enabled() {
  return hapticsState().enabled;
}

const std::deque<HapticRequest>& Haptics::Recent() {
  return hapticsState().recent;
}
void Haptics::ClearHistory() {
  hapticsState().recent.clear();
}

void Haptics::SetDevice(std::unique_ptr<HapticDevice> device) {
  // The device is never null, so Play calls it without a check. The previous device is destroyed
  // here.
  hapticsState().device = device ? std::move(device) : std::make_unique<NullHapticDevice>();
}

}  // namespace platform
