/*
 * Checks the easing curves and the tweens that play them by stepping time by hand and comparing
 * values with worked-out results. The ease tests call Evaluate directly. The tween tests share a
 * fixture with its own world, one target object and a frame counter. They start a tween, advance
 * it with Step and then look at the object, the handle and the completion count. Nothing moves
 * between steps, so a test can stop one frame before an expected event, check that it has not
 * happened, and take the last frame separately.
 */
#include "platform/scene/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/scene/World.h"

namespace platform {
namespace {

// At this step 15 frames make 0.25 s, 30 make half a second and 60 make one second; the frame
// counts in the tests are derived from that.
constexpr float kFrame = 1.0f / 60.0f;

// --- eases

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

TEST(EaseTest, KnownPoints) {
  // The values follow from the curve formulas. InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and
  // OutBounce first touches 1 at 1 / 2.75, where its first arc ends. InBack is negative at 0.5
  // because it pulls back before moving forward.
  const EaseCase cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::OutBounce, 1 / 2.75f, 1.0f},
      {Ease::OutBounce, 0.5f, 0.765625f},
  };
  for (const EaseCase& c : cases) {
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f)
        << "ease " << static_cast<int>(c.ease) << " at " << c.t;
  }
}

TEST(EaseTest, EveryCurveEndsExactlyAndClampsOutsideTheRun) {
  // The loop covers the enumerators from 0 to OutElastic, so an ease declared after OutElastic
  // would go untested until this bound is moved.
  for (int i = 0; i <= static_cast<int>(Ease::OutElastic); ++i) {
    const auto ease = static_cast<Ease>(i);
    // Exact comparison is deliberate: a curve that ended at 0.9999 would leave a finished tween
    // just short of its end value.
    EXPECT_EQ(Evaluate(ease, 0), 0.0f) << i;
    EXPECT_EQ(Evaluate(ease, 1), 1.0f) << i;
    EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f) << i;
    EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f) << i;
  }
}

TEST(EaseTest, OutBackOvershootsByAboutTenPercent) {
  EXPECT_NEAR(Evaluate(Ease::OutBack, 0.7f), 1.0802f, 1e-4f);
  float peak = 0;
  // The peak lies near t = 0.58, not at a round number, so the curve is sampled in thousandths to
  // find it.
  for (int i = 0; i <= 1000; ++i) peak = std::max(peak, Evaluate(Ease::OutBack, i / 1000.0f));
  EXPECT_NEAR(peak, 1.0998f, 1e-3f);
}

// --- tweens

class TweenTest : public ::testing::Test {
 protected:
  // The static Tweens calls take no world argument, so the fixture's world is made current before
  // a test uses them.
  TweenTest() {
    World::SetCurrent(&world);
    object = world.Create("chair");
  }

  // The frame number goes up with each update and carries on across calls, so no two updates of
  // one test share a number. The first one is 1.
  void Step(int frames = 1, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) world.Tweens().Update(dt, frame++);
  }

  // A plain number tweened on the chair; loops and timing read easiest on a float.
  TweenHandle TweenValue(float end, float duration) {
    // The chair is just the target the tween is tied to. The number itself lives in the fixture
    // and is reached through the two lambdas.
    return Tweens::Float(
        *object, [this] { return value; }, [this](float v) { value = v; }, end, duration);
  }

  World world;
  GameObject* object = nullptr;
  uint64_t frame = 1;
  float value = 0;
};

TEST_F(TweenTest, CompletesOnTheFrameTheDurationIsReached) {
  Step(3);  // the tween starts at some frame F, not at the very first one
  int completions = 0;
  TweenHandle tween =
      Tweens::Move(*object, Vec3(1, 2, 3), 0.25f).OnComplete([&] { ++completions; });
  // 14 frames are about 0.233 s, one short of the 15 that make up 0.25 s.
  Step(14);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_NE(object->Position(), Vec3(1, 2, 3));
  EXPECT_EQ(completions, 0);
  Step();
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(object->Position(), Vec3(1, 2, 3));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(world.Tweens().Count(), 0u);
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheNextUpdateNotAtOnce) {
  bool completed = false;
  // OnComplete is attached after Scale returns, so a tween that finished inside Scale would end
  // before its callback was known.
  Tweens::Scale(*object, 3.0f, 0).OnComplete([&] { completed = true; });
  EXPECT_EQ(object->LocalScale(), Vec3(1));
  EXPECT_FALSE(completed);
  Step();
  EXPECT_EQ(object->LocalScale(), Vec3(3));
  EXPECT_TRUE(completed);
}

TEST_F(TweenTest, TweenStartedByACompletionWaitsForTheNextFrame) {
  GameObject* other = world.Create("mirror");
  TweenHandle follow;
  Tweens::Move(*object, Vec3(1, 0, 0), 0).OnComplete([&] {
    // This runs inside the world's update, so the new tween is added while the existing ones are
    // being advanced.
    follow = Tweens::LocalMoveX(*other, 1, 1).SetEase(Ease::Linear);
  });
  Step();
  ASSERT_TRUE(follow.IsActive());
  EXPECT_EQ(other->LocalPosition().x, 0);
  // The first frame of its own takes the follower 1/60 of the way; the 59 after it complete the
  // second.
  Step();
  EXPECT_NEAR(other->LocalPosition().x, kFrame, 1e-6f);
  Step(59);
  EXPECT_FALSE(follow.IsActive());
  EXPECT_EQ(other->LocalPosition().x, 1);
}

TEST_F(TweenTest, ATweenKilledByAnEarlierCallbackDoesNotRunAfterwards) {
  GameObject* other = world.Create("mirror");
  // Declared before the killer because its callback captures the variable by reference; the handle
  // is filled in on the line after.
  TweenHandle later;
  Tweens::Move(*object, Vec3(1), 0).OnComplete([&] { later.Kill(); });
  later = Tweens::LocalMove(*other, Vec3(5), 1);  // after the killer in the update order
  // The killer finishes first and removes the other tween within the same update, before that
  // tween has had its turn to write a position.
  Step();
  EXPECT_FALSE(later.IsActive());
  EXPECT_EQ(other->LocalPosition(), Vec3(0));
}

TEST_F(TweenTest, KillLeavesTheValueWhileCompleteJumpsToTheEnd) {
  struct Case {
    const char* name;
    void (*stop)(TweenHandle&);
    bool expectEnd;
  };
  const Case cases[] = {
      {"Kill()", [](TweenHandle& t) { t.Kill(); }, false},
      {"Kill(true)", [](TweenHandle& t) { t.Kill(true); }, true},
      {"Complete()", [](TweenHandle& t) { t.Complete(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before left the object at x = 4 or midway, so it is put back to give each case the
    // same start.
    object->SetLocalPosition(Vec3(0));
    int completions = 0;
    TweenHandle tween = Tweens::Move(*object, Vec3(4, 0, 0), 1).OnComplete([&] { ++completions; });
    Step(30);
    // The position is read rather than computed, which keeps the test independent of the default
    // ease.
    const Vec3 midway = object->Position();
    c.stop(tween);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(object->Position(), c.expectEnd ? Vec3(4, 0, 0) : midway);
    EXPECT_EQ(completions, c.expectEnd ? 1 : 0);
    Step(60);  // gone for good: nothing moves, nothing runs again
    EXPECT_EQ(object->Position(), c.expectEnd ? Vec3(4, 0, 0) : midway);
    EXPECT_EQ(completions, c.expectEnd ? 1 : 0);
  }
}

TEST_F(TweenTest, PausedTweenHoldsStillUntilPlayed) {
  bool completed = false;
  TweenHandle tween = TweenValue(1, 1).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
  Step(30);
  const float held = value;
  tween.Pause();
  // Two seconds, twice the duration: a pause that let time run on would have finished the tween
  // here.
  Step(120);
  EXPECT_EQ(value, held);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_TRUE(world.Tweens().IsAlive(tween.Id()));
  EXPECT_FALSE(completed);
  tween.Play();
  // 30 frames before the pause and 29 after it make 59, so one frame of playing time is still
  // owed.
  Step(29);
  EXPECT_FALSE(completed);
  Step();
  EXPECT_TRUE(completed);
  EXPECT_EQ(value, 1);
}

TEST_F(TweenTest, CompletingAPausedTweenStillCompletesIt) {
  bool completed = false;
  TweenHandle tween = TweenValue(1, 1).OnComplete([&] { completed = true; });
  Step(10);
  tween.Pause();
  // No step follows, so the end value and the callback must both come from within this call.
  tween.Complete();
  EXPECT_TRUE(completed);
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, DelayedTweenStartsFromTheValueAfterTheDelay) {
  Tweens::Move(*object, Vec3(10, 0, 0), 1).SetDelay(0.5f).SetEase(Ease::Linear);
  Step(15);
  EXPECT_EQ(object->Position(), Vec3(0));  // the delay leaves the value alone
  // The start value is read when the delay ends, not when the tween is made. Half of the run from
  // 6 to 10 is 8; a start taken at creation would give 5.
  object->SetPosition(Vec3(6, 0, 0));
  Step(15);  // the delay ends here
  Step(30);  // half of the run
  EXPECT_NEAR(object->Position().x, 8, 1e-4f);
  Step(30);
  EXPECT_EQ(object->Position(), Vec3(10, 0, 0));
}

TEST_F(TweenTest, CompletingBeforeTheDelayEndsStillLandsOnTheEnd) {
  bool completed = false;
  Tweens::Scale(*object, 2.0f, 1).SetDelay(5).OnComplete([&] { completed = true; });
  Step();
  // The return value is the number of tweens completed. The call skips what is left of the 5 s
  // delay as well as the run.
  EXPECT_EQ(Tweens::CompleteTarget(*object), 1);
  EXPECT_EQ(object->LocalScale(), Vec3(2));
  EXPECT_TRUE(completed);
}

TEST_F(TweenTest, RestartLoopsReplayFromTheStartAndCompleteOnce) {
  int completions = 0;
  TweenValue(8, 1).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completions; });
  // Steps of 0.25 s add up without rounding in binary. 1.25 s is 0.25 into the second run, and a
  // quarter of 8 is 2.
  Step(5, 0.25f);  // 1.25 s: a quarter into the second run
  EXPECT_FLOAT_EQ(value, 2);
  Step(6, 0.25f);  // 2.75 s
  EXPECT_FLOAT_EQ(value, 6);
  EXPECT_EQ(completions, 0);
  Step(1, 0.25f);
  EXPECT_EQ(value, 8);
  EXPECT_EQ(completions, 1);
  // Two further seconds show that a finished loop neither starts again nor reports twice.
  Step(8, 0.25f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, YoyoLoopsPlayOddRunsBackwardsInTime) {
  int completions = 0;
  // Backward runs replay the forward curve in reverse: OutQuad at 0.75 on the way back.
  TweenValue(1, 1).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completions; });
  Step(4, 0.25f);
  EXPECT_EQ(value, 1);
  Step(1, 0.25f);
  // 1.25 s is 0.25 into the backward run, so the curve is read at 1 - 0.25 = 0.75, giving 0.9375.
  // Easing the way back afresh would give 1 - 0.4375 = 0.5625. No ease was set, so this also pins
  // OutQuad as the default.
  EXPECT_FLOAT_EQ(value, Evaluate(Ease::OutQuad, 0.75f));
  Step(3, 0.25f);
  EXPECT_EQ(value, 0);  // an even number of yoyo runs ends where it began
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteByThemselves) {
  int completions = 0;
  TweenHandle tween =
      TweenValue(1, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
        ++completions;
      });
  Step(100, 0.25f);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_EQ(completions, 0);
  Step(10, 0.25f);  // 27.5 s: halfway back in a backward run
  // After 27.5 s, 27 runs are done. Counting from zero, run 27 is odd and so plays backwards.
  EXPECT_FLOAT_EQ(value, 0.5f);
  tween.Complete();  // the end of the current run, which is the start value
  EXPECT_EQ(value, 0);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DestroyedTargetTakesItsTweensWithoutCallbacks) {
  GameObject* doomed = world.Create("doomed");
  bool completed = false;
  TweenHandle running = Tweens::Move(*doomed, Vec3(1), 1).OnComplete([&] { completed = true; });
  TweenHandle paused = Tweens::Scale(*doomed, 2.0f, 1).OnComplete([&] { completed = true; });
  // A paused tween is not being advanced, so its removal must not depend on its taking another
  // step.
  paused.Pause();
  Step(10);
  world.Destroy(*doomed);
  world.FlushDestroyed(0);
  Step();
  EXPECT_FALSE(running.IsActive());
  EXPECT_FALSE(paused.IsActive());
  EXPECT_FALSE(completed);
  EXPECT_EQ(world.Tweens().Count(), 0u);
  running.Complete();  // handles to dead tweens ignore every call
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, TargetsAndIdsSelectWhichTweensAreTouched) {
  GameObject* other = world.Create("mirror");
  TweenHandle a = Tweens::Move(*object, Vec3(1), 1).SetId("wobble");
  TweenHandle b = Tweens::Scale(*object, 2.0f, 1);
  TweenHandle c = Tweens::Move(*other, Vec3(1), 1).SetId("wobble");
  EXPECT_EQ(Tweens::PauseId("wobble"), 2);
  // The count includes b, which was not paused: it reports the tweens matched, not those whose
  // state changed. c stays paused.
  EXPECT_EQ(world.Tweens().PlayTarget(*object), 2);
  EXPECT_EQ(Tweens::KillId("nobody"), 0);
  EXPECT_EQ(Tweens::KillTarget(*object), 2);
  EXPECT_FALSE(a.IsActive());
  EXPECT_FALSE(b.IsActive());
  EXPECT_TRUE(c.IsActive());
  // Only c is left under this id, since a went with its target. It is still paused and lands on
  // its end all the same.
  EXPECT_EQ(Tweens::CompleteId("wobble"), 1);
  EXPECT_EQ(other->Position(), Vec3(1));
  EXPECT_EQ(world.Tweens().Count(), 0u);
}

TEST_F(TweenTest, MoveAxisLeavesTheOtherAxesToOthers) {
  Tweens::MoveY(*object, 4, 1).SetEase(Ease::Linear);
  Step(30);
  // x and z are changed halfway through. A MoveY that wrote back a whole stored position would
  // undo them on the next frame.
  object->SetPosition(Vec3(7, object->Position().y, -3));
  Step(30);
  EXPECT_EQ(object->Position(), Vec3(7, 4, -3));
}

TEST_F(TweenTest, IntRoundsToTheNearestWhole) {
  int32_t coins = 10;
  Tweens::Int(
      *object, [&] { return coins; }, [&](int32_t v) { coins = v; }, 13, 1)
      .SetEase(Ease::Linear);
  // Cutting off the fraction would give 11 here.
  Step(30);  // 11.5 rounds up
  EXPECT_EQ(coins, 12);
  Step(30);
  EXPECT_EQ(coins, 13);
}

TEST_F(TweenTest, JumpPeaksAtHalfTimeAndLandsExactly) {
  object->SetPosition(Vec3(0, 1, 0));
  Tweens::Jump(*object, Vec3(4, 1, 0), 2, 1, 1).SetEase(Ease::Linear);
  Step(30);
  EXPECT_NEAR(object->Position().x, 2, 1e-4f);
  EXPECT_NEAR(object->Position().y, 3, 1e-4f);  // jumpPower above the straight line
  Step(30);
  EXPECT_EQ(object->Position(), Vec3(4, 1, 0));

  Tweens::Jump(*object, Vec3(0, 1, 0), 2, 2, 1).SetEase(Ease::Linear);
  // Two hops share the one second, so each lasts 30 frames and peaks after 15.
  Step(15);
  EXPECT_NEAR(object->Position().y, 3, 1e-4f);  // top of the first of two hops
  Step(15);
  EXPECT_NEAR(object->Position().y, 1, 1e-4f);  // touching down between them
}

TEST_F(TweenTest, PunchSwingsOutAndReturnsExactlyToRest) {
  object->SetLocalPosition(Vec3(1, 1, 1));
  // Without elasticity the swings never go back past the rest value.
  Tweens::PunchPosition(*object, Vec3(2, 0, 0), 1, 4, 0);
  float highest = 1;
  for (int i = 0; i < 59; ++i) {
    Step();
    // The rest value is x = 1 and the punch points towards positive x, so a smaller x would mean a
    // swing past rest.
    EXPECT_GE(object->LocalPosition().x, 1.0f);
    highest = std::max(highest, object->LocalPosition().x);
  }
  EXPECT_GT(highest, 2.0f);
  Step();
  EXPECT_EQ(object->LocalPosition(), Vec3(1, 1, 1));

  const Quat rest = FromEuler(Vec3(0, 30, 0));
  object->SetLocalRotation(rest);
  Tweens::PunchRotation(*object, Vec3(0, 45, 0), 0.5f);
  Step(10);
  EXPECT_NE(object->LocalRotation(), rest);
  // 10 and 20 frames make the 0.5 s of the punch. The exact match rules out rounding left over
  // from the swings.
  Step(20);
  EXPECT_EQ(object->LocalRotation(), rest);
}

TEST_F(TweenTest, ShakeStaysWithinStrengthAndReturnsExactlyToRest) {
  const Vec3 rest(2, 0, 5);
  const Vec3 strength(0.5f, 0.25f, 0);
  auto shakeOnce = [&](uint64_t seed) {
    // The generator is seeded again before each shake; without this the second call would carry on
    // from where the first left it.
    world.Tweens().SetSeed(seed);
    object->SetLocalPosition(rest);
    Tweens::ShakePosition(*object, 1, strength);
    std::vector<Vec3> path;
    for (int i = 0; i < 59; ++i) {
      Step();
      const Vec3 offset = object->LocalPosition() - rest;
      EXPECT_LE(std::abs(offset.x), strength.x + 1e-5f);
      EXPECT_LE(std::abs(offset.y), strength.y + 1e-5f);
      EXPECT_EQ(offset.z, 0);  // no strength, no shake on that axis
      path.push_back(offset);
    }
    Step();
    EXPECT_EQ(object->LocalPosition(), rest);
    return path;
  };
  const std::vector<Vec3> first = shakeOnce(7);
  float farthest = 0;
  for (const Vec3& offset : first) farthest = std::max(farthest, glm::length(offset));
  // A shake that did nothing would pass the limits above, so some visible movement is required
  // too.
  EXPECT_GT(farthest, 0.1f);
  EXPECT_EQ(shakeOnce(7), first);  // the same seed shakes the same way
}

// Sums the frame-to-frame yaw changes, so whole turns count.
float TravelledYaw(const std::vector<float>& yaws) {
  float total = 0;
  for (size_t i = 1; i < yaws.size(); ++i) {
    float delta = yaws[i] - yaws[i - 1];
    // A step across the 0/360 seam is undone here: from 5 to 355 reads as +350 and becomes -10.
    // This holds while the real turn per sample stays under 180 degrees; the spin below makes 7.5.
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    total += delta;
  }
  return total;
}

TEST_F(TweenTest, EulerNumbersSpinThroughEveryDegreeWhileShortestTakesTheShortWay) {
  struct Case {
    RotateMode mode;
    float expectedTravel;
  };
  // -450 is one full turn back plus -90, so both modes end in the same orientation and differ in
  // the distance travelled.
  for (const Case& c : {Case{RotateMode::EulerNumbers, -450}, Case{RotateMode::Shortest, -90}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    object->SetLocalRotation(Identity());
    Tweens::LocalRotate(*object, Vec3(0, -450, 0), 1, c.mode).SetEase(Ease::Linear);
    // The yaw before the first step is included, so that 61 samples give 60 changes and the first
    // frame's turn counts.
    std::vector<float> yaws{object->LocalEulerAngles().y};
    for (int i = 0; i < 60; ++i) {
      Step();
      yaws.push_back(object->LocalEulerAngles().y);
    }
    EXPECT_NEAR(TravelledYaw(yaws), c.expectedTravel, 0.05f);
    EXPECT_NEAR(yaws.back(), 270, 0.01f);
  }
}

}  // namespace
}  // namespace platform
