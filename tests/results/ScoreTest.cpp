// The score screen: stars against thresholds, the label's count, the finale beyond the last
// threshold, the ball run with its sounds, the stored total score and the next button.
#include <gtest/gtest.h>

#include <algorithm>

#include "../support/GameRun.h"
#include "platform/base/Prefs.h"
#include "platform/base/Time.h"
#include "platform/services/Audio.h"
#include "results/ScoreManager.h"
#include "settings/AudioManager.h"

using testsupport::GameRun;

namespace {

constexpr const char* kScoreScene = "scenes/tests/ResultsScore.json";
// The scene's thresholds are 300, 700 and 1100, with 8 ground balls and 4 UI balls.
struct ScoreCase {
  const char* name;
  int groundPoint;
  int uiPoint;
  bool keepBalls;
  int points;
  std::vector<float> fills;
  bool finale;
};

int CountSounds() {
  const auto& recent = platform::Audio::Recent();
  return static_cast<int>(std::count_if(recent.begin(), recent.end(), [](const auto& r) {
    return r.kind == static_cast<int>(salon::AudioManager::Sounds::Count);
  }));
}

}  // namespace

class ScoreSequence : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreSequence, FillsStarsCountsTheLabelAndStoresThePoints) {
  const ScoreCase& c = GetParam();
  GameRun run(kScoreScene);
  run.RunUntil(0.2);
  salon::ScoreManager& score = *salon::ScoreManager::Instance();
  score.groundBallPoint = c.groundPoint;
  score.UIBallPoint = c.uiPoint;
  if (!c.keepBalls) {
    score.ballsOnGround.clear();
    score.ballsOnUI.clear();
  }
  const size_t balls = score.ballsOnGround.size() + score.ballsOnUI.size();
  platform::Prefs::SetInt("TotalScore", 50);
  platform::Audio::ClearHistory();
  score.OpenStars();
  run.RunFor(9.0);

  EXPECT_EQ(score.currentPoints, c.points);
  EXPECT_EQ(platform::Prefs::GetInt("TotalScore", 0), 50 + c.points);
  for (size_t i = 0; i < c.fills.size(); ++i)
    EXPECT_NEAR(score.stars[i]->fillAmount, c.fills[i], 1e-4) << "star " << i;
  EXPECT_EQ(score._text->text, std::to_string(c.points));
  EXPECT_EQ(score._text->Owner().LocalScale().x, c.points >= 1000 ? 1.3f : 1.0f);
  EXPECT_EQ(run.Count("ScoreManager: "), c.finale ? 1 : 0);
  EXPECT_EQ(score._betterThanChartController->isActive, c.finale);
  EXPECT_EQ(CountSounds(), std::max(0, static_cast<int>(balls) - 3));
  EXPECT_TRUE(score.ballsOnGround.empty() && score.ballsOnUI.empty());
  // The success panel's next button is opened (it shows with the panel).
  for (const char* shown : {"backGround", "nextButton"}) {
    const platform::GameObject* object =
        run.Scene().FindByPath(std::string("LevelFrame/HUD/gameEndUI/successUI/") + shown);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->ActiveSelf()) << shown;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Score, ScoreSequence,
    ::testing::Values(
        ScoreCase{"PartWayToTheFirstStar", 20, 10, true, 200, {2.0f / 3, 0, 0}, false},
        ScoreCase{"ExactlyAMiddleThreshold", 50, 75, true, 700, {1, 1, 0}, false},
        ScoreCase{"ExactlyTheLastThreshold", 100, 75, true, 1100, {1, 1, 1}, false},
        ScoreCase{"BeyondTheLastThreshold", 100, 150, true, 1400, {1, 1, 1}, true},
        ScoreCase{"NoBallsAtAll", 100, 150, false, 0, {0, 0, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Score, ExactlyOnTheLastThresholdTheBallsGoOnePerFrame) {
  GameRun run(kScoreScene);
  run.RunUntil(0.2);
  salon::ScoreManager& score = *salon::ScoreManager::Instance();
  score.groundBallPoint = 100;
  score.UIBallPoint = 75;
  score.OpenStars();
  run.RunFor(2.0);
  ASSERT_TRUE(run.TimeOf("Move Timer 0 Point 1100"));
  const double began = *run.TimeOf("Move Timer 0 Point 1100");
  // Twelve balls, one a frame: the run is over a few frames after it began.
  run.RunUntil(began + 14.0 / 60);
  EXPECT_TRUE(score.ballsOnGround.empty() && score.ballsOnUI.empty());
}

TEST(Score, BeyondTheLastThresholdTheFinaleSwingsTheGaugeToThePoints) {
  GameRun run(kScoreScene);
  run.RunUntil(0.2);
  salon::ScoreManager& score = *salon::ScoreManager::Instance();
  score.groundBallPoint = 100;
  score.UIBallPoint = 150;
  platform::GameObject* cupModel = run.Find("P_LevelEndCup")->Find("ModelHolder");
  score.OpenStars();
  while (!run.TimeOf("ScoreManager: ") && platform::Time::NowPrecise() < 8) run.RunFor(1.0 / 60);
  ASSERT_TRUE(run.TimeOf("ScoreManager: "));
  const double finale = *run.TimeOf("ScoreManager: ");
  const float d = score.textDurationEachStar;
  salon::BetterThanChartController& gauge = *score._betterThanChartController;

  // The cup's second child moves at once (d - 0.5 = 0), the first hides after d.
  run.RunUntil(finale + 0.27);
  EXPECT_FLOAT_EQ(cupModel->GetChild(1)->LocalPosition().y, score.glassPlaneTarget);
  EXPECT_TRUE(cupModel->GetChild(0)->ActiveSelf());
  EXPECT_FALSE(gauge.isActive);
  run.RunUntil(finale + d + 0.02);
  EXPECT_FALSE(cupModel->GetChild(0)->ActiveSelf());
  EXPECT_TRUE(gauge.isActive);
  // The gauge swings over 1.75 d in all: 0.3 s popping in, then the values.
  run.RunUntil(finale + d + 0.32);
  EXPECT_TRUE(run.TimeOf("BTCC: Target Percentage 53"));
  EXPECT_TRUE(run.TimeOf("BTCC: Target Degree -60"));
  run.RunUntil(finale + d + 1.75 * d - 0.05);
  EXPECT_LT(gauge.percentage, 53);
  run.RunUntil(finale + d + 1.75 * d + 0.02);
  EXPECT_FLOAT_EQ(gauge.percentage, 53);
  EXPECT_NEAR(gauge.degree, -60, 1e-3);
  // The label counts from the last threshold to the points over 3 d.
  EXPECT_LT(score.textValue, 1400);
  run.RunUntil(finale + 3 * d + 0.05);
  EXPECT_EQ(score.textValue, 1400);
}

// The scene's score button is the binding that runs the sequence.
TEST(Score, TheSceneButtonStartsTheSequence) {
  GameRun run(kScoreScene, "1.0 click ScoreButton\n");
  run.RunUntil(3.0);
  ASSERT_TRUE(run.TimeOf("Move Timer ", true));
  // Three stars pop in half a second apart before the count begins.
  EXPECT_NEAR(*run.TimeOf("Move Timer ", true), 1.0 + 1.5, 0.05);
}
