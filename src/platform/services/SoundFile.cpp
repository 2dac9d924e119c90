/*
 * Turns the JSON text of a sound into a SoundFile, checking fields as it copies them.
 * ParseSoundFile picks music or effect by the presence of "tracks", and ReadMusic or ReadEffect
 * then walks the object, both sharing ReadEcho and ReadLayer. One SoundReader goes through the
 * whole walk: its helpers leave a field's default in place when the key is absent or wrong, record
 * the problem and let reading go on, so one pass can report several mistakes. The limits set here
 * are also what the arithmetic in Synth.cpp relies on, such as a cutoff above zero.
 */
#include "platform/services/SoundFile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "platform/base/Files.h"
#include "platform/scene/SceneLoader.h"

namespace platform {

namespace {

// The longest an effect or a music loop may last: longer is a typing slip, not a sound.
constexpr float kLongestEffect = 10;
constexpr float kLongestMusic = 120;

// Reads the fields of one sound file, noting each problem with the path of its field.
class SoundReader {
 public:
  // Keeps a reference to the caller's list, which must outlive the reader.
  SoundReader(std::string file, std::vector<LoadError>& errors)
      : file_(std::move(file)), errors_(errors) {}

  // Kept apart from errors, because the caller's list may already hold problems from other files;
  // CheckSoundFiles passes the same list for file after file.
  bool ok = true;

  // An empty field means the problem concerns the file as a whole and is shown as "-". Recording
  // does not stop the reading; a caller that cannot go on returns by itself.
  void Error(const std::string& field, const std::string& message) {
    errors_.push_back({file_, "-", field.empty() ? "-" : field, message});
    ok = false;
  }

  // Every key of object must be one of keys.
  void OnlyKnown(const Json& object, const std::string& path,
                 std::initializer_list<const char*> keys) {
    for (auto it = object.begin(); it != object.end(); ++it) {
      bool known = false;
      for (const char* key : keys) known = known || it.key() == key;
      if (known) continue;
      std::string list;
      for (const char* key : keys) list += (list.empty() ? "" : ", ") + std::string(key);
      Error(Join(path, it.key()), "unknown field (known: " + list + ")");
    }
  }

  // A number in [low, high], if the key is there.
  void Number(const Json& object, const std::string& path, const char* key, float& out, float low,
              float high, const char* unit) {
    auto it = object.find(key);
    if (it == object.end()) return;
    const std::string field = Join(path, key);
    if (!it->is_number()) return Error(field, std::string("expected a number of ") + unit);
    // Tested as a double and narrowed only afterwards, so a value too large for a float is refused
    // before the cast.
    const double value = it->get<double>();
    if (!std::isfinite(value) || value < low || value > high)
      return Error(field, std::string("expected ") + unit + " from " + Log(low) + " to " +
                              Log(high) + ", not " + Log(value));
    out = static_cast<float>(value);
  }

  void Whole(const Json& object, const std::string& path, const char* key, int32_t& out,
             int32_t low, int32_t high) {
    auto it = object.find(key);
    if (it == object.end()) return;
    const std::string field = Join(path, key);
    // Compared in 64 bits before narrowing: 4294967297 cast straight to int32_t would come out as
    // 1 and pass. A number written with a fraction, even 4.0, is not an integer here.
    if (!it->is_number_integer() || it->get<int64_t>() < low || it->get<int64_t>() > high)
      return Error(field, "expected a whole number from " + std::to_string(low) + " to " +
                              std::to_string(high));
    out = static_cast<int32_t>(it->get<int64_t>());
  }

  // One of names, by position.
  template <class E>
  void Choice(const Json& object, const std::string& path, const char* key, E& out,
              std::initializer_list<const char*> names) {
    auto it = object.find(key);
    if (it == object.end()) return;
    std::string list;
    for (const char* name : names) list += (list.empty() ? "" : ", ") + std::string(name);
    if (it->is_string()) {
      int index = 0;
      for (const char* name : names) {
        if (it->get<std::string>() == name) {
          // The position in names becomes the enum's value, so a caller's list must follow the
          // enum's order: "saw" is item 3 and Wave::Saw is 3. Adding or moving an enumerator means
          // changing the list in ReadLayer too.
          out = static_cast<E>(index);
          return;
        }
        ++index;
      }
    }
    Error(Join(path, key), "expected one of " + list);
  }

  // A frequency: Hz as a number, or a note name.
  bool Pitch(const Json& value, const std::string& field, float& hz) {
    // The range applies to numbers only; a note name is bounded by the octave digit that
    // NoteFrequency accepts.
    if (value.is_number()) {
      const double number = value.get<double>();
      if (std::isfinite(number) && number >= 20 && number <= 20000) {
        hz = static_cast<float>(number);
        return true;
      }
    } else if (value.is_string() && NoteFrequency(value.get<std::string>(), hz)) {
      return true;
    }
    Error(field, "expected a pitch: Hz from 20 to 20000, or a note such as \"A4\", \"C#5\"");
    return false;
  }

  // An empty path is the top level, so "volume" stays as it is, while "echo" and "delay" give
  // "echo.delay".
  static std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
  }
  // A number as a designer wrote it: 0.5, 10, -1 (no streams: the browser build has none).
  static std::string Log(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
  }

 private:
  std::string file_;
  std::vector<LoadError>& errors_;
};

// The member of object named key, or null (a const JSON object must not be indexed by a key it
// lacks).
const Json& Member(const Json& object, const char* key) {
  // A null value answers false to is_object, is_array and is_string, so an absent key falls into
  // the same error branch as one of the wrong type. It is static because a reference to it is
  // returned; otherwise the reference points into object and lives only as long as that does.
  static const Json missing;
  auto it = object.find(key);
  return it == object.end() ? missing : *it;
}

void ReadEcho(SoundReader& r, const Json& object, Echo& echo) {
  auto it = object.find("echo");
  // Without the key the echo keeps its zeros, and a mix of 0 makes the synthesizer skip it.
  if (it == object.end()) return;
  if (!it->is_object()) return r.Error("echo", "expected {\"delay\", \"feedback\", \"mix\"}");
  r.OnlyKnown(*it, "echo", {"delay", "feedback", "mix"});
  r.Number(*it, "echo", "delay", echo.delay, 0.01f, 1, "seconds");
  // Feedback has to stay below 1: the repeats would not die away otherwise, and EchoTail in
  // Synth.cpp divides by its logarithm, which is 0 at 1.
  r.Number(*it, "echo", "feedback", echo.feedback, 0, 0.9f, "a share");
  r.Number(*it, "echo", "mix", echo.mix, 0, 1, "a share");
}

// A layer of an effect, or (instrument) one layer of a music instrument, whose notes come
// from the score.
void ReadLayer(SoundReader& r, const Json& j, const std::string& path, bool instrument,
               SoundLayer& layer) {
  if (!j.is_object()) return r.Error(path, "expected an object of layer fields");
  if (instrument)
    r.OnlyKnown(
        j, path,
        {"wave", "duty", "start", "slide", "slideTime", "vibratoRate", "vibratoDepth", "attack",
         "decay", "sustain", "release", "volume", "filter", "cutoff", "cutoffEnd", "resonance"});
  else
    r.OnlyKnown(j, path, {"wave",   "duty",   "pitch",     "notes",       "step",
                          "start",  "slide",  "slideTime", "vibratoRate", "vibratoDepth",
                          "attack", "decay",  "sustain",   "length",      "release",
                          "volume", "filter", "cutoff",    "cutoffEnd",   "resonance"});
  // Read before the pitch, because the check for a tone without one depends on the wave.
  r.Choice(j, path, "wave", layer.wave, {"sine", "triangle", "square", "saw", "noise"});
  r.Number(j, path, "duty", layer.duty, 0.05f, 0.95f, "a share of the cycle");
  // An instrument has no pitch, notes, step or length of its own: RenderMusic passes each note's
  // pitch and held time to RenderNote instead.
  if (!instrument) {
    const bool hasPitch = j.contains("pitch"), hasNotes = j.contains("notes");
    if (hasPitch && hasNotes) r.Error(path, "give either pitch or notes, not both");
    if (hasPitch) {
      float hz = 0;
      if (r.Pitch(Member(j, "pitch"), SoundReader::Join(path, "pitch"), hz)) layer.pitches = {hz};
    } else if (hasNotes) {
      const Json& notes = Member(j, "notes");
      const std::string field = SoundReader::Join(path, "notes");
      if (!notes.is_array() || notes.empty()) {
        r.Error(field, "expected a list of pitches");
      } else {
        for (size_t i = 0; i < notes.size(); ++i) {
          float hz = 0;
          if (r.Pitch(notes[i], field + "[" + std::to_string(i) + "]", hz))
            layer.pitches.push_back(hz);
        }
      }
    } else if (layer.wave != Wave::Noise) {
      r.Error(path, "a tone needs a pitch (or notes)");
    }
    // Past this point an effect's layer has at least one pitch, even after a bad one was reported.
    // LayerEnd and RenderEffect both take pitches.size() - 1, which is unsigned and would wrap
    // round at zero.
    if (layer.pitches.empty()) layer.pitches = {440};  // noise: one burst
    r.Number(j, path, "step", layer.step, 0.01f, kLongestEffect, "seconds");
    r.Number(j, path, "length", layer.length, 0, kLongestEffect, "seconds");
  }
  r.Number(j, path, "start", layer.start, 0, kLongestEffect, "seconds");
  r.Number(j, path, "slide", layer.slide, -48, 48, "semitones");
  r.Number(j, path, "slideTime", layer.slideTime, 0, kLongestEffect, "seconds");
  r.Number(j, path, "vibratoRate", layer.vibratoRate, 0, 50, "Hz");
  r.Number(j, path, "vibratoDepth", layer.vibratoDepth, 0, 12, "semitones");
  r.Number(j, path, "attack", layer.attack, 0, kLongestEffect, "seconds");
  r.Number(j, path, "decay", layer.decay, 0, kLongestEffect, "seconds");
  r.Number(j, path, "sustain", layer.sustain, 0, 1, "a level");
  r.Number(j, path, "release", layer.release, 0, kLongestEffect, "seconds");
  r.Number(j, path, "volume", layer.volume, 0, 2, "a level");
  r.Choice(j, path, "filter", layer.filter, {"none", "lowpass", "highpass", "bandpass"});
  // The lower limit keeps the cutoff above zero, since a sweep in RenderNote divides cutoffEnd by
  // it. cutoffEnd itself may be 0, which switches the sweep off.
  r.Number(j, path, "cutoff", layer.cutoff, 20, 20000, "Hz");
  r.Number(j, path, "cutoffEnd", layer.cutoffEnd, 0, 20000, "Hz");
  // Filter::Set turns this into a damping of 2 - 2 * resonance, 0.2 for a resonance of 0.9. At 1
  // the damping would be gone and the filter would ring on.
  r.Number(j, path, "resonance", layer.resonance, 0, 0.95f, "a share");
}

// How long a layer sounds, from the sound's start.
float LayerEnd(const SoundLayer& layer) {
  // Must agree with the length RenderEffect works out, apart from the echo's tail, which is not
  // counted here. Three pitches with step 0.1, attack 0.01, decay 0.1 and release 0.05 end at 0.2
  // + 0.11 + 0.05 = 0.36 s.
  const float gate = layer.length > 0 ? layer.length : layer.attack + layer.decay;
  return layer.start + layer.step * static_cast<float>(layer.pitches.size() - 1) + gate +
         layer.release;
}

void ReadEffect(SoundReader& r, const Json& j, SoundEffect& effect) {
  r.OnlyKnown(j, "", {"volume", "pitchVariation", "maxVoices", "duckMusic", "echo", "layers"});
  r.Number(j, "", "volume", effect.volume, 0, 1, "a level");
  r.Number(j, "", "pitchVariation", effect.pitchVariation, 0, 12, "semitones");
  r.Whole(j, "", "maxVoices", effect.maxVoices, 1, 16);
  r.Number(j, "", "duckMusic", effect.duckMusic, 0, 1, "a level");
  ReadEcho(r, j, effect.echo);
  const Json& layers = Member(j, "layers");
  if (!layers.is_array() || layers.empty()) return r.Error("layers", "expected a list of layers");
  effect.layers.resize(layers.size());
  for (size_t i = 0; i < layers.size(); ++i) {
    const std::string path = "layers[" + std::to_string(i) + "]";
    ReadLayer(r, layers[i], path, false, effect.layers[i]);
    // The fields are limited one by one, but their sum is not: start 6 and length 6 each pass, yet
    // the layer would end after 12 s.
    if (LayerEnd(effect.layers[i]) > kLongestEffect)
      r.Error(path, "lasts longer than " + SoundReader::Log(kLongestEffect) + " s");
  }
}

// "3", "0.5", "1/2": beats.
bool ParseBeats(const std::string& text, float& beats) {
  if (text.empty()) return false;
  const size_t slash = text.find('/');
  char* end = nullptr;
  if (slash == std::string::npos) {
    beats = std::strtof(text.c_str(), &end);
    // The end check demands that the whole text was a number, so "2x" is refused. beats may
    // already be overwritten when this returns false, so a caller must not use it then.
    return end && *end == '\0' && std::isfinite(beats) && beats > 0 && beats <= 64;
  }
  const std::string top = text.substr(0, slash), bottom = text.substr(slash + 1);
  const long a = std::strtol(top.c_str(), &end, 10);
  // The empty test is needed because strtol on "" leaves end on the terminator, which looks like a
  // complete number. Both sides must be whole: "1.5/2" stops at the point and fails.
  if (top.empty() || !end || *end != '\0') return false;
  const long b = std::strtol(bottom.c_str(), &end, 10);
  // b is known to be positive before the division below, and a > 64 * b applies the same limit of
  // 64 beats without dividing: 128/2 passes, 129/2 does not.
  if (bottom.empty() || !end || *end != '\0' || a <= 0 || b <= 0 || a > 64 * b) return false;
  beats = static_cast<float>(a) / static_cast<float>(b);
  return true;
}

// A track's notes: "C5 E5:1/2 G5+B5:2 r | ...", each token a note, a chord joined by '+' or
// a rest ('r'), with its length in beats after ':' (the track's step when not given); '|'
// marks a bar, whose length is checked.
void ReadNotes(SoundReader& r, const std::string& text, const std::string& field, float step,
               int32_t beatsPerBar, MusicTrack& track) {
  float beat = 0, barStart = 0;
  int bar = 1, position = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t start = text.find_first_not_of(" \t\n\r", at);
    if (start == std::string::npos) break;
    const size_t end = std::min(text.find_first_of(" \t\n\r", start), text.size());
    const std::string token = text.substr(start, end - start);
    // Moved on before the token is examined, so that each continue below still goes to the next
    // token.
    at = end;
    // Bar marks count as items too: in "C4 E4 | G4" the last note is item 4.
    ++position;
    const std::string where = "\"" + token + "\" (item " + std::to_string(position) + ")";
    if (token == "|") {
      const float held = beat - barStart;
      // The tolerance absorbs rounding from lengths such as 1/3. A bar is checked only when its
      // closing '|' is reached, so notes after the last mark are not measured here.
      if (std::abs(held - static_cast<float>(beatsPerBar)) > 1e-3f)
        r.Error(field, "bar " + std::to_string(bar) + " holds " + SoundReader::Log(held) +
                           " beats, not " + std::to_string(beatsPerBar));
      barStart = beat;
      ++bar;
      continue;
    }
    const size_t colon = token.find(':');
    float beats = step;
    if (colon != std::string::npos && !ParseBeats(token.substr(colon + 1), beats)) {
      r.Error(field, where + ": the length after ':' is beats, such as 2, 0.5 or 1/3");
      continue;
    }
    const std::string pitches = token.substr(0, colon);
    MusicNote note{beat, beats, {}};
    if (pitches != "r" && pitches != "-") {
      size_t from = 0;
      // The comparison is <= so that an empty piece is still tried and refused. "C4+E4" reads at 0
      // and 3, then from is 6 and the loop ends; "C4+" reads at 0 and again at 3, where the piece
      // is empty.
      while (from <= pitches.size()) {
        const size_t plus = std::min(pitches.find('+', from), pitches.size());
        float hz = 0;
        if (!NoteFrequency(pitches.substr(from, plus - from), hz)) {
          r.Error(field, where + ": not a note; write C4, F#4, Bb3, a chord C4+E4+G4, or r");
          // Drops the notes of the chord read so far, so a half-read chord is not stored. The beat
          // still advances below, which keeps the later bar checks right.
          note.pitches.clear();
          break;
        }
        note.pitches.push_back(hz);
        from = plus + 1;
      }
    }
    // A rest stores nothing and only moves beat on; each stored note carries its own start, so the
    // gap needs no entry.
    if (!note.pitches.empty()) track.notes.push_back(note);
    beat += beats;
  }
  track.beats = beat;
  if (beat <= 0) r.Error(field, "expected notes, such as \"C4 E4 G4:2\"");
}

void ReadMusic(SoundReader& r, const Json& j, MusicScore& music) {
  r.OnlyKnown(j, "", {"tempo", "beatsPerBar", "volume", "echo", "tracks"});
  r.Number(j, "", "tempo", music.tempo, 30, 300, "beats per minute");
  r.Whole(j, "", "beatsPerBar", music.beatsPerBar, 1, 16);
  r.Number(j, "", "volume", music.volume, 0, 1, "a level");
  ReadEcho(r, j, music.echo);
  const Json& tracks = Member(j, "tracks");
  if (!tracks.is_array() || tracks.empty()) return r.Error("tracks", "expected a list of tracks");
  music.tracks.resize(tracks.size());
  float longest = 0;
  for (size_t i = 0; i < tracks.size(); ++i) {
    const std::string path = "tracks[" + std::to_string(i) + "]";
    const Json& t = tracks[i];
    MusicTrack& track = music.tracks[i];
    if (!t.is_object()) {
      r.Error(path, "expected {\"instrument\", \"notes\"}");
      // The track stays at 0 beats, which the repeat check below and RenderMusic both skip.
      continue;
    }
    r.OnlyKnown(t, path, {"name", "instrument", "notes", "step", "gate"});
    if (auto name = t.find("name"); name != t.end() && name->is_string())
      track.name = name->get<std::string>();
    float step = 1;
    r.Number(t, path, "step", step, 1.0f / 16, 16, "beats");
    r.Number(t, path, "gate", track.gate, 0.05f, 1, "a share of the note");
    const Json& instrument = Member(t, "instrument");
    const std::string instrumentPath = SoundReader::Join(path, "instrument");
    if (instrument.is_object()) {
      track.instrument.resize(1);
      ReadLayer(r, instrument, instrumentPath, true, track.instrument[0]);
    } else if (instrument.is_array() && !instrument.empty()) {
      track.instrument.resize(instrument.size());
      for (size_t k = 0; k < instrument.size(); ++k)
        ReadLayer(r, instrument[k], instrumentPath + "[" + std::to_string(k) + "]", true,
                  track.instrument[k]);
    } else {
      r.Error(instrumentPath, "expected a layer, or a list of layers");
    }
    const Json& notes = Member(t, "notes");
    if (!notes.is_string())
      r.Error(SoundReader::Join(path, "notes"), "expected a text of notes, such as \"C4 E4 G4:2\"");
    else
      ReadNotes(r, notes.get<std::string>(), SoundReader::Join(path, "notes"), step,
                music.beatsPerBar, track);
    longest = std::max(longest, track.beats);
  }
  const float bar = static_cast<float>(music.beatsPerBar);
  // Rounds up to whole bars: 7 beats at 4 to the bar give ceil(1.75) * 4 = 8. The small
  // subtraction keeps a sum that landed just above 8 from adding a third bar.
  music.beats = std::ceil(longest / bar - 1e-4f) * bar;
  // A shorter track repeats to fill the loop, so a one-bar beat need not be written out.
  for (size_t i = 0; i < music.tracks.size(); ++i) {
    const float length = music.tracks[i].beats;
    if (length <= 0) continue;
    // RenderMusic rounds this ratio to a count of passes, so it has to be whole: 4 beats in a loop
    // of 8 play twice, while 3 beats would give 2.67 and are refused.
    const float repeats = music.beats / length;
    if (std::abs(repeats - std::round(repeats)) > 1e-3f)
      r.Error("tracks[" + std::to_string(i) + "].notes",
              "lasts " + SoundReader::Log(length) + " beats, which does not divide the loop's " +
                  SoundReader::Log(music.beats));
  }
  if (music.Seconds() > kLongestMusic)
    r.Error("tracks", "the loop lasts longer than " + SoundReader::Log(kLongestMusic) + " s");
}

}  // namespace

bool NoteFrequency(const std::string& name, float& hz) {
  static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2) return false;
  // Clearing bit 0x20 turns a lower-case ASCII letter into its capital, so "a4" reads as "A4".
  const char letter = static_cast<char>(name[0] & ~0x20);
  if (letter < 'A' || letter > 'G') return false;
  int semitone = kSemitones[letter - 'A'];
  size_t at = 1;
  if (name[at] == '#') {
    ++semitone;
    ++at;
  } else if (name[at] == 'b') {
    // Only a 'b' after the letter is a flat, so "Bb3" is B flat. The octave stays that of the
    // written letter: "Cb4" gives 59, the same as "B3".
    --semitone;
    ++at;
  }
  // Also stops "C#", where at is already past the last character, before the digit is read.
  if (at + 1 != name.size()) return false;  // one octave digit, 0 to 8
  const char digit = name[at];
  if (digit < '0' || digit > '8') return false;
  // A4 gives 12 * 5 + 9 = 69, the reference for 440 Hz; C4 gives 60, nine semitones lower, about
  // 261.6 Hz.
  const int midi = 12 * (digit - '0' + 1) + semitone;
  hz = 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
  return true;
}

bool ParseSoundFile(const std::string& text, const std::string& file, SoundFile& out,
                    std::vector<LoadError>& errors) {
  Json j;
  if (!SceneLoader::ParseJson(text, file, j, errors)) return false;
  SoundReader reader(file, errors);
  if (!j.is_object()) {
    reader.Error("", "expected an effect {\"layers\": [...]} or music {\"tracks\": [...]}");
    return false;
  }
  // Starts from the defaults, because absent keys leave fields alone and notes and pitches are
  // appended; a reused out would otherwise keep parts of the previous sound.
  out = SoundFile{};
  // "tracks" alone decides. With "layers" beside it the file is still music and "layers" is
  // reported as unknown; with neither it is read as an effect and the missing layers are reported.
  if (j.contains("tracks")) {
    out.kind = SoundFile::Kind::Music;
    ReadMusic(reader, j, out.music);
  } else {
    out.kind = SoundFile::Kind::Effect;
    ReadEffect(reader, j, out.effect);
  }
  return reader.ok;
}

bool LoadSoundFile(const std::string& assetsRoot, const std::string& clip, SoundFile& out,
                   std::vector<LoadError>& errors) {
  std::string text;
  if (!Files::ReadText(Files::Join(assetsRoot, clip), text)) {
    errors.push_back({clip, "-", "-", "cannot read the sound file"});
    return false;
  }
  return ParseSoundFile(text, clip, out, errors);
}

void CheckSoundFiles(const std::string& assetsRoot, std::vector<LoadError>& errors) {
  for (const std::string& file : Files::List(Files::Join(assetsRoot, "sounds"), ".json")) {
    SoundFile sound;
    // The result is not needed, as the problems gather in errors and one bad file does not stop
    // the rest. The prefix makes the name relative to assetsRoot, as LoadSoundFile expects.
    LoadSoundFile(assetsRoot, "sounds/" + file, sound, errors);
  }
}

}  // namespace platform
