/*
 * Checks in which frame a routine goes on after each kind of wait, and what ends it early. Small
 * coroutines write the frame number, or a count, into variables of the test each time they are
 * resumed, while the test moves the game on by a chosen number of frames and compares. A routine
 * runs at once up to its first wait and afterwards goes on at most one wait a frame. Its life
 * hangs on the component that started it: deactivating the object ends it for good. The coroutines
 * write through pointers and references, so those variables must outlive the frames being run.
 */
#include "platform/scene/Routine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/TestSupport.h"
#include "platform/base/Time.h"
#include "platform/scene/Tween.h"

namespace platform {
namespace {

using testsupport::TestEngine;
using Frames = std::vector<uint64_t>;

// An object to start routines on; it can also start one from its Update.
class RoutineHost : public Component {
  SALON_COMPONENT(RoutineHost)
 public:
  std::function<void()> onUpdate;
  void Update() override {
    // The callback is taken out before it is called, so it runs in one Update only, and one that
    // it sets anew meanwhile is kept for the next.
    if (onUpdate) std::exchange(onUpdate, {})();
  }
};

// Notes the frame at start and after each wait; the waits come from makeWait.
Routine NoteFrames(Frames* frames, int waits, std::function<WaitSeconds()> makeWait) {
  // This runs inside the StartRoutine call, before any wait. makeWait is a by-value parameter and
  // so lives in the coroutine's own state; a reference to the caller's temporary lambda would be
  // dead after the first wait.
  frames->push_back(Time::FrameCount());
  for (int i = 0; i < waits; ++i) {
    co_await makeWait();
    frames->push_back(Time::FrameCount());
  }
}

Routine NoteAfterNextFrames(Frames* frames, int waits) {
  frames->push_back(Time::FrameCount());
  for (int i = 0; i < waits; ++i) {
    co_await NextFrame{};
    frames->push_back(Time::FrameCount());
  }
}

// Counts after the wait, not before: starting leaves the count at 0, and three frames make it 3.
Routine CountForever(int* count) {
  while (true) {
    co_await NextFrame{};
    ++*count;
  }
}

class RoutineTest : public ::testing::Test {
 protected:
  RoutineTest() {
    hostObject = game.Scene().Create("Host");
    host = hostObject->AddComponent<RoutineHost>();
  }
  World& Scene() { return game.Scene(); }

  TestEngine game;
  GameObject* hostObject = nullptr;
  RoutineHost* host = nullptr;
};

TEST_F(RoutineTest, StartingRunsTheRoutineAtOnceUpToItsFirstWait) {
  game.Frames(3);
  Frames frames;
  host->StartRoutine(NoteAfterNextFrames(&frames, 2));
  EXPECT_EQ(frames, (Frames{3}));
  game.Frames(2);
  EXPECT_EQ(frames, (Frames{3, 4, 5}));
  EXPECT_EQ(Scene().Routines().Count(), 0u);
}

// Frames of 1/60 s; the routine starts between frames 3 and 4, at t = 0.05.
struct SecondsCase {
  // The deadline is counted from t = 0.05. For 0.02 s it is 0.07: frame 4 at 0.0667 is too early,
  // frame 5 at 0.0833 resumes. Zero and negative waits still last until frame 4.
  float seconds;
  uint64_t resumeFrame;
};

class WaitSecondsTest : public RoutineTest, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(WaitSecondsTest, ResumesOnTheFirstFrameAtOrAfterTheDeadline) {
  game.Frames(3);
  Frames frames;
  const float seconds = GetParam().seconds;
  host->StartRoutine(NoteFrames(&frames, 1, [seconds] { return WaitSeconds{seconds}; }));
  // Enough frames for the longest case, which resumes at frame 63, and for a second resume to show
  // up if there were one.
  game.Frames(70);
  EXPECT_EQ(frames, (Frames{3, GetParam().resumeFrame})) << "WaitSeconds " << seconds;
}

INSTANTIATE_TEST_SUITE_P(Routine, WaitSecondsTest,
                         ::testing::Values(SecondsCase{0, 4}, SecondsCase{-1, 4},
                                           SecondsCase{1.0f / 60, 4}, SecondsCase{0.02f, 5},
                                           SecondsCase{0.2f, 15}, SecondsCase{0.5f, 33},
                                           SecondsCase{1.0f, 63}));

TEST_F(RoutineTest, RepeatedWaitsAddUpWithoutLosingFrames) {
  Frames frames;
  host->StartRoutine(NoteFrames(&frames, 4, [] { return WaitSeconds{0.25f}; }));
  game.Frames(70);
  // 0.25 s is exactly 15 frames, so an error of one frame in any wait would shift the rest of the
  // list.
  EXPECT_EQ(frames, (Frames{0, 15, 30, 45, 60}));
}

TEST_F(RoutineTest, AZeroWaitBegunDuringUpdateDoesNotEndInTheSameFrame) {
  game.Frames(1);
  Frames zeroWait, nextFrame;
  host->onUpdate = [&] {
    host->StartRoutine(NoteFrames(&zeroWait, 1, [] { return WaitSeconds{0}; }));
    host->StartRoutine(NoteAfterNextFrames(&nextFrame, 3));
  };
  game.Frames(1);  // frame 2: both start in Update, before the routine stage
  EXPECT_EQ(zeroWait, (Frames{2}));
  EXPECT_EQ(nextFrame, (Frames{2}));
  // Three frames let the zero wait end once while the other routine takes one step in each.
  game.Frames(3);
  EXPECT_EQ(zeroWait, (Frames{2, 3}));
  EXPECT_EQ(nextFrame, (Frames{2, 3, 4, 5}));
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrameFromTheNextFrameOn) {
  bool ready = true;  // already true: still not inside the call that began the wait
  int checks = 0;
  Frames frames;
  // The captures live in the lambda object, not in the coroutine, so the lambda has to stay in
  // scope for as long as the routine can run.
  auto routine = [&]() -> Routine {
    frames.push_back(Time::FrameCount());
    co_await WaitUntil{[&] {
      ++checks;
      return ready;
    }};
    frames.push_back(Time::FrameCount());
    ready = false;
    co_await WaitUntil{[&] {
      ++checks;
      return ready;
    }};
    frames.push_back(Time::FrameCount());
  };
  game.Frames(2);
  host->StartRoutine(routine());
  EXPECT_EQ(checks, 0);
  game.Frames(1);
  EXPECT_EQ(frames, (Frames{2, 3}));
  // Frame 3 ended the first wait and began the second. Frames 4 to 7 then check the new condition
  // once each.
  checks = 0;
  game.Frames(4);
  EXPECT_EQ(checks, 4);
  EXPECT_EQ(frames.size(), 2u);
  ready = true;
  game.Frames(1);
  EXPECT_EQ(frames, (Frames{2, 3, 8}));
}

TEST_F(RoutineTest, WaitForTweenResumesOnceTheTweenHasEnded) {
  game.Frames(1);
  TweenHandle tween = Tweens::Move(*hostObject, Vec3(1, 0, 0), 0.25f);
  Frames frames;
  uint64_t tweenEnded = 0;
  auto routine = [&]() -> Routine {
    co_await WaitForTween{tween};
    frames.push_back(Time::FrameCount());
  };
  host->StartRoutine(routine());
  // The tween lasts 15 frames; the limit of 30 keeps the test from looping for ever if the routine
  // never resumes.
  for (int i = 0; i < 30 && frames.empty(); ++i) {
    game.Frames(1);
    // Notes the first frame after which the tween is no longer active, and only that one.
    if (!tween.IsActive() && !tweenEnded) tweenEnded = Time::FrameCount();
  }
  ASSERT_NE(tweenEnded, 0u);
  ASSERT_EQ(frames.size(), 1u);
  // Tweens advance after routines in the frame, so the routine sees the end one frame on.
  EXPECT_EQ(frames[0], tweenEnded + 1);
  EXPECT_EQ(hostObject->Position(), Vec3(1, 0, 0));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesForGood) {
  GameObject* child = Scene().Create("Child", hostObject);
  auto* childHost = child->AddComponent<RoutineHost>();
  int hostCount = 0, childCount = 0;
  host->StartRoutine(CountForever(&hostCount));
  childHost->StartRoutine(CountForever(&childCount));
  game.Frames(3);
  ASSERT_EQ(hostCount, 3);
  ASSERT_EQ(childCount, 3);

  hostObject->SetActive(false);  // the child goes inactive with it
  // The routines are dropped inside SetActive, before another frame runs.
  EXPECT_EQ(Scene().Routines().Count(), 0u);
  game.Frames(2);
  hostObject->SetActive(true);
  game.Frames(3);
  EXPECT_EQ(hostCount, 3);
  EXPECT_EQ(childCount, 3);
  // An inactive object cannot start one.
  hostObject->SetActive(false);
  // The handle returned tests as false, and the body does not run.
  EXPECT_FALSE(host->StartRoutine(CountForever(&hostCount)));
  EXPECT_EQ(Scene().Routines().Count(), 0u);
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectStopsRightThere) {
  bool ranPastTheSwitch = false;
  auto routine = [&]() -> Routine {
    co_await NextFrame{};
    // The routine is running while it is stopped here. It gets as far as its next wait and no
    // further.
    hostObject->SetActive(false);
    co_await NextFrame{};
    ranPastTheSwitch = true;
  };
  host->StartRoutine(routine());
  game.Frames(1);
  // Active again, so a routine that had merely been paused would show itself in the frames that
  // follow.
  hostObject->SetActive(true);
  game.Frames(3);
  EXPECT_FALSE(ranPastTheSwitch);
  EXPECT_EQ(Scene().Routines().Count(), 0u);
}

TEST_F(RoutineTest, AWaitConditionThatDeactivatesItsObjectEndsTheRoutineThere) {
  int checks = 0;
  bool resumed = false;
  auto routine = [&]() -> Routine {
    co_await WaitUntil{[&] {
      ++checks;
      hostObject->SetActive(false);
      // Answers true, yet the routine must not go on: the deactivation outweighs the condition
      // that was met.
      return true;
    }};
    resumed = true;
  };
  host->StartRoutine(routine());
  game.Frames(1);
  hostObject->SetActive(true);
  game.Frames(2);
  EXPECT_EQ(checks, 1);
  EXPECT_FALSE(resumed);
  EXPECT_EQ(Scene().Routines().Count(), 0u);
}

TEST_F(RoutineTest, StopEndsOneRoutineAndStopAllRoutinesEndsTheComponentsOwn) {
  // A second component on the same object shows that StopAllRoutines ends the routines of the
  // component it is called on and leaves its neighbour's alone.
  auto* other = hostObject->AddComponent<RoutineHost>();
  int first = 0, second = 0, third = 0;
  RoutineHandle firstHandle = host->StartRoutine(CountForever(&first));
  host->StartRoutine(CountForever(&second));
  other->StartRoutine(CountForever(&third));
  game.Frames(1);
  Scene().Routines().Stop(firstHandle);
  game.Frames(1);
  host->StopAllRoutines();
  game.Frames(1);
  // The first is stopped after one frame, the second after two, and the other component's runs
  // through all three.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(third, 3);
}

TEST_F(RoutineTest, ARoutineStartedByARoutineWaitsItsOwnTurn) {
  Frames inner;
  auto outer = [&]() -> Routine {
    co_await NextFrame{};
    host->StartRoutine(NoteAfterNextFrames(&inner, 1));
  };
  host->StartRoutine(outer());
  game.Frames(1);
  // Started in the middle of frame 1, the inner routine notes that frame at once but is not
  // resumed in it.
  EXPECT_EQ(inner, (Frames{1}));
  game.Frames(1);
  EXPECT_EQ(inner, (Frames{1, 2}));
}

}  // namespace
}  // namespace platform
