// Synth: turns sound files (SoundFile.h) into samples, mono, in -1..1, at kSampleRate. The
// same file always gives the same samples (noise comes from its own fixed seeds), so a
// sound heard in the game is the one --render-sound writes.
#pragma once

#include <vector>

#include "platform/services/SoundFile.h"

namespace platform {

inline constexpr int kSampleRate = 44100;

// An effect from its first sample to the end of its last layer's release (and of its
// echo), with its volume applied.
std::vector<float> RenderEffect(const SoundEffect& effect, int sampleRate = kSampleRate);
// One pass of the music loop, with its volume applied. Notes and echoes that ring on past
// the end are folded back onto the start, so the loop repeats without a seam.
std::vector<float> RenderMusic(const MusicScore& music, int sampleRate = kSampleRate);
// Either of the two.
std::vector<float> RenderSound(const SoundFile& sound, int sampleRate = kSampleRate);

// The largest magnitude among samples.
float Peak(const std::vector<float>& samples);

}  // namespace platform
