// ScoreManager: the score screen. Balls on the ground and on the UI turn into points; a row
// of stars fills against cumulative thresholds while the score label counts up, the balls
// are used up one by one in step, and beyond the last threshold the cup plays its finishing
// move and the gauge swings. The points are added to the stored "TotalScore". It runs only
// when a scene binding calls OpenStars().
#pragma once

#include <functional>
#include <vector>

#include "core/Singleton.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "results/BetterThanChartController.h"

namespace salon {

class ScoreManager : public Singleton<ScoreManager> {
  SALON_COMPONENT(ScoreManager)
 public:
  platform::Ref<BetterThanChartController> _betterThanChartController;
  platform::Ref<platform::GameObject> ball2dPrefab;
  std::vector<platform::Ref<platform::GameObject>> ballsOnGround;
  std::vector<platform::Ref<platform::GameObject>> ballsOnUI;
  int32_t groundBallPoint = 0;
  int32_t UIBallPoint = 0;
  // The cumulative points at which each star is full, ascending.
  std::vector<int32_t> starFillAmount;
  // The star images (same order); each one's fill amount shows its progress.
  std::vector<platform::Ref<platform::Image>> stars;
  int32_t starIndex = 0;
  bool starsFilled = false;
  int32_t currentPoints = 0;
  int32_t textValue = 0;
  // Seconds per star step.
  float textDurationEachStar = 0.5f;
  platform::Ref<platform::Text> _text;
  bool isCounting = false;
  int32_t heighestCombo = 0;
  float duration = 0;
  bool isTextScaled = false;
  platform::Ref<platform::GameObject> platform;
  float glassPlaneTarget = -11;

  template <class F>
  static void Declare(F& f) {
    f.Field("_betterThanChartController", &ScoreManager::_betterThanChartController);
    f.Field("ball2dPrefab", &ScoreManager::ball2dPrefab);
    f.Field("ballsOnGround", &ScoreManager::ballsOnGround);
    f.Field("ballsOnUI", &ScoreManager::ballsOnUI);
    f.Field("groundBallPoint", &ScoreManager::groundBallPoint);
    f.Field("UIBallPoint", &ScoreManager::UIBallPoint);
    f.Field("starFillAmount", &ScoreManager::starFillAmount);
    f.Field("stars", &ScoreManager::stars);
    f.Field("starIndex", &ScoreManager::starIndex);
    f.Field("starsFilled", &ScoreManager::starsFilled);
    f.Field("currentPoints", &ScoreManager::currentPoints);
    f.Field("textValue", &ScoreManager::textValue);
    f.Field("textDurationEachStar", &ScoreManager::textDurationEachStar);
    f.Field("_text", &ScoreManager::_text);
    f.Field("isCounting", &ScoreManager::isCounting);
    f.Field("heighestCombo", &ScoreManager::heighestCombo);
    f.Field("duration", &ScoreManager::duration);
    f.Field("isTextScaled", &ScoreManager::isTextScaled);
    f.Field("platform", &ScoreManager::platform);
    f.Field("glassPlaneTarget", &ScoreManager::glassPlaneTarget);
    f.Method("OpenStars", &ScoreManager::OpenStars);
    f.Method("Fill", &ScoreManager::Fill);
  }

  void Start() override;
  void Update() override;

  // Opens the score screen and runs the count.
  void OpenStars();
  // One step of filling the current star, driven from outside.
  void Fill();
  // Kept for scene bindings; they have no effect.
  void AddBall(platform::GameObject& ball, bool isGround);
  void RemoveBall(platform::GameObject& ball, bool isGround);
  void Calculate(platform::GameObject& ball);

  static constexpr const char* kTotalScoreKey = "TotalScore";

 private:
  platform::Routine OpenSeq();
  platform::Routine Count();
  platform::Routine MoveBalls();
  float BallMoveDuration();
  void PlaySound();
  // Star i's progress at P points: its share of the gap from the previous threshold.
  float StarFraction(int32_t i) const;
  void TweenTextTo(int32_t value, float seconds);
  void CupFinale(float moveDelay, float hideDelay);
  void After(float seconds, std::function<void()> action);
};

}  // namespace salon
