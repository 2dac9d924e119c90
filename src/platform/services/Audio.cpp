#include "platform/services/Audio.h"

#include "platform/base/Time.h"

namespace platform {

namespace {
class NullAudioOutput : public AudioOutput {
 public:
  void Play(int, const std::string&) override {}
};

struct AudioState {
  bool muted = false;
  std::deque<SoundRequest> recent;
  std::unique_ptr<AudioOutput> output = std::make_unique<NullAudioOutput>();
};
AudioState& state() {
  static AudioState s;
  return s;
}
}  // namespace

void Audio::Request(int soundKind, const std::string& name) {
  AudioState& s = state();
  if (s.muted) return;
  s.recent.push_back({Time::NowPrecise(), soundKind, name});
  while (s.recent.size() > kHistoryLength) s.recent.pop_front();
  s.output->Play(soundKind, name);
}

void Audio::SetMuted(bool muted) {
  state().muted = muted;
}
bool Audio::IsMuted() {
  return state().muted;
}

const std::deque<SoundRequest>& Audio::Recent() {
  return state().recent;
}
void Audio::ClearHistory() {
  state().recent.clear();
}

void Audio::SetOutput(std::unique_ptr<AudioOutput> output) {
  state().output = output ? std::move(output) : std::make_unique<NullAudioOutput>();
}

}  // namespace platform
