// The first day's lessons after the joystick hint: piece, machine, customer, money, each
// shown until the player has done it once, stored so it never comes back, and never in the
// way of a press.
#include "core/FirstLoopHints.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../support/GameRun.h"
#include "bot/AutoplaySystem.h"
#include "core/FirstMoveHint.h"
#include "core/LevelManager.h"
#include "core/UIManager.h"
#include "platform/base/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

using salon::FirstLoopHints;
using Step = FirstLoopHints::Step;
using testsupport::GameRun;

namespace {

// Needs a started run: the lookup is dereferenced unchecked.
FirstLoopHints& Hints(GameRun& run) {
  return *run.Find("Managers")->GetComponent<FirstLoopHints>();
}

// The step's number is the index of its key in kDoneKeys; a key never written reads as not learnt.
bool Stored(Step step) {
  return platform::Prefs::GetInt(FirstLoopHints::kDoneKeys[static_cast<size_t>(step)], 0) != 0;
}

}  // namespace

// The bot plays the day while the test samples the lesson on show after each frame, collecting the
// order of lessons and counting two kinds of fault to compare with 0 at the end.
TEST(FirstLoopHints, LeadThroughTheLoopOnceAndLetEveryPressThrough) {
  GameRun run("Level01");
  ASSERT_TRUE(run.started);
  // Marks the first walk as done, as the lessons wait for it.
  platform::Prefs::SetInt(salon::FirstMoveHint::kWalkedKey, 1);
  run.engine->AddSubsystem(std::make_unique<salon::AutoplaySystem>(1, false));
  std::vector<Step> lessons;
  int shownAfterLearnt = 0, pressesStopped = 0;
  // The time limit ends the loop even if the day never finishes.
  while (platform::Time::NowPrecise() < 80 && !salon::UIManager::Instance()->gameEnd) {
    run.RunFor(1.0 / 60);
    const Step showing = Hints(run).Showing();
    if (showing == Step::Done) continue;
    // A lesson is noted when it changes, not per frame. One that came back after another would be
    // listed twice and fail the comparison below.
    if (lessons.empty() || lessons.back() != showing) lessons.push_back(showing);
    if (Stored(showing)) ++shownAfterLearnt;
    // A press on the line or under the arrow still reaches the joystick.
    const auto* line = Hints(run).caption->Owner().GetComponent<platform::RectTransform>();
    const platform::GameObject* hit =
        platform::UiSystem::HitTest(run.Scene(), line->ScreenRect().Center());
    // Hitting nothing counts as a stopped press too, since the joystick would not get it.
    if (!hit || hit->Name() != "Joystick") ++pressesStopped;
  }
  EXPECT_EQ(lessons, (std::vector<Step>{Step::Pickup, Step::Dye, Step::Serve, Step::Cash}));
  EXPECT_EQ(shownAfterLearnt, 0);
  EXPECT_EQ(pressesStopped, 0);
  for (Step step : {Step::Pickup, Step::Dye, Step::Serve, Step::Cash}) EXPECT_TRUE(Stored(step));
  EXPECT_EQ(FirstLoopHints::NextStep(), Step::Done);
  // Stopping the engine puts the preferences on disk; `run` itself must live on, because its data
  // folder is read next.
  run.engine.reset();
  EXPECT_NE(run.data.Read("prefs.json").find("FirstCashDone"), std::string::npos);
}

// Each case starts a new run, sets up what the player has already learnt and waits for the first
// lesson.
TEST(FirstLoopHints, ComeAfterTheJoystickOnTheFirstDayOnlyAndNeverAgain) {
  struct Case {
    const char* what;
    int32_t level;
    bool walked;
    std::vector<Step> learnt;
    Step first;  // the first lesson shown; Done: none
  };
  const Case cases[] = {
      {"a new player's first day", 1, true, {}, Step::Pickup},
      {"before the first walk the joystick hint has the screen", 1, false, {}, Step::Done},
      {"two lessons learnt on an earlier run", 1, true, {Step::Pickup, Step::Dye}, Step::Serve},
      {"every lesson learnt",
       1,
       true,
       {Step::Pickup, Step::Dye, Step::Serve, Step::Cash},
       Step::Done},
      {"the second day", 2, true, {}, Step::Done},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameRun run("Level01", "0.5 tap 540 1250\n");
    ASSERT_TRUE(run.started);
    if (c.walked) platform::Prefs::SetInt(salon::FirstMoveHint::kWalkedKey, 1);
    for (Step step : c.learnt)
      platform::Prefs::SetInt(FirstLoopHints::kDoneKeys[static_cast<size_t>(step)], 1);
    // The scene stays Level01 in all cases; the day is changed through the manager's number alone.
    salon::LevelManager::Instance()->currentLevel = c.level;
    Step first = Step::Done;
    // Nobody moves: the lesson on show stays the first one.
    while (platform::Time::NowPrecise() < 14 && first == Step::Done) {
      run.RunFor(1.0 / 60);
      first = Hints(run).Showing();
    }
    EXPECT_EQ(first, c.first);
    // The marker in the salon must agree with the lesson: active with one, inactive without.
    EXPECT_EQ(run.Scene().FindByPath("LevelFrame/LoopMarker")->ActiveSelf(), c.first != Step::Done);
  }
}
