// SoundDevice: the system's sound for as long as a host runs. It opens the default device
// (unless sound is not wanted: --no-sound, ?sound=0) as the audio service's output and puts
// the silent output back when the host ends, before the engine goes.
#pragma once

namespace platform {

class SoundDevice {
 public:
  explicit SoundDevice(bool wanted);
  ~SoundDevice();
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;
};

}  // namespace platform
