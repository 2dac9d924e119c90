/*
 * Plays the end-of-level score: it opens the star frames, works out the points from the remaining
 * balls, then fills the stars while the balls are counted off. OpenStars starts OpenSeq, which
 * starts Count, which starts MoveBalls and waits for it to set isCounting. From there the two
 * routines run side by side, one driving stars and text, the other emptying the ball lists and
 * opening the next button. Fill is a separate route that completes one star per call without the
 * tween. Tween ids let later steps cancel earlier ones.
 */
#include "results/ScoreManager.h"

#include <algorithm>

#include "core/Helper.h"
#include "core/UIManager.h"
#include "platform/base/Log.h"
#include "platform/base/Prefs.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/Bind.h"
#include "platform/scene/Tween.h"
#include "platform/scene/World.h"
#include "settings/AudioManager.h"
#include "settings/ScaleShaker.h"

namespace salon {

using namespace platform;

namespace {

// One id per star, so that Fill can stop the tween of exactly the star it is about to set.
std::string StarTweenId(int32_t index) {
  return "Star" + std::to_string(index);
}

void TweenFill(Image& star, float end, float seconds, int32_t index) {
  Image* image = &star;
  Tweens::Float(
      star, [image] { return image->fillAmount; }, [image](float v) { image->fillAmount = v; }, end,
      seconds)
      .SetId(StarTweenId(index));
}

void ShakeStar(const Image& star, float delay) {
  if (ScaleShaker* shaker = star.Owner().GetComponentInParent<ScaleShaker>())
    shaker->Shake(delay);
  else
    Log::Error("ScoreManager: star " + star.Owner().Path() + " has no ScaleShaker");
}

}  // namespace

void ScoreManager::Start() {
  if (World* world = Owner().GetWorld())
    if (GameObject* found = world->FindByName("P_Platform")) platform = found;
}

// The tweens change only textValue; this copies it to the label every frame. isTextScaled makes
// the enlargement at 1000 happen once and not on every later frame.
void ScoreManager::Update() {
  Text* label = _text.Get();
  if (!label) return;
  label->SetText(std::to_string(textValue));
  if (!isTextScaled && textValue >= 1000) {
    isTextScaled = true;
    Tweens::Scale(label->Owner(), Vec3(1.3f), 0.25f).SetEase(Ease::OutBack);
  }
}

void ScoreManager::OpenStars() {
  StartRoutine(OpenSeq());
}

void ScoreManager::AddBall(GameObject&, bool) {}
void ScoreManager::RemoveBall(GameObject&, bool) {}
void ScoreManager::Calculate(GameObject&) {}

void ScoreManager::After(float seconds, std::function<void()> action) {
  StartRoutine(Helper::InvokeAction(std::move(action), seconds));
}

// The share of the band between the previous threshold and this one: with thresholds 300 and 600,
// 450 points give (450 - 300) / 300 = 0.5 for star 1. Bands must not be empty, which the scene
// check enforces, and the result is not clamped, so callers use it only for a star whose threshold
// has not been reached.
float ScoreManager::StarFraction(int32_t i) const {
  const auto at = [this](int32_t k) {
    return static_cast<float>(starFillAmount[static_cast<size_t>(k)]);
  };
  const float points = static_cast<float>(currentPoints);
  if (i == 0) return points / at(0);
  return (points - at(i - 1)) / (at(i) - at(i - 1));
}

// The text tweens share one id, so a caller can kill the running one before starting the next; two
// at once would both write textValue.
void ScoreManager::TweenTextTo(int32_t value, float seconds) {
  Tweens::Int(
      *this, [this] { return textValue; }, [this](int32_t v) { textValue = v; }, value, seconds)
      .SetId("TextChange");
}

void ScoreManager::CupFinale(float moveDelay, float hideDelay) {
  World* world = Owner().GetWorld();
  GameObject* cup = world ? world->FindByName("P_LevelEndCup") : nullptr;
  GameObject* model = cup ? cup->Find("ModelHolder") : nullptr;
  Log::Info("ScoreManager: ");
  if (!model || model->ChildCount() < 2) {
    Log::Error(
        "ScoreManager: the scene needs \"P_LevelEndCup\" with a \"ModelHolder\" of two "
        "children for the finale");
    return;
  }
  // Count passes its star duration less 0.5, which is negative for short durations, hence the
  // lower limit of 0.
  Tweens::LocalMoveY(*model->GetChild(1), glassPlaneTarget, 0.25f)
      .SetDelay(std::max(0.0f, moveDelay))
      .SetEase(Ease::OutBack);
  // Held as a Ref because the object may be gone by the time the delay ends.
  const Ref<GameObject> hidden(model->GetChild(0));
  After(hideDelay, [hidden] {
    if (GameObject* object = hidden.Get()) object->SetActive(false);
  });
}

Routine ScoreManager::OpenSeq() {
  if (GameObject* title = Owner().Find("Text"))
    Tweens::Scale(*title, Vec3(1), 0.75f).SetEase(Ease::OutBack);
  else
    Log::Error("ScoreManager: " + Owner().Path() + " has no child \"Text\" to open");
  for (const Ref<Image>& star : stars) {
    if (const Image* image = star.Get())
      if (GameObject* frame = image->Owner().Parent())
        Tweens::Scale(*frame, Vec3(0.8f), 0.75f).SetEase(Ease::OutBack);
    // Waits after every star, even one that is not set, so three stars delay the count by 1.5
    // seconds.
    co_await WaitSeconds{0.5f};
  }
  if (GameObject* hidden = platform.Get()) hidden->SetActive(false);
  StartRoutine(Count());
}

Routine ScoreManager::Count() {
  // Must come before MoveBalls, which empties both lists and uses currentPoints for its timing.
  currentPoints = static_cast<int32_t>(ballsOnGround.size()) * groundBallPoint +
                  static_cast<int32_t>(ballsOnUI.size()) * UIBallPoint;
  // Stored before the animation, so the total does not depend on the sequence running to its end.
  Prefs::SetInt(kTotalScoreKey, AddClamped(Prefs::GetInt(kTotalScoreKey, 0), currentPoints));
  StartRoutine(MoveBalls());
  co_await WaitUntil{[this] { return isCounting; }};

  const float d = textDurationEachStar;
  const int32_t points = currentPoints;
  const int32_t starCount = static_cast<int32_t>(std::min(stars.size(), starFillAmount.size()));
  // With thresholds 300 and 600 and 450 points, star 0 fills and the text runs to 300; then star 1
  // fills to 0.5, the text runs to 450 and the routine ends.
  for (int32_t i = 0; i < starCount; ++i) {
    const int32_t threshold = starFillAmount[static_cast<size_t>(i)];
    Image* star = stars[static_cast<size_t>(i)].Get();
    if (points < threshold) {
      if (star) TweenFill(*star, StarFraction(i), d, i);
      if (i >= 1) Tweens::KillId("TextChange");
      TweenTextTo(points, d);
      co_return;
    }
    if (star) {
      TweenFill(*star, 1, d, i);
      ShakeStar(*star, d);
    }
    // Reached only with points beyond the last threshold. The gauge starts after d and takes 1.75
    // d, ending at about 2.75 d, while the text runs on to the full score over 3 d.
    if (i == starCount - 1 && points > threshold) {
      CupFinale(d - 0.5f, d);
      const Ref<BetterThanChartController> gauge = _betterThanChartController;
      After(d, [gauge, points, d] {
        if (BetterThanChartController* chart = gauge.Get()) chart->Activate(points, d * 1.75f);
      });
      Tweens::KillId("TextChange");
      TweenTextTo(points, 3 * d);
      if (Text* label = _text.Get())
        Tweens::Scale(label->Owner(), Vec3(1.3f), 0.25f).SetDelay(2 * d).SetEase(Ease::OutBack);
      co_return;
    }
    Tweens::KillId("TextChange");
    TweenTextTo(threshold, d);
    // Nothing is left over for a further star, so the routine stops with this one full.
    if (points == threshold) co_return;
    // The extra 0.1 seconds lets this star's tweens finish before the next star's begin.
    co_await WaitSeconds{d + 0.1f};
  }
}

Routine ScoreManager::MoveBalls() {
  float interval = BallMoveDuration();
  Log::Info("Move Timer " + Log::Number(interval) + " Point " + std::to_string(currentPoints));
  const size_t ballCount = ballsOnGround.size() + ballsOnUI.size();
  // Spreads the total time over all balls: 2 seconds for 20 balls is 0.1 each. Without balls the
  // interval is 0, which avoids dividing by zero.
  interval = ballCount > 0 ? interval / static_cast<float>(ballCount) : 0;
  duration = interval;
  Log::Info("Move Timer New " + Log::Number(interval));
  // Releases Count, which is waiting on this flag, so the balls get a 0.75 second head start.
  After(0.75f, Bind(this, [](ScoreManager& self) { self.isCounting = true; }));

  while (!ballsOnGround.empty()) {
    // Called before the erase, because PlaySound decides by the number of balls still listed.
    PlaySound();
    ballsOnGround.erase(ballsOnGround.begin());
    co_await WaitSeconds{interval};
  }
  Log::Info("Combo Heighest " + std::to_string(heighestCombo));
  while (!ballsOnUI.empty()) {
    PlaySound();
    // Copied out first, since the erase destroys the list's own entry.
    const Ref<GameObject> ball = ballsOnUI.front();
    ballsOnUI.erase(ballsOnUI.begin());
    if (GameObject* object = ball.Get()) {
      Tweens::Scale(*object, Vec3(0), 0.25f).SetEase(Ease::InBack);
      const GameObject* prefab = ball2dPrefab.Get();
      const Camera* camera = Camera::Main();
      World* world = Owner().GetWorld();
      if (prefab && camera && world) {
        const Vec3 screenPoint = camera->WorldToScreenPoint(object->Position());
        GameObject* flat = world->Instantiate(*prefab, &Owner());
        // Takes x and y from the ball's place on the screen but keeps the copy's own depth.
        flat->SetPosition(Vec3(screenPoint.x, screenPoint.y, flat->Position().z));
      } else {
        Log::Error("ScoreManager: a 2D ball needs ball2dPrefab and a main camera");
      }
    }
    co_await WaitSeconds{interval};
  }
  if (AudioManager* audio = AudioManager::Instance())
    audio->Delay(500, AudioManager::Sounds::Count);
  After(0, [] {
    if (UIManager* ui = UIManager::Instance()) ui->OpenNextButton();
  });
}

// Adds one star duration for each threshold up to the first one not reached, and 1.75 more beyond
// the last. With thresholds 300 and 600, d = 1 and duration at 0, 450 points give 2 and 700 give
// 3.75. An empty threshold list gives 0.
float ScoreManager::BallMoveDuration() {
  const float d = textDurationEachStar;
  const int32_t last = static_cast<int32_t>(starFillAmount.size()) - 1;
  for (int32_t i = 0; i <= last; ++i) {
    const int32_t threshold = starFillAmount[static_cast<size_t>(i)];
    duration += d;
    if (currentPoints < threshold) return duration;
    if (i == last && currentPoints > threshold) {
      duration += 1.75f * d;
      return duration;
    }
  }
  // Exactly on the last threshold: the balls follow one another without a wait.
  return 0;
}

// Silent for the last three balls: ten balls make seven sounds.
void ScoreManager::PlaySound() {
  if (ballsOnGround.size() + ballsOnUI.size() <= 3) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(AudioManager::Sounds::Count);
}

// Handles the star at starIndex and moves the index on only when that star is full and another
// follows, so repeated calls walk through the stars in order.
void ScoreManager::Fill() {
  const int32_t i = starIndex;
  const int32_t starCount = static_cast<int32_t>(std::min(stars.size(), starFillAmount.size()));
  if (i < 0 || i >= starCount) {
    Log::Error("ScoreManager: Fill has no star " + std::to_string(i));
    return;
  }
  Image* star = stars[static_cast<size_t>(i)].Get();
  const float d = textDurationEachStar;
  if (currentPoints < starFillAmount[static_cast<size_t>(i)]) {
    Log::Info("Fill: 2 Start");
    const float fraction = StarFraction(i);
    // The running tween must stop first, or it would overwrite the value set here.
    Tweens::KillId(StarTweenId(i));
    if (star) star->fillAmount = fraction;
    Log::Info("Fill: 2 End " + Log::Number(fraction) + " Duration " + Log::Number(fraction * d));
    return;
  }
  Log::Info("Fill: 1 Start");
  Tweens::KillId(StarTweenId(i));
  if (star) {
    star->fillAmount = 1;
    ShakeStar(*star, d);
  }
  // The last star has no successor: the index stays, the cup finale starts at once and the next
  // button opens after d.
  if (i + 1 == starCount) {
    After(d, [] {
      if (UIManager* ui = UIManager::Instance()) ui->OpenNextButton();
    });
    starsFilled = true;
    CupFinale(0, 0.5f);
  } else {
    Log::Info("Fill: 1 End");
    ++starIndex;
  }
}

}  // namespace salon
