#include "platform/services/Synth.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Random.h"

namespace platform {

namespace {

constexpr float kTwoPi = 6.28318530718f;
// Coefficients of the filter are worked out again every this many samples as its cutoff
// moves: often enough to be smooth, rare enough to be cheap.
constexpr int kFilterBlock = 16;

// The correction that takes the step out of a saw or square edge (polynomial band-limited
// step), so high notes do not fold back into harsh tones.
float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

float Oscillator(Wave wave, float phase, float dt, float duty, Pcg32& noise) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Triangle:
      return 1 - 4 * std::abs(phase - 0.5f);
    case Wave::Saw:
      return 2 * phase - 1 - PolyBlep(phase, dt);
    case Wave::Square: {
      float value = phase < duty ? 1.0f : -1.0f;
      value += PolyBlep(phase, dt);
      value -= PolyBlep(std::fmod(phase + 1 - duty, 1.0f), dt);
      return value;
    }
    case Wave::Noise:
      return static_cast<float>(noise.Next()) * (2.0f / 4294967295.0f) - 1;
  }
  return 0;
}

// The level of a note's envelope t seconds after it starts, for a note held gate seconds.
float Envelope(const SoundLayer& layer, float gate, float t) {
  const auto held = [&layer](float x) {
    if (x < layer.attack) return x / layer.attack;
    x -= layer.attack;
    if (x < layer.decay) {
      const float left = 1 - x / layer.decay;
      return layer.sustain + (1 - layer.sustain) * left * left;
    }
    return layer.sustain;
  };
  if (t < gate) return held(t);
  if (layer.release <= 0) return 0;
  const float left = 1 - (t - gate) / layer.release;
  return left <= 0 ? 0 : held(gate) * left * left;
}

// A state-variable filter (trapezoidal form), steady under fast cutoff changes.
class Filter {
 public:
  void Set(float cutoff, float resonance, int sampleRate) {
    const float fc = std::min(cutoff, 0.45f * static_cast<float>(sampleRate));
    const float g = std::tan(3.14159265f * fc / static_cast<float>(sampleRate));
    k_ = 2 - 2 * resonance;
    a1_ = 1 / (1 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  float Process(FilterType type, float x) {
    const float v3 = x - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    switch (type) {
      case FilterType::LowPass:
        return v2;
      case FilterType::HighPass:
        return x - k_ * v1 - v2;
      case FilterType::BandPass:
        return v1;
      case FilterType::None:
        break;
    }
    return x;
  }

 private:
  float k_ = 2, a1_ = 1, a2_ = 0, a3_ = 0;
  float ic1_ = 0, ic2_ = 0;
};

// Where a note's samples go: added into out from offset on; past the end they either stop
// or (for a loop) come round to the start.
struct Target {
  std::vector<float>& out;
  bool wrap;
  void Add(size_t index, float value) {
    if (index < out.size())
      out[index] += value;
    else if (wrap && !out.empty())
      out[index % out.size()] += value;
  }
};

// One note of a layer: pitch hz, held gate seconds, starting at sample offset.
void RenderNote(const SoundLayer& layer, float hz, float gate, uint64_t seed, int sampleRate,
                size_t offset, Target target) {
  const float rate = static_cast<float>(sampleRate);
  const float duration = gate + layer.release;
  const auto count = static_cast<size_t>(std::ceil(duration * rate));
  const float slideTime = layer.slideTime > 0 ? layer.slideTime : duration;
  const bool modulated = layer.slide != 0 || layer.vibratoDepth != 0;
  const bool filtered = layer.filter != FilterType::None;
  const bool sweeping = filtered && layer.cutoffEnd > 0 && layer.cutoffEnd != layer.cutoff;
  Pcg32 noise(seed);
  Filter filter;
  if (filtered) filter.Set(layer.cutoff, layer.resonance, sampleRate);
  float phase = 0;
  float frequency = hz;
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / rate;
    if (modulated) {
      float semitones = layer.slide * std::min(1.0f, t / slideTime);
      if (layer.vibratoDepth != 0)
        semitones += layer.vibratoDepth * std::sin(kTwoPi * layer.vibratoRate * t);
      frequency = hz * std::exp2(semitones / 12.0f);
    }
    if (sweeping && i % kFilterBlock == 0)
      filter.Set(layer.cutoff * std::pow(layer.cutoffEnd / layer.cutoff, t / duration),
                 layer.resonance, sampleRate);
    const float dt = std::min(frequency / rate, 0.5f);
    float value = Oscillator(layer.wave, phase, dt, layer.duty, noise);
    phase += dt;
    if (phase >= 1) phase -= 1;
    if (filtered) value = filter.Process(layer.filter, value);
    target.Add(offset + i, value * Envelope(layer, gate, t) * layer.volume);
  }
}

float Gate(const SoundLayer& layer) {
  return layer.length > 0 ? layer.length : layer.attack + layer.decay;
}

// Repeats after the echo's delay, on a sound that ends (the buffer holds the tail already).
void AddEcho(const Echo& echo, int sampleRate, std::vector<float>& samples) {
  const auto delay = static_cast<size_t>(echo.delay * static_cast<float>(sampleRate));
  if (echo.mix <= 0 || delay == 0) return;
  std::vector<float> repeats(samples.size(), 0);
  for (size_t n = delay; n < samples.size(); ++n)
    repeats[n] = samples[n - delay] + echo.feedback * repeats[n - delay];
  for (size_t n = 0; n < samples.size(); ++n) samples[n] += echo.mix * repeats[n];
}

// The same on a loop: the repeats run round it until they settle, so the end's echo is heard
// at the start of the next pass.
void AddLoopEcho(const Echo& echo, int sampleRate, std::vector<float>& samples) {
  const auto delay = static_cast<size_t>(echo.delay * static_cast<float>(sampleRate));
  const size_t length = samples.size();
  if (echo.mix <= 0 || delay == 0 || length == 0) return;
  std::vector<float> repeats(length, 0);
  for (int pass = 0; pass < 4; ++pass)
    for (size_t n = 0; n < length; ++n) {
      const size_t from = (n + length - delay % length) % length;
      repeats[n] = samples[from] + echo.feedback * repeats[from];
    }
  for (size_t n = 0; n < length; ++n) samples[n] += echo.mix * repeats[n];
}

// How long the echo keeps sounding after the sound, until it is 40 dB down.
float EchoTail(const Echo& echo) {
  if (echo.mix <= 0 || echo.delay <= 0) return 0;
  const float repeats =
      echo.feedback > 0 ? std::ceil(std::log(0.01f) / std::log(echo.feedback)) : 1.0f;
  return std::min(echo.delay * repeats, 3.0f);
}

uint64_t NoteSeed(size_t layer, size_t note) {
  return 0x5eed + layer * 7919 + note * 104729;
}

}  // namespace

std::vector<float> RenderEffect(const SoundEffect& effect, int sampleRate) {
  float end = 0;
  for (const SoundLayer& layer : effect.layers)
    end = std::max(end, layer.start + layer.step * static_cast<float>(layer.pitches.size() - 1) +
                            Gate(layer) + layer.release);
  end += EchoTail(effect.echo);
  const float rate = static_cast<float>(sampleRate);
  std::vector<float> samples(static_cast<size_t>(std::ceil(end * rate)) + 1, 0);
  for (size_t l = 0; l < effect.layers.size(); ++l) {
    const SoundLayer& layer = effect.layers[l];
    for (size_t n = 0; n < layer.pitches.size(); ++n) {
      const float start = layer.start + layer.step * static_cast<float>(n);
      RenderNote(layer, layer.pitches[n], Gate(layer), NoteSeed(l, n), sampleRate,
                 static_cast<size_t>(std::lround(start * rate)), Target{samples, false});
    }
  }
  AddEcho(effect.echo, sampleRate, samples);
  for (float& s : samples) s *= effect.volume;
  return samples;
}

std::vector<float> RenderMusic(const MusicScore& music, int sampleRate) {
  const float rate = static_cast<float>(sampleRate);
  const float secondsPerBeat = music.SecondsPerBeat();
  std::vector<float> samples(static_cast<size_t>(std::lround(music.Seconds() * rate)), 0);
  for (size_t t = 0; t < music.tracks.size(); ++t) {
    const MusicTrack& track = music.tracks[t];
    if (track.beats <= 0) continue;
    const int passes = static_cast<int>(std::lround(music.beats / track.beats));
    for (int pass = 0; pass < passes; ++pass) {
      for (size_t n = 0; n < track.notes.size(); ++n) {
        const MusicNote& note = track.notes[n];
        const float beat = note.beat + static_cast<float>(pass) * track.beats;
        const float gate = note.beats * secondsPerBeat * track.gate;
        for (size_t l = 0; l < track.instrument.size(); ++l) {
          const SoundLayer& layer = track.instrument[l];
          const float start = beat * secondsPerBeat + layer.start;
          for (float hz : note.pitches)
            RenderNote(layer, hz, gate, NoteSeed(t * 31 + l, n), sampleRate,
                       static_cast<size_t>(std::lround(start * rate)), Target{samples, true});
        }
      }
    }
  }
  AddLoopEcho(music.echo, sampleRate, samples);
  for (float& s : samples) s *= music.volume;
  return samples;
}

std::vector<float> RenderSound(const SoundFile& sound, int sampleRate) {
  return sound.kind == SoundFile::Kind::Music ? RenderMusic(sound.music, sampleRate)
                                              : RenderEffect(sound.effect, sampleRate);
}

float Peak(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

}  // namespace platform
