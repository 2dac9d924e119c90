// SoundFile: what a sound file under assets/sounds/ describes, read from its JSON. A file is
// either an effect (a list of layers played together: oscillators or noise with an envelope,
// a pitch slide, vibrato and a filter) or a piece of music (tracks of notes, each played on
// an instrument made of the same layers). The synthesizer (Synth.h) turns either into
// samples; nothing here makes a sound.
//
// An effect, e.g. sounds/Pickup.json:
//   {"volume": 0.6, "pitchVariation": 0.5, "maxVoices": 3,
//    "layers": [{"wave": "triangle", "pitch": "A4", "slide": 7, "slideTime": 0.06,
//                "attack": 0.004, "decay": 0.12, "volume": 0.8}]}
// Music, e.g. sounds/music.json:
//   {"tempo": 116, "beatsPerBar": 4, "volume": 0.3,
//    "tracks": [{"name": "bass", "instrument": {"wave": "triangle", "decay": 0.3},
//                "notes": "C3 C3 G2 G2 | A2:2 E2:2"}]}
// The README lists every field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Assets.h"

namespace platform {

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class FilterType { None, LowPass, HighPass, BandPass };

// One voice of a sound: an oscillator (or noise) through an envelope and a filter.
struct SoundLayer {
  Wave wave = Wave::Sine;
  float duty = 0.5f;           // square: the share of the cycle spent high
  std::vector<float> pitches;  // Hz, one note after another; a music note gives its own
  float step = 0.1f;           // seconds from one note to the next
  float start = 0;             // seconds from the start of the sound
  float slide = 0;             // semitones the pitch moves over slideTime
  float slideTime = 0;         // seconds; 0: over the whole note
  float vibratoRate = 0;       // Hz
  float vibratoDepth = 0;      // semitones
  // Envelope: rises over attack, falls over decay to the sustain level, holds until the
  // note's length (attack + decay when not given), then fades out over release.
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 0;
  float length = 0;
  float release = 0.05f;
  float volume = 1;
  FilterType filter = FilterType::None;
  float cutoff = 2000;  // Hz
  float cutoffEnd = 0;  // Hz the cutoff moves to over the note; 0: stays
  float resonance = 0;  // 0..0.95
};

// A repeat of the whole sound after delay seconds, each one feedback times the last.
struct Echo {
  float delay = 0;
  float feedback = 0;
  float mix = 0;
};

struct SoundEffect {
  float volume = 1;          // baked into the samples
  float pitchVariation = 0;  // semitones either way, drawn afresh for each play
  int32_t maxVoices = 4;     // plays of this sound at once; a new one ends the oldest
  float duckMusic = 1;       // the music's level while this sound plays
  Echo echo;
  std::vector<SoundLayer> layers;
};

struct MusicNote {
  float beat = 0;              // where it starts, in beats from the start of the loop
  float beats = 1;             // how long it lasts
  std::vector<float> pitches;  // Hz; several for a chord
};

struct MusicTrack {
  std::string name;
  std::vector<SoundLayer> instrument;
  float gate = 0.9f;  // the share of each note's length it is held
  std::vector<MusicNote> notes;
  float beats = 0;  // the track's whole length
};

struct MusicScore {
  float tempo = 120;  // beats per minute
  int32_t beatsPerBar = 4;
  float volume = 1;
  Echo echo;
  std::vector<MusicTrack> tracks;
  float beats = 0;  // the loop's length: the longest track, in whole bars
  float SecondsPerBeat() const { return 60.0f / tempo; }
  float Seconds() const { return beats * SecondsPerBeat(); }
};

struct SoundFile {
  enum class Kind { Effect, Music };
  Kind kind = Kind::Effect;
  SoundEffect effect;
  MusicScore music;
};

// Reads a sound file's text; file names it in messages ("sounds/Win.json"). Every problem
// becomes one error naming the file and the field ("layers[1].decay"); false if there was
// any, and the sound is not to be played.
bool ParseSoundFile(const std::string& text, const std::string& file, SoundFile& out,
                    std::vector<LoadError>& errors);
// Reads and parses <assetsRoot>/<clip>.
bool LoadSoundFile(const std::string& assetsRoot, const std::string& clip, SoundFile& out,
                   std::vector<LoadError>& errors);
// Parses every sound file under <assetsRoot>/sounds (for --validate).
void CheckSoundFiles(const std::string& assetsRoot, std::vector<LoadError>& errors);

// The frequency of a note name: "A4" is 440 Hz, "C#5", "Eb3"; false if it is not one.
bool NoteFrequency(const std::string& name, float& hz);

}  // namespace platform
