// Sound files, the synthesizer that renders them and the audio service that plays them, heard
// through OpenAL's loopback device: every frame of the engine is followed by the samples a
// sound card would have played during it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Files.h"
#include "platform/services/Audio.h"
#include "platform/services/OpenAlOutput.h"
#include "platform/services/SoundFile.h"
#include "platform/services/Synth.h"
#include "platform/services/Wav.h"
#include "support/TestSupport.h"

namespace platform {
namespace {

// SALON_SOURCE_DIR is a string set by the build, so the sounds shipped with the source tree are
// found whatever folder the test is run from.
const std::string kAssets = std::string(SALON_SOURCE_DIR) + "/assets";

// The root of the mean square, a measure of loudness over time where Peak sees a single sample:
// {0.5, -0.5} gives 0.5. The range is clamped to the samples there are, and an empty one gives 0
// rather than a division by zero.
double Rms(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, samples.size());
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(samples[i]) * samples[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

TEST(SoundFiles, EveryShippedSoundIsAudibleShortAndNeverClips) {
  const std::vector<std::string> files = Files::List(kAssets + "/sounds", ".json");
  ASSERT_GE(files.size(), 20u);  // the nine kinds, the ten moments and the music
  std::vector<double> effectRms;
  double musicRms = 0;
  for (const std::string& file : files) {
    // A fresh sound and error list for each file, so nothing carries over from the file before.
    SoundFile sound;
    std::vector<LoadError> errors;
    ASSERT_TRUE(LoadSoundFile(kAssets, "sounds/" + file, sound, errors))
        << (errors.empty() ? file : errors[0].Text());
    const std::vector<float> samples = RenderSound(sound);
    const double seconds = double(samples.size()) / kSampleRate;
    const float peak = Peak(samples);
    EXPECT_GT(peak, 0.15f) << file;
    EXPECT_LT(peak, 0.8f) << file;  // room for a few sounds at once
    if (sound.kind == SoundFile::Kind::Music) {
      EXPECT_GE(seconds, 4.0) << file;
      EXPECT_LE(seconds, 40.0) << file;
      // The end runs into the start without a click.
      EXPECT_LT(std::abs(samples.back() - samples.front()), 0.05f) << file;
      musicRms = Rms(samples);
    } else {
      // The lower limit also matters to the fade check below, which reads the last 1/200 of a
      // second (5 ms) and needs a sound longer than that.
      EXPECT_GE(seconds, 0.03) << file;
      EXPECT_LE(seconds, 2.5) << file;
      // It fades out rather than stopping dead.
      EXPECT_LT(Rms(samples, samples.size() - kSampleRate / 200), 0.01) << file;
      effectRms.push_back(Rms(samples));
    }
  }
  // Sorted for the median, which one very loud or very soft effect barely moves. The music must
  // stay under 0.6 of it: with a median of 0.1, below 0.06.
  std::sort(effectRms.begin(), effectRms.end());
  ASSERT_FALSE(effectRms.empty());
  EXPECT_LT(musicRms, 0.6 * effectRms[effectRms.size() / 2]) << "the music is not quieter";
}

TEST(SoundFiles, RenderingIsTheSameEveryTime) {
  SoundFile sound;
  std::vector<LoadError> errors;
  ASSERT_TRUE(LoadSoundFile(kAssets, "sounds/Spray.json", sound, errors));  // noise
  // The floats are compared exactly, so noise has to start from the same state in each rendering;
  // a generator that ran on between calls would fail here.
  EXPECT_EQ(RenderSound(sound), RenderSound(sound));
}

TEST(SoundFiles, ProblemsNameTheFileAndTheField) {
  // Each text holds one mistake, with the field path and a part of the message expected for it. In
  // the bar case three notes of one beat stand before the first bar line, where the loop needs
  // four. Text that is not JSON at all has no field to name and reports "-".
  struct Case {
    const char* text;
    const char* field;
    const char* message;
  } cases[] = {
      {R"({"layers": [{"wave": "sqare", "pitch": 440}]})", "layers[0].wave",
       "expected one of sine, triangle, square, saw, noise"},
      {R"({"layers": [{"pitch": "H4"}]})", "layers[0].pitch", "expected a pitch"},
      {R"({"layers": [{"notes": ["C5", 5]}]})", "layers[0].notes[1]", "expected a pitch"},
      {R"({"layers": [{"pitch": 440, "decya": 0.1}]})", "layers[0].decya", "unknown field"},
      {R"({"layers": [{"pitch": 440, "decay": -1}]})", "layers[0].decay",
       "expected seconds from 0 to 10, not -1"},
      {R"({"layers": [{"pitch": 440}], "maxVoices": 0})", "maxVoices",
       "expected a whole number from 1 to 16"},
      {R"({"layers": [{"wave": "sine"}]})", "layers[0]", "a tone needs a pitch"},
      {R"({"layers": []})", "layers", "expected a list of layers"},
      {R"({"tracks": [{"instrument": {}, "notes": "C4 D4 E4 | C4:4 |"}]})", "tracks[0].notes",
       "bar 1 holds 3 beats, not 4"},
      {R"({"tracks": [{"instrument": {}, "notes": "C4 X9"}]})", "tracks[0].notes", "not a note"},
      {R"({"tracks": [{"instrument": {}, "notes": "C4:x"}]})", "tracks[0].notes",
       "the length after ':' is beats"},
      {R"({"tracks": [{"instrument": {"pitch": 440}, "notes": "C4:4"}]})",
       "tracks[0].instrument.pitch", "unknown field"},
      {R"({"tracks": [{"instrument": {}, "notes": "C4:4"}, {"instrument": {}, "notes": "C4:3"}]})",
       "tracks[1].notes", "does not divide the loop's 4"},
      {R"({"layers": [)", "-", "malformed JSON at line 1"},
  };
  // The file name passed in is used for the reports; the text itself comes from the table. Only
  // the first error is compared, so a mistake may lead to further ones.
  for (const Case& c : cases) {
    SoundFile sound;
    std::vector<LoadError> errors;
    EXPECT_FALSE(ParseSoundFile(c.text, "sounds/Bad.json", sound, errors)) << c.text;
    ASSERT_FALSE(errors.empty()) << c.text;
    EXPECT_EQ(errors[0].file, "sounds/Bad.json");
    EXPECT_EQ(errors[0].field, c.field) << c.text;
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos)
        << c.text << " -> " << errors[0].Text();
  }
}

TEST(SoundFiles, NotesAndRestsFallOnTheirBeats) {
  SoundFile sound;
  std::vector<LoadError> errors;
  // A step of 0.5 is the length of a note without its own: A4 takes beats 0 to 0.5, the rest runs
  // to 1, the chord to 2, Bb3 to 2.5 and the last rest to 4. At 120 beats a minute those 4 beats
  // last 2 seconds.
  ASSERT_TRUE(ParseSoundFile(
      R"({"tempo": 120, "tracks": [{"step": 0.5, "instrument": {}, "notes": "A4 r C#5+E5:1 Bb3:1/2 r:3/2 |"}]})",
      "sounds/m.json", sound, errors))
      << errors[0].Text();
  const MusicTrack& track = sound.music.tracks[0];
  // Rests move the beat along but leave no note, and a chord is one note with two pitches.
  ASSERT_EQ(track.notes.size(), 3u);
  EXPECT_FLOAT_EQ(track.notes[1].beat, 1);
  EXPECT_FLOAT_EQ(track.notes[1].beats, 1);
  ASSERT_EQ(track.notes[1].pitches.size(), 2u);
  EXPECT_NEAR(track.notes[0].pitches[0], 440, 1e-3);
  // Equal temperament from A4: C#5 is 4 semitones up, 440 * 2^(4/12), and Bb3 is 11 down, 440 *
  // 2^(-11/12).
  EXPECT_NEAR(track.notes[1].pitches[0], 554.365, 1e-2);
  EXPECT_NEAR(track.notes[2].pitches[0], 233.082, 1e-2);
  EXPECT_FLOAT_EQ(sound.music.beats, 4);
  EXPECT_FLOAT_EQ(sound.music.Seconds(), 2);
}

TEST(SoundFiles, WavFilesAre16BitMono) {
  const std::string wav = EncodeWav16({0, 1, -1, 2}, 22050);
  // A header of 44 bytes, then two bytes for each of the four samples.
  ASSERT_EQ(wav.size(), 44u + 8);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(wav.substr(36, 4), "data");
  const auto sample = [&wav](size_t i) {
    // Low byte first. Going through uint8_t keeps a byte of 0x80 or more from spreading its sign
    // over the other one: 0x01, 0x80 must give 0x8001, which is -32767.
    return static_cast<int16_t>(static_cast<uint8_t>(wav[44 + 2 * i]) |
                                static_cast<uint8_t>(wav[45 + 2 * i]) << 8);
  };
  EXPECT_EQ(sample(1), 32767);
  EXPECT_EQ(sample(2), -32767);
  EXPECT_EQ(sample(3), 32767);  // beyond full scale is clipped, not wrapped
}

// A throwaway assets folder with a few sounds, its engine running frames, and the loopback
// device heard after each frame.
class LoopbackTest : public ::testing::Test {
 protected:
  static constexpr size_t kFrameSamples = kSampleRate / 60;

  void SetUp() override {
    ASSERT_TRUE(game.started);
    // The raw pointer is taken before the output is handed over, as Audio owns it from then on and
    // the tests still need to render from it. A skip here passes over the test's body, but
    // TearDown still runs.
    std::unique_ptr<OpenAlOutput> output = OpenAlOutput::OpenLoopback(kSampleRate);
    if (!output) GTEST_SKIP() << "this OpenAL has no loopback device";
    loopback = output.get();
    Audio::SetOutput(std::move(output));
  }
  void TearDown() override {
    // Audio's state is static and outlives the fixture, so music, muting and output are put back
    // for the next test.
    Audio::PlayMusic("");
    Audio::SetMuted(false);
    Audio::SetOutput(nullptr);
  }

  // One engine frame, and what was heard during it.
  float Frame() {
    // The engine goes first, so that what it starts in this frame is already in the samples
    // rendered for it.
    game.Frames(1);
    return Peak(loopback->Render(kFrameSamples));
  }
  // This only asks: nothing is heard until a later Frame. The delay is in seconds.
  void Play(const std::string& clip, double delay = 0) {
    SoundPlay play;
    play.name = clip;
    play.clip = "sounds/" + clip + ".json";
    play.delay = delay;
    Audio::Request(play);
  }

  // Tone lasts about half a second, some thirty frames, so it is still sounding wherever a test
  // counts its voices.
  testsupport::TestEngine game{
      R"({"objects": []})",
      {},
      {{"sounds/Tone.json",
        R"({"maxVoices": 2, "layers": [{"pitch": 440, "attack": 0.01, "sustain": 1,
            "length": 0.5, "release": 0.05, "volume": 0.5}]})"},
       {"sounds/Loop.json",
        R"({"tracks": [{"instrument": {"sustain": 1, "volume": 0.3}, "notes": "C4:4 |"}]})"},
       {"sounds/Broken.json", R"({"layers": [{"wave": "sqare"}]})"},
       // Silent itself: all that is heard of it is the music stepping back.
       {"sounds/Hush.json",
        R"({"duckMusic": 0.5, "layers": [{"pitch": 440, "length": 0.1, "volume": 0}]})"}}};
  // Not owned. It must be pointed at the new output whenever Audio is given another, before the
  // next Frame.
  OpenAlOutput* loopback = nullptr;
};

TEST_F(LoopbackTest, MutingSilencesEverythingAtOnceAndUnmutingBringsBackTheMusic) {
  Audio::PlayMusic("sounds/Loop.json");
  Play("Tone");
  // This frame starts the sounds; the next is the one measured, when Tone's attack of 0.01 s is
  // over.
  Frame();
  EXPECT_GT(Frame(), 0.2f);
  EXPECT_TRUE(Audio::MusicPlaying());

  Audio::SetMuted(true);
  EXPECT_EQ(Frame(), 0.0f);
  Play("Tone");  // asked for while muted: neither heard nor kept
  EXPECT_EQ(Frame(), 0.0f);
  EXPECT_EQ(Audio::Playing("sounds/Tone.json"), 0);
  EXPECT_FALSE(Audio::MusicPlaying());

  Audio::SetMuted(false);
  Frame();
  // A lower bound than before the muting, since only the music is back.
  EXPECT_GT(Frame(), 0.05f);
  EXPECT_TRUE(Audio::MusicPlaying());
  EXPECT_EQ(Audio::Playing("sounds/Tone.json"), 0);  // the stopped effect stays stopped
}

TEST_F(LoopbackTest, ADelayPostponesTheSound) {
  Play("Tone", 0.25);
  // The frame that is heard ends the loop uncounted, hence 14 and not 15. The limit of 60 turns a
  // sound that never comes into a failure instead of an endless loop.
  int silentFrames = 0;
  while (Frame() == 0.0f && silentFrames < 60) ++silentFrames;
  // Asked for at 0: due at the frame of 0.25 s (the 15th), heard from there on.
  EXPECT_EQ(silentFrames, 14);
  EXPECT_EQ(Audio::Playing("sounds/Tone.json"), 1);
}

TEST_F(LoopbackTest, ASoundPlaysAtMostItsMaxVoicesAtOnce) {
  for (int i = 0; i < 5; ++i) Play("Tone");  // in one frame: heard once
  Frame();
  EXPECT_EQ(Audio::Playing("sounds/Tone.json"), 1);
  // The level of a single voice, to measure two against.
  const float one = Frame();
  // Without the limit these would make seven voices. Whether a request too many is dropped or
  // replaces an older voice is left open; the count alone is checked.
  for (int i = 0; i < 6; ++i) {
    Play("Tone");
    Frame();
    EXPECT_LE(Audio::Playing("sounds/Tone.json"), 2);
  }
  EXPECT_EQ(Audio::Playing("sounds/Tone.json"), 2);
  EXPECT_LE(Frame(), 2 * one + 0.01f);
}

TEST_F(LoopbackTest, AJingleThatAsksForItLowersTheMusicWhileItPlays) {
  Audio::PlayMusic("sounds/Loop.json");
  Frame();
  const float full = Frame();
  Play("Hush");
  Frame();
  EXPECT_NEAR(Frame(), 0.5f * full, 0.02f);
  // Twelve frames with the two above, 0.2 s in all, which leaves the music time to come back up.
  for (int i = 0; i < 10; ++i) Frame();  // it lasts a tenth of a second
  EXPECT_NEAR(Frame(), full, 0.02f);
}

TEST_F(LoopbackTest, TheMusicCarriesOnToANewOutput) {
  Audio::PlayMusic("sounds/Loop.json");
  Frame();
  EXPECT_GT(Frame(), 0.05f);
  std::unique_ptr<OpenAlOutput> next = OpenAlOutput::OpenLoopback(kSampleRate);
  ASSERT_NE(next, nullptr);
  OpenAlOutput* heard = next.get();
  Audio::SetOutput(std::move(next));  // the first one closes after the second has opened
  loopback = heard;
  Play("Tone");
  Frame();
  EXPECT_GT(Frame(), 0.2f);
  EXPECT_TRUE(Audio::MusicPlaying());
}

TEST_F(LoopbackTest, ABrokenSoundIsReportedOnceAndOthersPlayOn) {
  Play("Broken");
  Play("Broken");
  Play("Tone");
  Frame();
  EXPECT_GT(Frame(), 0.2f);
  int reports = 0;
  // A result of 0 from find means that the line begins with this text; each such line adds one.
  for (const auto& line : game.log.lines)
    reports += line.message.find("sounds/Broken.json: -: layers[0].wave:") == 0;
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(game.log.Has(Log::Level::Warning, "sound sounds/Broken.json stays silent"));
  EXPECT_EQ(Audio::Recent().size(), 3u);  // still noted as asked for
}

TEST_F(LoopbackTest, SoundsPreloadedWhileSilentAreReadWhenAnOutputOpens) {
  // A report about the broken file is the sign that it has been read, which a good file would not
  // give.
  auto reports = [&] {
    int count = 0;
    for (const auto& line : game.log.lines)
      count += line.message == "sound sounds/Broken.json stays silent";
    return count;
  };
  // This closes the fixture's device, so Frame must not be called until loopback points at the
  // next one.
  Audio::SetOutput(nullptr);
  Audio::Preload("sounds/Broken.json");
  Audio::Preload("sounds/Broken.json");
  EXPECT_EQ(reports(), 0);  // a silent run spends nothing on sound files
  std::unique_ptr<OpenAlOutput> next = OpenAlOutput::OpenLoopback(kSampleRate);
  ASSERT_NE(next, nullptr);
  loopback = next.get();
  Audio::SetOutput(std::move(next));
  EXPECT_EQ(reports(), 1);
  Play("Tone");
  Frame();
  EXPECT_GT(Frame(), 0.2f);
}

TEST_F(LoopbackTest, TheMusicIsHeardAsRenderedAndGoesOnWhenAskedForAgain) {
  SoundFile music;
  std::vector<LoadError> errors;
  ASSERT_TRUE(LoadSoundFile(game.assets.Path(), "sounds/Loop.json", music, errors));
  const std::vector<float> loop = RenderSound(music);
  Audio::PlayMusic("sounds/Loop.json");
  std::vector<float> heard;
  for (int frame = 0; frame < 3; ++frame) {
    // The same music again, as the next day's scene asks for it: it must not start over.
    if (frame == 2) Audio::PlayMusic("sounds/Loop.json");
    // Not Frame(), which keeps only the peak: here the samples themselves are compared, one by
    // one, with the rendered loop. Had the music started over in the third frame, its samples
    // would be set against those two frames further on and differ.
    game.Frames(1);
    const std::vector<float> samples = loopback->Render(kFrameSamples);
    heard.insert(heard.end(), samples.begin(), samples.end());
  }
  float largestDifference = 0;
  for (size_t i = 0; i < heard.size(); ++i)
    largestDifference =
        std::max(largestDifference, std::abs(heard[i] - Audio::kMasterLevel * loop[i]));
  EXPECT_LT(largestDifference, 1e-3f);
  // An empty name stops the music, and that shows at once, without another frame.
  Audio::PlayMusic("");
  EXPECT_FALSE(Audio::MusicPlaying());
}

}  // namespace
}  // namespace platform
