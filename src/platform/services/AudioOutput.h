// AudioOutput: the device the game's sounds are heard on. The audio service (Audio.h)
// decides what plays and when; an output only holds sample buffers and plays them on its
// voices. The default one is silent (headless runs, --no-sound, no sound card): it takes
// nothing, so the service does not even render sounds for it. OpenAlOutput.h is the real one.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class AudioOutput {
 public:
  using BufferId = uint32_t;  // 0: none
  using VoiceId = uint32_t;   // 0: none

  virtual ~AudioOutput() = default;

  // Whether anything is heard: a silent output is given no sounds at all.
  virtual bool Audible() const { return true; }
  // Keeps a copy of mono samples in -1..1; 0 when the device cannot take them.
  virtual BufferId AddBuffer(const std::vector<float>& samples, int sampleRate) = 0;
  // Starts a buffer at a pitch (a playback speed: 2 is an octave up) and a gain; a looping one
  // plays until stopped. 0 when it cannot.
  virtual VoiceId Play(BufferId buffer, float pitch, float gain, bool loop) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void Pause(VoiceId voice) = 0;
  virtual void Resume(VoiceId voice) = 0;
  virtual void SetGain(VoiceId voice, float gain) = 0;
  // True while the voice plays or is paused.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // The level of everything at once (0 silences the device).
  virtual void SetMasterGain(float gain) = 0;
  // The browser keeps a page's sound shut until the player touches it; called from a touch
  // or click handler, this opens it. Nothing elsewhere.
  virtual void Unlock() {}
};

class NullAudioOutput : public AudioOutput {
 public:
  bool Audible() const override { return false; }
  BufferId AddBuffer(const std::vector<float>&, int) override { return 0; }
  VoiceId Play(BufferId, float, float, bool) override { return 0; }
  void Stop(VoiceId) override {}
  void Pause(VoiceId) override {}
  void Resume(VoiceId) override {}
  void SetGain(VoiceId, float) override {}
  bool IsPlaying(VoiceId) const override { return false; }
  void SetMasterGain(float) override {}
};

}  // namespace platform
