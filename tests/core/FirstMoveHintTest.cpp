// The first-day hint: a hand shows how to drag the joystick until the player walks once,
// ever.
#include <gtest/gtest.h>

#include "../support/GameRun.h"
#include "core/FirstMoveHint.h"
#include "core/LevelManager.h"
#include "core/UIManager.h"
#include "platform/base/Prefs.h"
#include "platform/scene/GameObject.h"

using testsupport::GameRun;

namespace {

constexpr const char* kHint = "LevelFrame/HUD/ftue";
constexpr const char* kHand = "LevelFrame/HUD/ftue/Hand";

// A missing hint counts as hidden, and so does one whose parent is switched off.
bool Shown(GameRun& run) {
  const platform::GameObject* hint = run.Scene().FindByPath(kHint);
  return hint && hint->ActiveInHierarchy();
}

}  // namespace

// The script taps to start at 1.0, presses at 3.0, drags 120 pixels to the right by 3.1 and lets
// go at 3.5. The checks are timed around these moments.
TEST(FirstMoveHint, ShowsAfterTheFirstDaysStartAndGoesForGoodAtTheFirstWalk) {
  // A real drag through the UI, starting right where the hand points.
  GameRun run("Level01",
              "1.0 tap 540 1500\n3.0 down 540 1490\n3.05 move 600 1490\n3.1 move 660 1490\n"
              "3.5 up\n");
  ASSERT_TRUE(run.started);
  run.RunUntil(1.5);
  EXPECT_FALSE(Shown(run)) << "waits a moment after the start";
  run.RunUntil(2.2);
  ASSERT_TRUE(Shown(run));
  EXPECT_TRUE(salon::UIManager::Instance()->ftueInput);
  EXPECT_EQ(run.Count("First Move Hint"), 1);
  // Two positions of the hand 0.3 seconds apart must differ, which shows that it is moving and not
  // merely visible.
  const platform::Vec3 before = run.Scene().FindByPath(kHand)->LocalPosition();
  run.RunFor(0.3);
  EXPECT_NE(run.Scene().FindByPath(kHand)->LocalPosition(), before) << "the hand drags";

  const float startX = run.Find("Player")->Position().x;
  // The finger is still down at 3.2, so the hint must go at the walk itself and not at the
  // release.
  run.RunUntil(3.2);
  EXPECT_FALSE(Shown(run));
  run.RunUntil(3.5);
  EXPECT_GT(run.Find("Player")->Position().x, startX + 0.5f) << "the drag walks the player";
  EXPECT_EQ(platform::Prefs::GetInt(salon::FirstMoveHint::kWalkedKey), 1);
  run.RunFor(2);
  EXPECT_FALSE(Shown(run));
  // Kept for good: on disk once the game stops.
  run.engine.reset();
  EXPECT_NE(run.data.Read("prefs.json").find(salon::FirstMoveHint::kWalkedKey), std::string::npos);
}

// Each case changes the day, the stored walk or the input, then looks at 4 seconds, well after the
// hint was due.
TEST(FirstMoveHint, OnlyANewPlayersFirstDayGetsIt) {
  struct Case {
    const char* what;
    int32_t level;
    bool walkedBefore;
    bool walksEarly;
    bool shown;
  };
  const Case cases[] = {
      {"first day, new player", 1, false, false, true},
      {"has walked on an earlier run", 1, true, false, false},
      {"walks before the hint is due", 1, false, true, false},
      {"second day", 2, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The early drag runs from 1.3 to 1.5, before the hint appears: the test above still sees none
    // at 1.5.
    const std::string input =
        std::string("1.0 tap 540 1500\n") +
        (c.walksEarly ? "1.3 down 540 1490\n1.35 move 540 1390\n1.5 up\n" : "");
    GameRun run("Level01", input);
    ASSERT_TRUE(run.started);
    if (c.walkedBefore) platform::Prefs::SetInt(salon::FirstMoveHint::kWalkedKey, 1);
    salon::LevelManager::Instance()->currentLevel = c.level;
    run.RunUntil(4);
    EXPECT_EQ(Shown(run), c.shown);
    EXPECT_EQ(run.Count("First Move Hint"), c.shown ? 1 : 0);
    // The flag must be exactly 1 after a walk and 0 otherwise, so merely showing the hint does not
    // count as having walked.
    EXPECT_EQ(platform::Prefs::GetInt(salon::FirstMoveHint::kWalkedKey),
              c.walkedBefore || c.walksEarly);
  }
}
