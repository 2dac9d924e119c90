// OpenAlOutput: sound through OpenAL, on the desktop (OpenAL Soft) and in the browser
// (Emscripten's OpenAL on Web Audio). Each buffer is one rendered sound; a fixed pool of
// sources plays them, relative to the listener so nothing is panned or fades with distance.
//
// No device (no sound card, a server, a browser without Web Audio) is no output: Open
// returns null and the game stays on the silent one. A loopback device, where OpenAL Soft
// has the extension, mixes into memory instead of a sound card, step by step at the
// caller's pace: the same plays give the same samples, which is what the tests listen to.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/services/AudioOutput.h"

namespace platform {

class OpenAlOutput : public AudioOutput {
 public:
  // The system's default device; null when there is none.
  static std::unique_ptr<OpenAlOutput> Open();
  // A device that mixes into memory at sampleRate; null where loopback is missing.
  static std::unique_ptr<OpenAlOutput> OpenLoopback(int sampleRate);

  ~OpenAlOutput() override;
  OpenAlOutput(const OpenAlOutput&) = delete;
  OpenAlOutput& operator=(const OpenAlOutput&) = delete;

  // A loopback device's next frames (mono): what a sound card would have played.
  std::vector<float> Render(size_t frames);

  BufferId AddBuffer(const std::vector<float>& samples, int sampleRate) override;
  VoiceId Play(BufferId buffer, float pitch, float gain, bool loop) override;
  void Stop(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void SetGain(VoiceId voice, float gain) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetMasterGain(float gain) override;
  void Unlock() override;

 private:
  struct Slot {
    unsigned source = 0;
    VoiceId voice = 0;
    bool loop = false;
  };
  // OpenAL's device and context, kept untyped so that its headers stay out of this one.
  OpenAlOutput(void* device, bool loopback);
  bool CreateContext(const int* attributes);
  const Slot* SlotOf(VoiceId voice) const;
  bool Busy(const Slot& slot) const;

  void* device_ = nullptr;
  void* context_ = nullptr;
  bool loopback_ = false;
  std::vector<unsigned> buffers_;
  std::vector<Slot> slots_;
  VoiceId nextVoice_ = 1;
};

}  // namespace platform
