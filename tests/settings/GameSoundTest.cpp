// The game's sounds: a catalogue entry and a sound file for every kind, a sound at each moment
// of a day, the sound setting heard through OpenAL's loopback device, and the catalogue's
// delay.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "../support/GameRun.h"
#include "bot/AutoplaySystem.h"
#include "core/UIManager.h"
#include "platform/base/Prefs.h"
#include "platform/services/Audio.h"
#include "platform/services/OpenAlOutput.h"
#include "platform/services/SoundFile.h"
#include "platform/services/Synth.h"
#include "settings/AudioManager.h"
#include "settings/SettingController.h"

using salon::AudioManager;
using testsupport::GameRun;

namespace {

constexpr size_t kFrameSamples = platform::kSampleRate / 60;

// The loopback device as the game's output while it lives; null where OpenAL has none.
struct Loopback {
  Loopback() {
    platform::Audio::PlayMusic("");  // whatever an earlier run left asked for
    std::unique_ptr<platform::OpenAlOutput> output =
        platform::OpenAlOutput::OpenLoopback(platform::kSampleRate);
    device = output.get();
    platform::Audio::SetOutput(std::move(output));
  }
  ~Loopback() {
    platform::Audio::PlayMusic("");
    platform::Audio::SetMuted(false);
    platform::Audio::SetOutput(nullptr);
  }
  // Runs a frame and returns the loudest sample heard during it.
  float Frame(GameRun& run) {
    run.RunFor(1.0 / 60.0);
    return platform::Peak(device->Render(kFrameSamples));
  }
  platform::OpenAlOutput* device = nullptr;
};

}  // namespace

TEST(GameSound, EveryKindHasItsEntryAndSoundFile) {
  GameRun run("Level01");
  ASSERT_TRUE(run.started);
  const AudioManager* audio = AudioManager::Instance();
  ASSERT_NE(audio, nullptr);
  ASSERT_EQ(audio->_audios.size(), size_t(AudioManager::kSoundCount));
  for (int kind = 0; kind < AudioManager::kSoundCount; ++kind) {
    const AudioManager::Audio& entry = audio->_audios[size_t(kind)];
    const std::string name = AudioManager::SoundName(AudioManager::Sounds(kind));
    EXPECT_EQ(int(entry.type), kind) << name;
    // --render-sound finds a kind's sound by its name.
    EXPECT_EQ(entry.clip, "sounds/" + name + ".json");
    platform::SoundFile sound;
    std::vector<platform::LoadError> errors;
    EXPECT_TRUE(platform::LoadSoundFile(run.engine->Assets().Root(), entry.clip, sound, errors))
        << name;
    EXPECT_EQ(sound.kind, platform::SoundFile::Kind::Effect) << name;
  }
  EXPECT_EQ(audio->music, "sounds/music.json");
  // Headless, nothing is heard and nothing is rendered.
  EXPECT_FALSE(platform::Audio::Output().Audible());
}

TEST(GameSound, ADayWithTheBotSoundsEveryMomentOfPlay) {
  GameRun run("Level01");
  ASSERT_TRUE(run.started);
  run.engine->AddSubsystem(std::make_unique<salon::AutoplaySystem>(1, true));
  std::multiset<std::string> heard;
  platform::Audio::ClearHistory();
  while (!run.engine->QuitRequested() && platform::Time::NowPrecise() < 240) {
    run.RunFor(1.0 / 60.0);
    for (const platform::SoundRequest& request : platform::Audio::Recent())
      heard.insert(request.name);
    platform::Audio::ClearHistory();
  }
  ASSERT_TRUE(run.engine->QuitRequested()) << "the bot did not finish the day";
  for (const char* moment :
       {"Pickup", "Spray", "HairReady", "HandOver", "Happy", "MoneyLand", "MoneyCollect", "Win"})
    EXPECT_GE(heard.count(moment), 1u) << moment;
  EXPECT_EQ(heard.count("Star"), 3u);  // one for each star of the success panel
  EXPECT_EQ(heard.count("Win"), 1u);
  EXPECT_EQ(heard.count("Fail"), 0u);
}

TEST(GameSound, TheSoundToggleSilencesEverythingAndBringsTheMusicBack) {
  GameRun run("Level01");
  ASSERT_TRUE(run.started);
  Loopback loopback;
  if (!loopback.device) GTEST_SKIP() << "this OpenAL has no loopback device";
  loopback.Frame(run);
  EXPECT_GT(loopback.Frame(run), 0.02f);  // the music
  EXPECT_TRUE(platform::Audio::MusicPlaying());

  salon::SettingController* panel = salon::SettingController::Instance();
  panel->SoundChange();
  EXPECT_EQ(loopback.Frame(run), 0.0f);
  salon::UIManager::Instance()->SuccessGame();  // the day's jingle, unheard
  EXPECT_EQ(loopback.Frame(run), 0.0f);
  EXPECT_EQ(platform::Prefs::GetInt("SoundStatus", -1), 0);

  panel->SoundChange();
  loopback.Frame(run);
  EXPECT_GT(loopback.Frame(run), 0.02f);
  EXPECT_TRUE(platform::Audio::MusicPlaying());
  EXPECT_EQ(platform::Audio::Playing("sounds/Button.json"), 1);  // the toggle's own click
}

TEST(GameSound, AStoredSoundOffStartsTheDayInSilence) {
  GameRun run("Splash");
  platform::Prefs::SetInt("SoundStatus", 0);
  Loopback loopback;
  if (!loopback.device) GTEST_SKIP() << "this OpenAL has no loopback device";
  run.engine->LoadScene("Level01");
  for (int i = 0; i < 10; ++i) EXPECT_EQ(loopback.Frame(run), 0.0f) << i;
  EXPECT_FALSE(platform::Audio::MusicPlaying());
  salon::SettingController::Instance()->SoundChange();
  EXPECT_TRUE(platform::Audio::MusicPlaying());
}

TEST(GameSound, TheCatalogueDelayIsInMilliseconds) {
  GameRun run("Level01");
  ASSERT_TRUE(run.started);
  Loopback loopback;
  if (!loopback.device) GTEST_SKIP() << "this OpenAL has no loopback device";
  AudioManager* audio = AudioManager::Instance();
  audio->Delay(500, AudioManager::Sounds::Count);
  audio->PlaySound(AudioManager::Sounds::Count);
  const double asked = platform::Time::NowPrecise();
  run.RunUntil(asked + 0.48);  // frames of 1/60 s: the last before half a second
  EXPECT_EQ(platform::Audio::Playing("sounds/Count.json"), 0);
  run.RunUntil(asked + 0.5);
  EXPECT_EQ(platform::Audio::Playing("sounds/Count.json"), 1);

  // An entry switched off plays nothing, and is not noted either.
  audio->_audios[0].playStatus = false;
  platform::Audio::ClearHistory();
  audio->PlaySound(AudioManager::Sounds::Button);
  run.RunFor(0.05);
  EXPECT_TRUE(platform::Audio::Recent().empty());
  EXPECT_EQ(platform::Audio::Playing("sounds/Button.json"), 0);
}

TEST(GameSound, ValidationRejectsACatalogueOutOfPlace) {
  GameRun registered;  // the game's types and checks
  testsupport::TempDir assets;
  assets.Write("build.json", R"({"scenes": ["scenes/Day.json"]})");
  assets.Write("scenes/Day.json", R"({"objects": [{"name": "Managers", "components": {
    "AudioManager": {"_audios": [{"clip": "sounds/Button.json", "type": 0},
                                 {"clip": "", "type": 2}]}}}]})");
  const std::string report = assets.PathOf("report.txt");
  FILE* out = std::fopen(report.c_str(), "w");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(platform::ValidateAssets(assets.Path(), out), 2);
  std::fclose(out);
  EXPECT_EQ(testsupport::TempDir::ReadFile(report),
            "scenes/Day.json: Managers: AudioManager._audios[1].type: is kind 2 at position 1; "
            "each kind's entry stands at the kind's value\n"
            "scenes/Day.json: Managers: AudioManager._audios[1].clip: names no sound file\n");
}
