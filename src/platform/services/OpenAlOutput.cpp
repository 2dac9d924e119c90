/*
 * Plays sample buffers through a fixed set of OpenAL sources, made once with the context. Play
 * takes a free source, or the oldest effect's, and gives it a new voice id; the other calls find
 * the source by that id, so an id whose source has been reused finds nothing and the call has no
 * effect. Open and OpenLoopback create the object first and its context second, and the destructor
 * releases whatever was reached. OpenAL calls act on the current context, which CreateContext
 * sets.
 */
#include "platform/services/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/base/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <AL/alext.h>

#include "platform/services/OpenAlFunctions.h"
#endif

namespace platform {

namespace {

// Sounds that may ring at once, music included: plenty for a salon, few enough for a phone.
constexpr size_t kVoices = 24;

#ifdef __EMSCRIPTEN__
// Browsers start a page's sound suspended until a user gesture; resume() works only inside
// the handler of one (a touch end, a click, a key), not on touchstart. The second function
// also listens for the first gestures itself, so sound opens however the page's host forwards
// its input. (The JavaScript is kept as written: clang-format would split its operators.)
// clang-format off
EM_JS(void, ResumeWebAudio, (), {
  if (typeof AL == 'undefined' || !AL.contexts) return;
  for (var id in AL.contexts) {
    var context = AL.contexts[id];
    if (context && context.audioCtx && context.audioCtx.state != 'running')
      context.audioCtx.resume();
  }
});
EM_JS(void, ResumeWebAudioOnGestures, (), {
  var events = ['pointerup', 'touchend', 'mouseup', 'click', 'keydown'];
  var resume = function() {
    // Leaving here keeps the listeners, so a gesture made before any sound context exists does not
    // use them up.
    if (typeof AL == 'undefined' || !AL.contexts) return;
    var waiting = false;
    for (var id in AL.contexts) {
      var context = AL.contexts[id];
      if (context && context.audioCtx && context.audioCtx.state != 'running') {
        // Resuming finishes later, so this gesture still counts as waiting; the listeners go at a
        // later one that finds every context running.
        context.audioCtx.resume();
        waiting = true;
      }
    }
    if (!waiting)
      events.forEach(function(e) { document.removeEventListener(e, resume, true); });
  };
  events.forEach(function(e) { document.addEventListener(e, resume, true); });
});
// clang-format on
#endif

ALCdevice* DeviceOf(void* device) {
  return static_cast<ALCdevice*>(device);
}
ALCcontext* ContextOf(void* context) {
  return static_cast<ALCcontext*>(context);
}

}  // namespace

OpenAlOutput::OpenAlOutput(void* device, bool loopback) : device_(device), loopback_(loopback) {}

std::unique_ptr<OpenAlOutput> OpenAlOutput::Open() {
#ifndef __EMSCRIPTEN__
  // Must come before any OpenAL call: on the desktop those go through pointers that are null until
  // Load fills them.
  if (!openal::Load()) {
    Log::Info("Sound: no OpenAL library (libopenal.so.1), playing silently");
    return nullptr;
  }
#endif
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    Log::Info("Sound: no sound device, playing silently");
    return nullptr;
  }
  // The object owns the device from here on, so the early return below also closes it.
  std::unique_ptr<OpenAlOutput> output(new OpenAlOutput(device, false));
  if (!output->CreateContext(nullptr)) return nullptr;
#ifdef __EMSCRIPTEN__
  ResumeWebAudioOnGestures();
#endif
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  Log::Info(std::string("Sound: ") + (name ? name : "default device"));
  return output;
}

std::unique_ptr<OpenAlOutput> OpenAlOutput::OpenLoopback(int sampleRate) {
#ifdef __EMSCRIPTEN__
  (void)sampleRate;
  return nullptr;
#else
  if (!openal::Load() || !alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
  auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  if (!openLoopback) return nullptr;
  ALCdevice* device = openLoopback(nullptr);
  if (!device) return nullptr;
  std::unique_ptr<OpenAlOutput> output(new OpenAlOutput(device, true));
  // Mono floats make one frame one sample, which is how Render sizes its vector. The list is name
  // and value pairs, ended by 0.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_MONO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               sampleRate,
                               ALC_HRTF_SOFT,
                               ALC_FALSE,
                               0};
  if (!output->CreateContext(attributes)) return nullptr;
  return output;
#endif
}

bool OpenAlOutput::CreateContext(const int* attributes) {
  context_ = alcCreateContext(DeviceOf(device_), attributes);
  if (!context_ || !alcMakeContextCurrent(ContextOf(context_))) {
    Log::Warning("Sound: the sound device would not start, playing silently");
    return false;
  }
  // With no distance model and each source fixed at the listener, loudness depends on the gains
  // alone.
  alDistanceModel(AL_NONE);
  for (size_t i = 0; i < kVoices; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    // A device may offer fewer sources than asked for. Those made so far are used, and only having
    // none at all is a failure.
    if (alGetError() != AL_NO_ERROR) break;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    slots_.push_back({source, 0, false});
  }
  return !slots_.empty();
}

OpenAlOutput::~OpenAlOutput() {
  if (context_) {
    // Another output made in the meantime keeps its context current afterwards.
    ALCcontext* const current = alcGetCurrentContext();
    // The deletions below act on the current context, so this one has to be current for them.
    alcMakeContextCurrent(ContextOf(context_));
    for (const Slot& slot : slots_) {
      alSourceStop(slot.source);
      alDeleteSources(1, &slot.source);
    }
    // After the sources, because OpenAL refuses to delete a buffer still attached to one.
    if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    // A context must not be current when it is destroyed: if this one was, none is current
    // afterwards.
    alcMakeContextCurrent(current == ContextOf(context_) ? nullptr : current);
    alcDestroyContext(ContextOf(context_));
  }
  if (device_) alcCloseDevice(DeviceOf(device_));
}

// The vector starts as zeros, so an output that is not a loopback gives silence of the length
// asked for.
std::vector<float> OpenAlOutput::Render(size_t frames) {
  std::vector<float> samples(frames, 0);
  if (!loopback_ || frames == 0) return samples;
#ifndef __EMSCRIPTEN__
  static const auto render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (render) render(DeviceOf(device_), samples.data(), static_cast<ALCsizei>(frames));
#endif
  return samples;
}

AudioOutput::BufferId OpenAlOutput::AddBuffer(const std::vector<float>& samples, int sampleRate) {
  if (samples.empty()) return 0;
  std::vector<int16_t> pcm(samples.size());
  // Clamped before scaling, so loud samples flatten instead of wrapping round: 1.5 becomes 32767,
  // 0.5 becomes 16384 and -1 becomes -32767.
  for (size_t i = 0; i < samples.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  // OpenAL copies the data, so pcm may go out of scope afterwards.
  alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
               static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  buffers_.push_back(buffer);
  return buffer;
}

// A paused source is busy too, which keeps paused music from losing its source to an effect. Voice
// 0 marks a source not used yet.
bool OpenAlOutput::Busy(const Slot& slot) const {
  if (slot.voice == 0) return false;
  ALint playState = AL_STOPPED;
  alGetSourcei(slot.source, AL_SOURCE_STATE, &playState);
  return playState == AL_PLAYING || playState == AL_PAUSED;
}

const OpenAlOutput::Slot* OpenAlOutput::SlotOf(VoiceId voice) const {
  if (voice == 0) return nullptr;
  for (const Slot& slot : slots_)
    if (slot.voice == voice) return &slot;
  return nullptr;
}

AudioOutput::VoiceId OpenAlOutput::Play(BufferId buffer, float pitch, float gain, bool loop) {
  if (buffer == 0 || slots_.empty()) return 0;
  Slot* chosen = nullptr;
  for (Slot& slot : slots_)
    if (!Busy(slot)) {
      chosen = &slot;
      break;
    }
  // Every source busy: the oldest effect makes way (never the music).
  if (!chosen)
    for (Slot& slot : slots_)
      if (!slot.loop && (!chosen || slot.voice < chosen->voice)) chosen = &slot;
  // Ids grow with each play, so the lowest is the oldest: with effects 7 and 9 and looping music
  // 5, voice 7 gives way. Nothing is chosen only when every source loops.
  if (!chosen) return 0;
  // OpenAL does not let a playing or paused source change its buffer, so it is stopped first.
  alSourceStop(chosen->source);
  alSourcei(chosen->source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(chosen->source, AL_PITCH, std::clamp(pitch, 0.25f, 4.0f));
  alSourcef(chosen->source, AL_GAIN, gain);
  alSourcei(chosen->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcePlay(chosen->source);
  // OpenAL holds the first error until it is read, so one check covers all the calls above.
  if (alGetError() != AL_NO_ERROR) return 0;
  chosen->voice = nextVoice_++;
  chosen->loop = loop;
  return chosen->voice;
}

void OpenAlOutput::Stop(VoiceId voice) {
  if (const Slot* slot = SlotOf(voice)) alSourceStop(slot->source);
}

void OpenAlOutput::Pause(VoiceId voice) {
  if (const Slot* slot = SlotOf(voice)) alSourcePause(slot->source);
}

void OpenAlOutput::Resume(VoiceId voice) {
  if (const Slot* slot = SlotOf(voice)) {
    ALint playState = AL_STOPPED;
    alGetSourcei(slot->source, AL_SOURCE_STATE, &playState);
    // Only a paused source is started: a playing one would jump back to its beginning, and a
    // stopped one would sound again.
    if (playState == AL_PAUSED) alSourcePlay(slot->source);
  }
}

void OpenAlOutput::SetGain(VoiceId voice, float gain) {
  if (const Slot* slot = SlotOf(voice)) alSourcef(slot->source, AL_GAIN, gain);
}

bool OpenAlOutput::IsPlaying(VoiceId voice) const {
  const Slot* slot = SlotOf(voice);
  return slot && Busy(*slot);
}

void OpenAlOutput::SetMasterGain(float gain) {
  // The listener's gain scales all sources together and leaves the gain set on each voice as it
  // is.
  alListenerf(AL_GAIN, gain);
}

void OpenAlOutput::Unlock() {
#ifdef __EMSCRIPTEN__
  ResumeWebAudio();
#endif
}

}  // namespace platform
