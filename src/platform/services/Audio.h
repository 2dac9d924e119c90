// Audio: the sounds the game asks for, by kind (the game's own numbering of its sound
// categories), name and sound file, and the music that loops under them.
//
// Requests are kept, newest last, for snapshots and tests. While muted, requests are neither
// played nor kept, so the record shows what the player would hear. A request does not play
// at once: it waits in a queue (with its delay, if it has one) until the frame's sound step
// (Update), which starts what is due, plays a sound asked for twice in one frame once, and
// ends the oldest play of a sound that already has its sound file's maxVoices going.
//
// Sound files (SoundFile.h) are read on first use and rendered to sample buffers only when
// an audible output is set (AudioOutput.h): headless runs and --no-sound keep the silent one
// and spend nothing on sound. A broken sound file is reported once and stays silent; the
// game plays on.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include "platform/services/AudioOutput.h"

namespace platform {

struct SoundRequest {
  double time = 0;  // game time of the request
  int kind = 0;
  std::string name;
};

// One play of a sound, as the game asks for it.
struct SoundPlay {
  int kind = 0;
  std::string name;
  // The sound file under the assets folder ("sounds/Win.json"); empty: noted only.
  std::string clip;
  double delay = 0;  // seconds of game time before it starts
  float pitch = 1;   // playback speed, before the sound's own random variation
};

class Audio {
 public:
  static constexpr size_t kHistoryLength = 32;
  // The level of everything together: each sound is made near full scale on its own, and
  // this leaves room for several at once over the music without clipping.
  static constexpr float kMasterLevel = 0.8f;

  // Notes a request that has no sound of its own.
  static void Request(int soundKind, const std::string& name);
  // Notes the request and queues its sound.
  static void Request(const SoundPlay& play);

  // Muting stops every sound at once and pauses the music; unmuting lets the music go on.
  static void SetMuted(bool muted);
  static bool IsMuted();

  // The latest requests, oldest first, at most kHistoryLength.
  static const std::deque<SoundRequest>& Recent();
  static void ClearHistory();

  // Where sound files are read from (the engine's assets folder).
  static void SetAssetsRoot(const std::string& root);
  // Reads a sound file, once, and renders it for an audible output (a missing or broken one
  // is reported the first time). While the output is silent the file is only noted, and read
  // when an audible output is set.
  static void Preload(const std::string& clip);

  // Loops the music of that file; asking again for the music already playing changes nothing,
  // so it goes on across scenes. An empty clip stops it.
  static void PlayMusic(const std::string& clip);
  static bool MusicPlaying();

  // The frame's sound step: starts the requests due by now (game time).
  static void Update(double now);

  // Where sounds are heard; null puts back the silent output. The sounds already read are
  // rendered for the new one, and the music carries on there.
  static void SetOutput(std::unique_ptr<AudioOutput> output);
  static AudioOutput& Output();
  // Opens the browser's sound on the player's first touch or click (see AudioOutput).
  static void Unlock();

  // Plays of that sound file now sounding.
  static int Playing(const std::string& clip);
};

}  // namespace platform
