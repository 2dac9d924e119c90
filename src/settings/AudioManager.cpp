#include "settings/AudioManager.h"

#include "platform/base/Log.h"
#include "platform/services/Audio.h"

namespace salon {

const char* AudioManager::SoundName(Sounds sound) {
  static const char* const kNames[kSoundCount] = {
      "Button",           "Win",         "Fail",     "CubePop",
      "Multiply",         "BallSurface", "BallDrop", "Count",
      "NegativeMultiply", "Pickup",      "Spray",    "HairReady",
      "HandOver",         "Happy",       "Sad",      "MoneyLand",
      "MoneyCollect",     "Trash",       "Star"};
  const auto index = static_cast<int>(sound);
  return index >= 0 && index < kSoundCount ? kNames[index] : "?";
}

void AudioManager::Awake() {
  // Every sound of the day is made now, not at its first request in the middle of play.
  for (const Audio& entry : _audios) platform::Audio::Preload(entry.clip);
  platform::Audio::Preload(music);
}

void AudioManager::Start() {
  // The same music from one day to the next goes on without starting over.
  platform::Audio::PlayMusic(music);
}

void AudioManager::PlaySound(Sounds sound, float pitch) {
  if (isMute) return;
  platform::SoundPlay play;
  play.kind = static_cast<int>(sound);
  play.name = SoundName(sound);
  play.pitch = pitch;
  const auto index = static_cast<size_t>(sound);
  if (index < _audios.size()) {
    const Audio& entry = _audios[index];
    if (!entry.playStatus) return;
    play.clip = entry.clip;
    play.delay = entry.delay / 1000.0;
  }
  platform::Audio::Request(play);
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
