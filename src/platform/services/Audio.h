// Audio: the sounds the game asks for, by kind (the game's own numbering of its sound
// categories) and name. Nothing is heard yet: the output is a null one until real sound
// arrives. Requests are kept, newest last, for snapshots and tests. While muted, requests are
// neither played nor kept, so the record shows what the player would hear.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

namespace platform {

struct SoundRequest {
  double time = 0;  // game time of the request
  int kind = 0;
  std::string name;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void Play(int kind, const std::string& name) = 0;
};

class Audio {
 public:
  static constexpr size_t kHistoryLength = 32;

  static void Request(int soundKind, const std::string& name);

  static void SetMuted(bool muted);
  static bool IsMuted();

  // The latest requests, oldest first, at most kHistoryLength.
  static const std::deque<SoundRequest>& Recent();
  static void ClearHistory();

  // Where sounds are played; null puts back the silent output.
  static void SetOutput(std::unique_ptr<AudioOutput> output);
};

}  // namespace platform
