/*
 * Swaps the audio service's output for an object's lifetime; destruction passes null even when no
 * device was opened.
 */
#include "platform/services/SoundDevice.h"

#include "platform/services/Audio.h"
#include "platform/services/OpenAlOutput.h"

namespace platform {

SoundDevice::SoundDevice(bool wanted) {
  if (wanted) Audio::SetOutput(OpenAlOutput::Open());
}

SoundDevice::~SoundDevice() {
  Audio::SetOutput(nullptr);
}

}  // namespace platform
