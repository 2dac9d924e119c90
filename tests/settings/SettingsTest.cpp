// The settings panel: the slides, the toggles and what they store and switch.
#include <gtest/gtest.h>

#include "../support/GameRun.h"
#include "core/UIManager.h"
#include "platform/base/Prefs.h"
#include "platform/base/Time.h"
#include "platform/services/Audio.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "player/PlayerController.h"
#include "settings/AudioManager.h"
#include "settings/ButtonColorChange.h"
#include "settings/GA_EventManager.h"
#include "settings/HapticManager.h"
#include "settings/PausePanel.h"
#include "settings/ScaleShaker.h"
#include "settings/SettingController.h"

using testsupport::GameRun;

namespace {

// A level whose store holds the given settings before the scene wakes.
struct SettingsRun {
  // A negative argument leaves its key unwritten, so the level starts on its defaults. The run
  // begins in Splash so that the store is filled before Level01 loads and its managers read it.
  // The panel is fetched after the load and a few frames, once the level's own objects stand.
  explicit SettingsRun(int sound = -1, int haptic = -1) : run("Splash") {
    if (sound >= 0) platform::Prefs::SetInt("SoundStatus", sound);
    if (haptic >= 0) platform::Prefs::SetInt("HapticStatus", haptic);
    run.engine->LoadScene("Level01");
    run.RunFor(0.05);
    panel = salon::SettingController::Instance();
  }
  // The on or off look sits on the toggle's own object, beside its Button, so the tests read the
  // shown state here and compare it with what the managers and the store say.
  salon::ButtonColorChange* Colors(const platform::Ref<platform::Button>& toggle) {
    return toggle->Owner().GetComponent<salon::ButtonColorChange>();
  }
  GameRun run;
  salon::SettingController* panel = nullptr;
};

}  // namespace

TEST(Settings, NothingStoredMeansBothOnAndNothingWritten) {
  SettingsRun s;
  ASSERT_NE(s.panel, nullptr);
  EXPECT_TRUE(s.Colors(s.panel->soundButton)->isOn);
  EXPECT_TRUE(s.Colors(s.panel->hapticButton)->isOn);
  EXPECT_FALSE(salon::AudioManager::Instance()->isMute);
  EXPECT_TRUE(salon::HapticManager::Instance()->hapticIsOn);
  // Falling back on the defaults must not store them: a key appears only once a toggle is pressed.
  EXPECT_FALSE(platform::Prefs::HasKey("SoundStatus"));
  EXPECT_FALSE(platform::Prefs::HasKey("HapticStatus"));
}

// Both settings get the same stored value, and the shown state, the manager and the store must
// agree before and after one press. Stored 2 counts as on, like 1, and a press then writes 0, so
// the toggle flips between on and off instead of counting.
TEST(Settings, StoredValuesAreAppliedAndTogglesFlipThem) {
  struct Case {
    int stored;
    bool startsOn;
    int storedAfterToggle;
  } cases[] = {{0, false, 1}, {1, true, 0}, {2, true, 0}};
  for (const Case& c : cases) {
    SettingsRun s(c.stored, c.stored);
    EXPECT_EQ(s.Colors(s.panel->soundButton)->isOn, c.startsOn) << c.stored;
    EXPECT_EQ(salon::AudioManager::Instance()->isMute, !c.startsOn) << c.stored;
    EXPECT_EQ(salon::HapticManager::Instance()->hapticIsOn, c.startsOn) << c.stored;
    EXPECT_EQ(platform::Haptics::Enabled(), c.startsOn) << c.stored;
    int soundEvents = 0;
    // HapticChange is called below as well, yet one event is expected: the haptic toggle must not
    // raise soundChange.
    s.panel->soundChange.Add([&] { ++soundEvents; });
    platform::Audio::ClearHistory();
    s.panel->SoundChange();
    s.panel->HapticChange();
    EXPECT_EQ(soundEvents, 1);
    EXPECT_EQ(platform::Prefs::GetInt("SoundStatus", -1), c.storedAfterToggle) << c.stored;
    EXPECT_EQ(platform::Prefs::GetInt("HapticStatus", -1), c.storedAfterToggle) << c.stored;
    EXPECT_EQ(salon::AudioManager::Instance()->isMute, c.storedAfterToggle == 0);
    EXPECT_EQ(platform::Haptics::Enabled(), c.storedAfterToggle != 0);
  }
}

// One pulse goes through the manager and one straight to the platform. Both must vanish, so the
// setting has to reach platform::Haptics itself; a check in HapticManager::Play alone would let
// the second through.
TEST(Settings, HapticsOffSilencesEveryPulse) {
  SettingsRun s(1, 0);
  platform::Haptics::ClearHistory();
  salon::HapticManager::Instance()->Play(platform::HapticType::Success);
  platform::Haptics::Play(platform::HapticType::SoftImpact);  // the cash counter's direct tap
  EXPECT_TRUE(platform::Haptics::Recent().empty());
}

TEST(Settings, TheSlidesIgnorePressesWhileRunning) {
  SettingsRun s;
  auto* panel = s.panel;
  platform::GameObject& sound = panel->soundButton->Owner();
  platform::GameObject& haptic = panel->hapticButton->Owner();
  panel->ButtonStatus();  // open
  EXPECT_TRUE(panel->wait);
  EXPECT_FALSE(panel->soundButton->interactable);
  s.run.RunFor(0.2);
  // The same call opens and closes the panel, so a press accepted here would turn buttonStatus
  // back to false.
  panel->ButtonStatus();  // ignored: still sliding
  EXPECT_TRUE(panel->buttonStatus);
  // With the 0.2 s above this makes 0.55 s since the press, by when the slide has ended and the
  // buttons take presses again.
  s.run.RunFor(0.35);
  EXPECT_FALSE(panel->wait);
  EXPECT_TRUE(panel->soundButton->interactable);
  EXPECT_NEAR(sound.LocalPosition().y, -30, 1e-3);
  EXPECT_NEAR(haptic.LocalPosition().y, -60, 1e-3);
  EXPECT_TRUE(haptic.GetComponent<platform::Image>()->Enabled());
  panel->ButtonStatus();  // close
  EXPECT_FALSE(panel->soundButton->interactable);
  s.run.RunFor(0.55);
  EXPECT_NEAR(sound.LocalPosition().y, 0, 1e-3);
  EXPECT_FALSE(haptic.GetComponent<platform::Image>()->Enabled());
  EXPECT_FALSE(panel->wait);
  // Three presses were made, but the one during the slide logs nothing.
  EXPECT_EQ(s.run.Count("Setting: Button Pressed!"), 2);
  EXPECT_TRUE(s.run.TimeOf("Setting: False") && s.run.TimeOf("Setting: True"));
}

TEST(Settings, ThePanelPausesPlayAndPassesNoPressThrough) {
  // Started, then the settings open; a drag on the card, a toggle, and a tap where the
  // restart button lies under the dim, which closes the settings instead.
  GameRun run("Level01",
              "0.5 tap 540 1250\n3.0 click settingsButton\n"
              "3.7 down 540 1000\n3.8 move 760 900\n3.9 up\n"
              "4.0 click soundButton\n4.2 tap 240 100\n");
  run.RunUntil(3.0);
  const platform::GameObject& player = salon::PlayerController::Instance()->Owner();
  const platform::Joystick& stick = *salon::UIManager::Instance()->_joystick;
  run.RunUntil(3.05);
  ASSERT_TRUE(platform::Time::Paused());
  const double gameTime = platform::Time::NowPrecise();
  // A copy, not a reference: the player must be compared with where they stood when the pause
  // began.
  const platform::Vec3 standing = player.Position();
  auto* panel = run.Scene().FindByName("SettingsPanel")->GetComponent<salon::PausePanel>();
  EXPECT_TRUE(panel->Showing());
  // The loop goes by the time since startup because game time is standing still and would never
  // reach an end. It stops at 4.15, after the toggle's click at 4.0 and before the closing tap at
  // 4.2.
  while (platform::Time::SinceStartupPrecise() < 4.15) {
    run.RunFor(1.0 / 60);
    EXPECT_EQ(stick.Direction(), platform::Vec2(0, 0)) << "the drag never reaches the stick";
  }
  // Compared exactly: even one frame of game time slipping through the pause fails here.
  EXPECT_EQ(platform::Time::NowPrecise(), gameTime) << "game time stands still";
  EXPECT_EQ(player.Position(), standing);
  EXPECT_EQ(platform::Prefs::GetInt("SoundStatus", -1), 0) << "the toggles work while paused";

  run.RunUntil(5.0);
  // This key stands for a press on the restart button, so its absence shows that the closing tap
  // went no further than the settings.
  EXPECT_FALSE(platform::Prefs::HasKey("level_reload_button_click"))
      << "the restart button under the dim took nothing";
  EXPECT_EQ(run.Scene().Name(), "Level01");
  EXPECT_FALSE(panel->Showing());
  EXPECT_FALSE(platform::Time::Paused());
  EXPECT_GT(platform::Time::NowPrecise(), gameTime + 0.3) << "the day goes on";
  EXPECT_EQ(run.Count("Pause"), 1);
  EXPECT_EQ(run.Count("Resume"), 1);
}

TEST(Settings, StatisticsCountTogglesAndPlayTime) {
  SettingsRun s;
  auto* stats = salon::GA_EventManager::Instance();
  // From both on, three presses leave the sound off and two bring the haptics back on.
  for (int i = 0; i < 3; ++i) s.panel->SoundChange();
  for (int i = 0; i < 2; ++i) s.panel->HapticChange();
  EXPECT_FALSE(stats->soundStatus);
  EXPECT_TRUE(stats->hapticStatus);
  s.run.RunFor(0.5);
  // Half a second in the level counts for nothing until StartLevel.
  EXPECT_EQ(stats->playTime, 0);
  salon::UIManager::Instance()->StartLevel(true);
  s.run.RunFor(1.2);
  // Of the 1.2 s run since the start 1.0 is expected, and 1.5 of the 1.7 s below: the 0.2 s left
  // over is not in the count at either check. Success does not stop the count.
  EXPECT_NEAR(stats->playTime, 1.0, 0.05);
  salon::UIManager::Instance()->SuccessGame();
  s.run.RunFor(0.5);
  EXPECT_NEAR(stats->playTime, 1.5, 0.05);
}

TEST(Feedback, AShakePopsAndReturnsWithOnePulseAtThePeak) {
  GameRun run("Level01");
  run.RunFor(0.05);
  platform::GameObject* star = run.Scene().Create("Star");
  auto* shaker = star->AddComponent<salon::ScaleShaker>();
  platform::Haptics::ClearHistory();
  const double t0 = platform::Time::NowPrecise();
  shaker->Shake(0.3f);
  // Stops a hair before 0.5 s, so that rounding in the summed frame times cannot add a frame and
  // carry the scale past its peak.
  run.RunUntil(t0 + 0.5 - 1e-4);
  EXPECT_NEAR(star->LocalScale().x, 1.4f, 1e-3);
  EXPECT_EQ(platform::Haptics::Recent().size(), 1u);
  run.RunUntil(t0 + 0.7 - 1e-4);
  EXPECT_NEAR(star->LocalScale().x, 1.0f, 1e-3);
  // Still the one pulse from the peak: the way back to rest adds none.
  EXPECT_EQ(platform::Haptics::Recent().size(), 1u);
}

TEST(Feedback, DelayChangesOnlyTheEntryAtTheKindsPosition) {
  GameRun run("Level01");
  run.RunFor(0.05);
  auto* audio = salon::AudioManager::Instance();
  audio->Delay(500, salon::AudioManager::Sounds::Count);
  // Count stands at position 7, so that entry alone takes the 500 and the others keep their 0.
  for (size_t i = 0; i < audio->_audios.size(); ++i)
    EXPECT_EQ(audio->_audios[i].delay, i == 7 ? 500.f : 0.f) << i;
  // Three entries leave positions 0 to 2, so position 7 is out of range. The size check after the
  // call also catches a Delay that would grow the list to fit.
  audio->_audios.resize(3);
  audio->Delay(1, salon::AudioManager::Sounds::Count);  // too short a catalogue: no write
  EXPECT_EQ(audio->_audios.size(), 3u);
}
