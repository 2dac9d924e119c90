// The desktop's OpenAL, opened when a sound device is first asked for, so that a headless run
// (which never makes a sound) loads neither it nor the system's sound libraries below it. The
// calls of OpenAlOutput.cpp go through the pointers Load fills in; a function it starts to use
// goes into this list (a call to one not listed fails to link).
#pragma once

#ifndef __EMSCRIPTEN__
#include <AL/al.h>
#include <AL/alc.h>

#define SALON_OPENAL_FUNCTIONS(X) \
  X(alBufferData)                 \
  X(alDeleteBuffers)              \
  X(alDeleteSources)              \
  X(alDistanceModel)              \
  X(alGenBuffers)                 \
  X(alGenSources)                 \
  X(alGetError)                   \
  X(alGetSourcei)                 \
  X(alListenerf)                  \
  X(alSource3f)                   \
  X(alSourcePause)                \
  X(alSourcePlay)                 \
  X(alSourceStop)                 \
  X(alSourcef)                    \
  X(alSourcei)                    \
  X(alcCloseDevice)               \
  X(alcCreateContext)             \
  X(alcDestroyContext)            \
  X(alcGetCurrentContext)         \
  X(alcGetProcAddress)            \
  X(alcGetString)                 \
  X(alcIsExtensionPresent)        \
  X(alcMakeContextCurrent)        \
  X(alcOpenDevice)

namespace platform::openal {
struct Functions {
#define SALON_OPENAL_POINTER(name) decltype(&::name) name##_ = nullptr;
  SALON_OPENAL_FUNCTIONS(SALON_OPENAL_POINTER)
#undef SALON_OPENAL_POINTER
};
extern Functions functions;
// Opens the library (once) and finds every function above; false when it cannot.
bool Load();
}  // namespace platform::openal

// clang-format off
#define alBufferData platform::openal::functions.alBufferData_
#define alDeleteBuffers platform::openal::functions.alDeleteBuffers_
#define alDeleteSources platform::openal::functions.alDeleteSources_
#define alDistanceModel platform::openal::functions.alDistanceModel_
#define alGenBuffers platform::openal::functions.alGenBuffers_
#define alGenSources platform::openal::functions.alGenSources_
#define alGetError platform::openal::functions.alGetError_
#define alGetSourcei platform::openal::functions.alGetSourcei_
#define alListenerf platform::openal::functions.alListenerf_
#define alSource3f platform::openal::functions.alSource3f_
#define alSourcePause platform::openal::functions.alSourcePause_
#define alSourcePlay platform::openal::functions.alSourcePlay_
#define alSourceStop platform::openal::functions.alSourceStop_
#define alSourcef platform::openal::functions.alSourcef_
#define alSourcei platform::openal::functions.alSourcei_
#define alcCloseDevice platform::openal::functions.alcCloseDevice_
#define alcCreateContext platform::openal::functions.alcCreateContext_
#define alcDestroyContext platform::openal::functions.alcDestroyContext_
#define alcGetCurrentContext platform::openal::functions.alcGetCurrentContext_
#define alcGetProcAddress platform::openal::functions.alcGetProcAddress_
#define alcGetString platform::openal::functions.alcGetString_
#define alcIsExtensionPresent platform::openal::functions.alcIsExtensionPresent_
#define alcMakeContextCurrent platform::openal::functions.alcMakeContextCurrent_
#define alcOpenDevice platform::openal::functions.alcOpenDevice_
// clang-format on
#endif
