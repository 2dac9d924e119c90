/*
 * Keeps one static state behind the Audio calls: sound files by index, the queue of waiting plays,
 * the effects sounding and the current music. Request queues an index into the clip list; Update
 * moves what is due to Start, which gets a buffer from BufferOf, plays it on the output and
 * remembers the voice, and then DuckMusic sets the music's level. The music's name outlives its
 * voice, so StartMusic can bring it back after muting, a new assets folder or a new output. Buffer
 * and voice ids belong to one output and are dropped when SetOutput replaces it.
 */
#include "platform/services/Audio.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Time.h"
#include "platform/services/SoundFile.h"
#include "platform/services/Synth.h"

namespace platform {

namespace {

// Other records point to a clip by its index, which holds until SetAssetsRoot empties the list. A
// reference to a clip lasts only until the list next grows.
struct Clip {
  std::string path;
  bool broken = false;
  SoundFile sound;
  AudioOutput::BufferId buffer = 0;  // on the current output
};

struct Pending {
  double due = 0;
  size_t clip = 0;
  float pitch = 1;
};

// One effect handed to the output. The music is not among these, so StopEffects and the maxVoices
// limit never touch it.
struct Voice {
  AudioOutput::VoiceId id = 0;
  size_t clip = 0;
};

struct AudioState {
  bool muted = false;
  std::deque<SoundRequest> recent;
  std::unique_ptr<AudioOutput> output = std::make_unique<NullAudioOutput>();
  std::string root = "assets";
  std::vector<Clip> clips;
  std::map<std::string, size_t> clipIndex;
  // Preloaded while nothing was heard: read when an audible output is set.
  std::vector<std::string> preloads;
  std::vector<Pending> pending;
  std::vector<Voice> voices;  // oldest first
  std::string music;
  AudioOutput::VoiceId musicVoice = 0;
  float musicGain = 1;
  // Its own generator: the pitch of a sound never moves the game's random draws.
  Pcg32 variation{0x5a10};
};

AudioState& audioState() {
  static AudioState s;
  return s;
}

// The clip of that file, read on first use.
Clip& ClipOf(const std::string& path) {
  AudioState& s = audioState();
  if (auto it = s.clipIndex.find(path); it != s.clipIndex.end()) return s.clips[it->second];
  // The size before the append is the new clip's index: with 3 clips read, the next is number 3.
  s.clipIndex[path] = s.clips.size();
  Clip& clip = s.clips.emplace_back();
  clip.path = path;
  std::vector<LoadError> errors;
  // A file that fails stays in the index, marked broken, so later requests find it here and do not
  // read or report it again.
  clip.broken = !LoadSoundFile(s.root, path, clip.sound, errors);
  for (const LoadError& e : errors) Log::EngineError(e.Text());
  if (clip.broken) Log::EngineWarning("sound " + path + " stays silent");
  return clip;
}

// Works by the distance from the start of the list, so the argument must be the element itself,
// not a copy.
size_t IndexOf(const Clip& clip) {
  return static_cast<size_t>(&clip - audioState().clips.data());
}

// The clip's buffer on the current output, rendered the first time it is needed there.
AudioOutput::BufferId BufferOf(Clip& clip) {
  AudioState& s = audioState();
  if (clip.broken || !s.output->Audible()) return 0;
  // 0 also stands for not yet rendered, so a buffer the output refused is tried again at the next
  // call.
  if (clip.buffer == 0) clip.buffer = s.output->AddBuffer(RenderSound(clip.sound), kSampleRate);
  return clip.buffer;
}

// Does nothing while muted or silent, but the name stays in s.music for a later call. It does not
// stop a running voice: callers do that first.
void StartMusic() {
  AudioState& s = audioState();
  if (s.music.empty() || s.muted || !s.output->Audible()) return;
  Clip& clip = ClipOf(s.music);
  if (const AudioOutput::BufferId buffer = BufferOf(clip))
    s.musicVoice = s.output->Play(buffer, 1, s.musicGain, true);
}

void StopEffects() {
  AudioState& s = audioState();
  for (const Voice& voice : s.voices) s.output->Stop(voice.id);
  s.voices.clear();
  s.pending.clear();
}

void Start(const Pending& play) {
  AudioState& s = audioState();
  Clip& clip = s.clips[play.clip];
  const AudioOutput::BufferId buffer = BufferOf(clip);
  if (buffer == 0) return;
  const SoundEffect& effect = clip.sound.effect;
  // A sound that already has its full number of plays going makes room by ending the oldest.
  int playing = 0;
  for (const Voice& voice : s.voices) playing += voice.clip == play.clip;
  // Leaves room for the new play: with maxVoices 2 and 2 going, the oldest of this clip is
  // stopped, 1 stays, and the new one makes 2 again. Voices of other clips are stepped over.
  for (auto it = s.voices.begin(); it != s.voices.end() && playing >= effect.maxVoices;) {
    if (it->clip == play.clip) {
      s.output->Stop(it->id);
      it = s.voices.erase(it);
      --playing;
    } else {
      ++it;
    }
  }
  float pitch = play.pitch;
  if (effect.pitchVariation > 0) {
    // Maps the 32-bit draw to -1..1. The variation counts in semitones, twelve to an octave: with
    // 2, a draw of 1 multiplies the pitch by 2^(2/12), about 1.12, and a draw of -1 by about 0.89.
    const float draw = static_cast<float>(s.variation.Next()) / 4294967295.0f * 2 - 1;
    pitch *= std::exp2(draw * effect.pitchVariation / 12.0f);
  }
  if (const AudioOutput::VoiceId id = s.output->Play(buffer, pitch, 1, false))
    s.voices.push_back({id, play.clip});
}

// remove_if keeps the order of those that stay, so the list remains oldest first, as Start needs.
void ForgetEndedVoices() {
  AudioState& s = audioState();
  s.voices.erase(std::remove_if(s.voices.begin(), s.voices.end(),
                                [&s](const Voice& v) { return !s.output->IsPlaying(v.id); }),
                 s.voices.end());
}

// The music steps back while a sound that asks for it (a jingle) plays.
void DuckMusic() {
  AudioState& s = audioState();
  float gain = 1;
  // The lowest level asked for wins: voices asking for 1 and 0.3 give 0.3. Once they have ended
  // the result is 1 and the music comes back up.
  for (const Voice& voice : s.voices)
    gain = std::min(gain, s.clips[voice.clip].sound.effect.duckMusic);
  if (gain == s.musicGain) return;
  // Kept even when no music sounds, because StartMusic begins a new voice at this level.
  s.musicGain = gain;
  if (s.musicVoice) s.output->SetGain(s.musicVoice, gain);
}

}  // namespace

void Audio::Request(int soundKind, const std::string& name) {
  SoundPlay play;
  play.kind = soundKind;
  play.name = name;
  Request(play);
}

void Audio::Request(const SoundPlay& play) {
  AudioState& s = audioState();
  if (s.muted) return;
  // Noted before the output is looked at, so a silent run has the same record as an audible one.
  s.recent.push_back({Time::NowPrecise(), play.kind, play.name});
  while (s.recent.size() > kHistoryLength) s.recent.pop_front();
  if (play.clip.empty() || !s.output->Audible()) return;
  Clip& clip = ClipOf(play.clip);
  if (clip.broken) return;
  // A negative delay counts as none. The index is stored, not the reference, since reading another
  // file may move the clips before this play is due.
  s.pending.push_back({Time::NowPrecise() + std::max(0.0, play.delay), IndexOf(clip), play.pitch});
}

// The time passed in must run on the same clock as Time::NowPrecise, which stamped the due times.
void Audio::Update(double now) {
  AudioState& s = audioState();
  if (!s.output->Audible()) {
    s.pending.clear();
    return;
  }
  // Comes first so that Start does not count finished plays towards maxVoices and stop one for
  // nothing.
  ForgetEndedVoices();
  std::vector<Pending> due;
  std::vector<Pending> later;
  for (const Pending& play : s.pending) {
    // The small margin absorbs rounding: a play due at 0.1 + 0.2, stored as 0.30000000000000004,
    // still starts in the step at 0.3.
    if (play.due > now + 1e-9) {
      later.push_back(play);
      continue;
    }
    // The same sound twice in one frame would only be louder: it plays once.
    const bool again = std::any_of(due.begin(), due.end(),
                                   [&play](const Pending& p) { return p.clip == play.clip; });
    // The first of the repeated requests is kept with its pitch; the others are dropped, not put
    // off.
    if (!again) due.push_back(play);
  }
  s.pending = std::move(later);
  for (const Pending& play : due) Start(play);
  // After the starts, so a jingle begun in this step lowers the music in the same step.
  DuckMusic();
}

void Audio::SetMuted(bool muted) {
  AudioState& s = audioState();
  if (s.muted == muted) return;
  s.muted = muted;
  s.output->SetMasterGain(muted ? 0 : Audio::kMasterLevel);
  if (muted) {
    StopEffects();
    if (s.musicVoice) s.output->Pause(s.musicVoice);
  } else if (s.musicVoice && s.output->IsPlaying(s.musicVoice)) {
    // A paused voice still counts as playing for the output, so the music goes on from where it
    // stopped.
    s.output->Resume(s.musicVoice);
  } else {
    // Reached, for one, when PlayMusic was called while muted: the name was stored but no voice
    // was started.
    StartMusic();
  }
}

bool Audio::IsMuted() {
  return audioState().muted;
}

const std::deque<SoundRequest>& Audio::Recent() {
  return audioState().recent;
}

void Audio::ClearHistory() {
  audioState().recent.clear();
}

void Audio::SetAssetsRoot(const std::string& root) {
  AudioState& s = audioState();
  if (root == s.root) return;
  // Sounds of another assets folder are other sounds.
  StopEffects();
  if (s.musicVoice) s.output->Stop(s.musicVoice);
  s.musicVoice = 0;
  s.clips.clear();
  s.clipIndex.clear();
  s.preloads.clear();
  s.root = root;
  StartMusic();
}

void Audio::Preload(const std::string& clip) {
  if (clip.empty()) return;
  AudioState& s = audioState();
  if (!s.output->Audible()) {
    if (std::find(s.preloads.begin(), s.preloads.end(), clip) == s.preloads.end())
      s.preloads.push_back(clip);
    return;
  }
  BufferOf(ClipOf(clip));
}

void Audio::PlayMusic(const std::string& clip) {
  AudioState& s = audioState();
  if (clip == s.music) return;
  if (s.musicVoice) s.output->Stop(s.musicVoice);
  s.musicVoice = 0;
  s.music = clip;
  StartMusic();
}

bool Audio::MusicPlaying() {
  const AudioState& s = audioState();
  // The muted test is needed because the output reports a paused voice as playing.
  return s.musicVoice != 0 && !s.muted && s.output->IsPlaying(s.musicVoice);
}

void Audio::SetOutput(std::unique_ptr<AudioOutput> output) {
  AudioState& s = audioState();
  StopEffects();
  if (s.musicVoice) s.output->Stop(s.musicVoice);
  s.musicVoice = 0;
  for (Clip& clip : s.clips) clip.buffer = 0;  // they lived on the old output
  s.output = output ? std::move(output) : std::make_unique<NullAudioOutput>();
  s.output->SetMasterGain(s.muted ? 0 : Audio::kMasterLevel);
  // No effects are left to duck for, and StartMusic below uses this level.
  s.musicGain = 1;
  for (Clip& clip : s.clips) BufferOf(clip);
  if (s.output->Audible()) {
    // ClipOf may grow the clip list, so this loop runs over the names, apart from the one over the
    // clips.
    for (const std::string& clip : s.preloads) BufferOf(ClipOf(clip));
    s.preloads.clear();
  }
  StartMusic();
}

AudioOutput& Audio::Output() {
  return *audioState().output;
}

void Audio::Unlock() {
  audioState().output->Unlock();
}

int Audio::Playing(const std::string& clip) {
  AudioState& s = audioState();
  auto it = s.clipIndex.find(clip);
  if (it == s.clipIndex.end()) return 0;
  ForgetEndedVoices();
  int count = 0;
  for (const Voice& voice : s.voices) count += voice.clip == it->second;
  return count;
}

}  // namespace platform
