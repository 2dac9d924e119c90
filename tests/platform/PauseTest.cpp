// A paused game: game time, physics, routines and tweens stand still while frames, input
// scripts and the tweens made to ignore the pause go on; a new scene runs again.
#include <gtest/gtest.h>

#include "../support/TestSupport.h"
#include "platform/base/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Tween.h"

namespace platform {
namespace {

using testsupport::TempDir;
using testsupport::TestEngine;

// Counts separately what game time drives (fixed steps, routine resumes) and what a paused frame
// still does: Update runs and sees key presses.
class PauseProbe : public Component {
  SALON_COMPONENT(PauseProbe)
 public:
  int fixedSteps = 0;
  int routineSteps = 0;
  int spacePresses = 0;
  void Start() override { StartRoutine(EveryFrame()); }
  void FixedUpdate() override { ++fixedSteps; }
  void Update() override { spacePresses += Input::GetKeyDown(Key::Space); }

 private:
  Routine EveryFrame() {
    while (true) {
      // The wait comes before the count, so routineSteps counts resumes and not the start of the
      // routine.
      co_await NextFrame{};
      ++routineSteps;
    }
  }
};

TEST(Pause, OnlyTheUnscaledPartsMoveWhileTheGameIsPaused) {
  TempDir dir;
  // Six frames run before the pause, so a press at 1.0 s falls inside the 60 paused frames that
  // follow.
  dir.Write("input.txt", "1.0 key Space\n");
  EngineConfig config;
  config.inputFile = dir.PathOf("input.txt");
  TestEngine game(R"({"objects": []})", config);
  ASSERT_TRUE(game.started);
  TypeRegistry::Get().Register<PauseProbe>();
  GameObject& probe = *game.Scene().Create("Probe");
  auto& counts = *probe.AddComponent<PauseProbe>();
  GameObject& slide = *game.Scene().Create("Slide");
  GameObject& panel = *game.Scene().Create("Panel");
  // The two tweens differ only in SetUnscaled, and at 0.1 s of their 1 s both still have way to
  // go.
  Tweens::MoveX(slide, 10, 1.0f);
  Tweens::MoveX(panel, 10, 1.0f).SetUnscaled();
  game.Frames(6);  // 0.1 s
  const float slideBefore = slide.Position().x, panelBefore = panel.Position().x;
  const int fixedBefore = counts.fixedSteps, routineBefore = counts.routineSteps;
  const double gameTime = Time::NowPrecise();

  Time::SetTimeScale(0);
  for (int i = 0; i < 60; ++i) {  // through the script's event at 1.0 s since the start
    game.Frames(1);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
  }
  EXPECT_TRUE(Time::Paused());
  EXPECT_EQ(Time::NowPrecise(), gameTime);
  // 6 frames before the pause and 60 during it, at 60 per second, make 1.1 s of real time.
  EXPECT_NEAR(Time::SinceStartupPrecise(), 66.0 / 60.0, 1e-9);
  EXPECT_EQ(slide.Position().x, slideBefore);
  EXPECT_EQ(counts.fixedSteps, fixedBefore);
  EXPECT_EQ(counts.routineSteps, routineBefore);
  EXPECT_GT(panel.Position().x, panelBefore);
  EXPECT_EQ(counts.spacePresses, 1) << "the input script runs on its own clock";

  Time::SetTimeScale(1);
  game.Frames(6);
  EXPECT_GT(slide.Position().x, slideBefore);
  EXPECT_GT(counts.fixedSteps, fixedBefore);
  EXPECT_GT(counts.routineSteps, routineBefore);
  // Game time goes on from where it stood: six frames add 0.1 s, and the paused second is not
  // caught up.
  EXPECT_NEAR(Time::NowPrecise(), gameTime + 0.1, 1e-6);

  // Paused again first, so that the last check passes only if loading the scene lifts the pause.
  Time::SetTimeScale(0);
  game.engine.LoadScene(0);
  game.Frames(1);
  EXPECT_FALSE(Time::Paused()) << "a new scene runs at the game's pace";
}

}  // namespace
}  // namespace platform
