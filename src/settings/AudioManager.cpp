#include "settings/AudioManager.h"

#include "platform/base/Log.h"
#include "platform/services/Audio.h"

namespace salon {

namespace {
const char* SoundName(AudioManager::Sounds sound) {
  switch (sound) {
    case AudioManager::Sounds::Button:
      return "Button";
    case AudioManager::Sounds::Win:
      return "Win";
    case AudioManager::Sounds::Fail:
      return "Fail";
    case AudioManager::Sounds::CubePop:
      return "CubePop";
    case AudioManager::Sounds::Multiply:
      return "Multiply";
    case AudioManager::Sounds::BallSurface:
      return "BallSurface";
    case AudioManager::Sounds::BallDrop:
      return "BallDrop";
    case AudioManager::Sounds::Count:
      return "Count";
    case AudioManager::Sounds::NegativeMultiply:
      return "NegativeMultiply";
  }
  return "?";
}
}  // namespace

void AudioManager::PlaySound(Sounds sound) {
  if (isMute) return;
  const auto index = static_cast<size_t>(sound);
  if (index < _audios.size() && !_audios[index].playStatus) return;
  platform::Audio::Request(static_cast<int>(sound), SoundName(sound));
}

void AudioManager::Delay(float delayTime, Sounds sound) {
  const auto index = static_cast<size_t>(sound);
  // A catalogue shorter than the kinds would be a level-data slip; never write past it.
  if (index >= _audios.size()) {
    platform::Log::Error("AudioManager: no catalogue entry at " + std::to_string(index));
    return;
  }
  _audios[index].delay = delayTime;
}

void AudioManager::SetMute(bool mute) {
  isMute = mute;
  platform::Audio::SetMuted(mute);
}

}  // namespace salon
