// The result extras: the gauge's label and swing, the bonus message tiers and their window,
// the stored ball count, and the authored tween animation that the bonus message plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../support/GameRun.h"
#include "platform/base/Prefs.h"
#include "platform/base/Time.h"
#include "platform/ui/TweenAnimation.h"
#include "results/BallAmountText.h"
#include "results/BetterThanChartController.h"
#include "results/BonusTextManager.h"

using platform::Vec3;
using testsupport::GameRun;

namespace {

constexpr const char* kScene = "scenes/tests/ResultsScore.json";

// Neither lookup is checked for null, so this works only with a scene that has an object named
// Gauge carrying the component.
salon::BetterThanChartController& Gauge(GameRun& run) {
  return *run.Find("Gauge")->GetComponent<salon::BetterThanChartController>();
}

}  // namespace

struct PercentageCase {
  float percentage;
  const char* label;
};

class GaugeLabel : public ::testing::TestWithParam<PercentageCase> {};

TEST_P(GaugeLabel, ShowsThePercentageTruncatedTowardZero) {
  GameRun run(kScene);
  run.RunUntil(0.1);
  salon::BetterThanChartController& gauge = Gauge(run);
  // Set by hand instead of through Activate, so no swing runs and a single frame is enough to
  // refresh the label from the percentage.
  gauge.isActive = true;
  gauge.percentage = GetParam().percentage;
  run.RunFor(1.0 / 60);
  EXPECT_EQ(gauge._text->text, GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Gauge, GaugeLabel,
                         ::testing::Values(PercentageCase{33, "33%"}, PercentageCase{33.9f, "33%"},
                                           PercentageCase{-0.5f, "0%"},
                                           PercentageCase{-1.5f, "-1%"},
                                           PercentageCase{100.99f, "100%"}));

// The scene's gauge rests at 33 % and 0 degrees for 1000 points. With 1400 points it gains 400 *
// 0.05 = 20 and reaches 53, turning 400 * -0.15 = -60 degrees. With 600 points both changes
// reverse, giving 13 and 60.
struct SwingCase {
  int points;
  float percentage;
  float degree;
};

class GaugeSwing : public ::testing::TestWithParam<SwingCase> {};

TEST_P(GaugeSwing, EndsOnTheValuesForThePointsAboveAThousand) {
  GameRun run(kScene);
  run.RunUntil(0.1);
  salon::BetterThanChartController& gauge = Gauge(run);
  EXPECT_EQ(gauge._text->text, "33%");
  gauge.Activate(GetParam().points, 1.0f);
  // Just past the one second given to Activate, so pop-in and swing are both over and the end
  // values can be compared.
  run.RunFor(1.05);
  EXPECT_EQ(gauge.Owner().LocalScale(), Vec3(1));
  EXPECT_FLOAT_EQ(gauge.percentage, GetParam().percentage);
  EXPECT_NEAR(gauge.degree, GetParam().degree, 1e-3);
  // The needle turns about its forward axis to the angle.
  const platform::Quat expected = platform::FromEuler(Vec3(0, 0, GetParam().degree));
  // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1.
  // The absolute value accepts both.
  EXPECT_NEAR(std::abs(glm::dot(gauge.pin->LocalRotation(), expected)), 1.0f, 1e-5f);
}

// The scene's gauge gains 0.05 % and turns -0.15 degrees per point above 1000.
INSTANTIATE_TEST_SUITE_P(Gauge, GaugeSwing,
                         ::testing::Values(SwingCase{1000, 33, 0}, SwingCase{1400, 53, -60},
                                           SwingCase{600, 13, 60}));

// Tiers are 25 boxes wide with three messages each. 50 boxes reach the second tier, which starts
// at message 3, and 124 are still in the fourth, starting at 9. From 125 on the fifth tier
// applies, and 400 boxes get no higher than its first index, 12.
struct TierCase {
  int boxes;
  int first;  // first message of the tier; negative: no message
};

class BonusTiers : public ::testing::TestWithParam<TierCase> {};

TEST_P(BonusTiers, PickAMessageOfTheTierWhenTheWindowCloses) {
  const TierCase& c = GetParam();
  GameRun run(kScene);
  run.RunUntil(0.1);
  salon::BonusTextManager& bonus = *salon::BonusTextManager::Instance();
  // Opening the window already counts one box, which is why the loop below starts at 1 and adds
  // one fewer than the case names.
  bonus.Countable();
  for (int i = 1; i < c.boxes; ++i) bonus.Count();
  // No frame has run since the window opened, so this is its opening time. The checks fall 0.05 s
  // before and 0.02 s after it closes.
  const double opened = platform::Time::NowPrecise();
  run.RunUntil(opened + bonus.countTimer - 0.05);
  EXPECT_TRUE(bonus.isCounting);
  EXPECT_EQ(bonus._text->text, "");
  run.RunUntil(opened + bonus.countTimer + 0.02);
  // The window has closed and counting starts again from nothing.
  EXPECT_FALSE(bonus.isCounting);
  EXPECT_EQ(bonus.poppedBoxAmount, 0);
  // A box popped outside a window must not be counted.
  bonus.Count();
  EXPECT_EQ(bonus.poppedBoxAmount, 0);

  platform::GameObject& message = bonus._text->Owner();
  // Below the first tier there is no message to look up, so the case ends here after making sure
  // that nothing grows on screen.
  if (c.first < 0) {
    EXPECT_EQ(bonus._text->text, "");
    run.RunFor(1.0);
    EXPECT_EQ(message.LocalScale(), Vec3(0));
    return;
  }
  const auto& texts = bonus.bonusTexts;
  const auto shown = std::find(texts.begin(), texts.end(), bonus._text->text);
  ASSERT_NE(shown, texts.end());
  const int index = static_cast<int>(shown - texts.begin());
  // Any of the tier's three messages may be picked, so only the range can be checked.
  EXPECT_GE(index, c.first);
  EXPECT_LE(index, c.first + 2);
  // About 2.25 s on screen: 1 s growing, 1 s held, 0.25 s shrinking.
  run.RunFor(1.9);
  // About 1.92 s after the window closed the message is still held at full size. The next check,
  // at about 2.32 s, is just past its end.
  EXPECT_EQ(message.LocalScale(), Vec3(1));
  run.RunFor(0.4);
  EXPECT_EQ(message.LocalScale(), Vec3(0));
}

INSTANTIATE_TEST_SUITE_P(Bonus, BonusTiers,
                         ::testing::Values(TierCase{24, -1}, TierCase{25, 0}, TierCase{49, 0},
                                           TierCase{50, 3}, TierCase{124, 9}, TierCase{125, 12},
                                           TierCase{400, 12}));

// The boxes per tier act as a divisor, so zero needs an answer of its own: a negative index, which
// means no message.
TEST(Bonus, NoTierWhenBoxesPerTierIsZero) {
  EXPECT_LT(salon::BonusTextManager::FirstTextIndex(100, 0, 3), 0);
}

TEST(BallAmount, ShowsTheStoredCountAndItsIncrement) {
  GameRun run(kScene);
  platform::Prefs::SetInt("BallAmount", 4);
  // The scene is loaded again so that the label starts from the count just stored. The instance is
  // fetched after the load to get the one belonging to the new scene.
  run.engine->LoadScene(kScene);
  run.RunFor(0.1);
  salon::BallAmountText& balls = *salon::BallAmountText::Instance();
  EXPECT_EQ(balls.text->text, "4");
  balls.Increment();
  EXPECT_EQ(balls.text->text, "5");
  // The increment must reach the stored value as well as the label.
  EXPECT_EQ(platform::Prefs::GetInt("BallAmount", 0), 5);
  run.RunFor(0.3);
  EXPECT_EQ(balls.Owner().LocalScale(), Vec3(1));
}

TEST(TweenAnimation, RestartReplaysFromRestAndCompleteJumpsToTheEnd) {
  GameRun run(kScene);
  run.RunUntil(0.1);
  platform::GameObject* object = run.Scene().Create("Animated");
  object->SetLocalPosition(Vec3(1, 0, 0));
  auto* animation = object->AddComponent<platform::TweenAnimation>();
  platform::TweenStep move;
  move.kind = platform::TweenStep::Kind::LocalMove;
  move.endValue = Vec3(3, 0, 0);
  move.duration = 1;
  move.ease = platform::Ease::Linear;
  platform::TweenStep grow;
  grow.kind = platform::TweenStep::Kind::Scale;
  grow.endValue = Vec3(2);
  grow.duration = 1;
  grow.delay = 0.5f;
  animation->steps = {move, grow};

  animation->Restart();
  // Halfway through the linear move from 1 to 3, x is 2.
  run.RunFor(0.5);
  EXPECT_NEAR(object->LocalPosition().x, 2, 0.05);
  // Restarted in the middle of the move. The object must return to where it was before the first
  // play, without waiting for a frame, and not start from x = 2.
  animation->Restart();
  EXPECT_EQ(object->LocalPosition(), Vec3(1, 0, 0));
  EXPECT_EQ(object->LocalScale(), Vec3(1));
  run.RunFor(0.25);
  EXPECT_NEAR(object->LocalPosition().x, 1.5, 0.05);
  EXPECT_TRUE(animation->IsPlaying());
  // Only 0.25 s have passed, so the scale step is still inside its 0.5 s delay. Complete must
  // apply its end value all the same.
  animation->Complete();
  EXPECT_EQ(object->LocalPosition(), Vec3(3, 0, 0));
  EXPECT_EQ(object->LocalScale(), Vec3(2));
  EXPECT_FALSE(animation->IsPlaying());
}
