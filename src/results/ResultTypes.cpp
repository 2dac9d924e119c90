/*
 * Registers the result components and adds a validator for the scene set-up that their code
 * depends on. CheckResultObjects handles the gauge, the bonus messages and the ball label itself
 * and passes each ScoreManager to CheckScore, which has the longest list of needs. Many of those
 * needs mirror a lookup or a division in the score sequence, so a change there may call for a
 * change here. Faults are collected in the errors list and do not end the pass.
 */
#include "results/ResultTypes.h"

#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "results/BallAmountText.h"
#include "results/BetterThanChartController.h"
#include "results/BonusTextManager.h"
#include "results/ComboBoxCounter.h"
#include "results/Confetti.h"
#include "results/ScoreManager.h"
#include "results/StarRating.h"
#include "settings/ScaleShaker.h"

namespace salon {

namespace {

using platform::GameObject;
using platform::LoadError;

void CheckScore(const ScoreManager& score, const platform::World& scene, const std::string& file,
                std::vector<LoadError>& errors) {
  const std::string path = score.Owner().Path();
  const auto error = [&](const std::string& field, const std::string& message) {
    errors.push_back({file, path, field, message});
  };
  if (score.stars.empty()) error("ScoreManager.stars", "needs at least one star");
  // The score code walks only as far as the shorter of the two lists, so a surplus star would
  // never fill.
  if (score.stars.size() != score.starFillAmount.size())
    error("ScoreManager.starFillAmount", "needs one threshold per star");
  // The star fractions divide by the first threshold and by the gaps between thresholds.
  for (size_t i = 0; i < score.starFillAmount.size(); ++i) {
    // The first threshold is compared with 0, later ones with their predecessor: 300, 600, 600
    // fails at the third entry, whose gap would be a division by zero.
    const int32_t previous = i == 0 ? 0 : score.starFillAmount[i - 1];
    if (score.starFillAmount[i] <= previous)
      error("ScoreManager.starFillAmount", "thresholds must be above 0 and strictly ascend");
  }
  for (const auto& star : score.stars) {
    const platform::Image* image = star.Get();
    if (!image) {
      error("ScoreManager.stars", "a star is not set");
      continue;
    }
    // The opening sequence scales the star's parent, not the star itself.
    if (!image->Owner().Parent())
      error("ScoreManager.stars", image->Owner().Name() + " needs a parent frame");
    // Searched upwards from the star, the same way the score code finds the shaker when a star
    // fills.
    if (!image->Owner().GetComponentInParent<ScaleShaker>())
      error("ScoreManager.stars", image->Owner().Name() + " needs a ScaleShaker on it or above");
  }
  if (!score._text) error("ScoreManager._text", "is not set");
  if (!score.Owner().Find("Text")) error("ScoreManager", "needs a child \"Text\"");
  // The prefab is copied only for balls on the UI, so a scene without any may leave it unset.
  if (!score.ballsOnUI.empty() && !score.ball2dPrefab)
    error("ScoreManager.ball2dPrefab", "is needed for the balls on the UI");
  if (!score._betterThanChartController)
    error("ScoreManager._betterThanChartController", "is not set");
  // Takes the first object of that name in visiting order; later ones are ignored.
  const GameObject* cup = nullptr;
  scene.ForEachObject([&cup](GameObject& object) {
    if (!cup && object.Name() == "P_LevelEndCup") cup = &object;
  });
  const GameObject* model = cup ? cup->Find("ModelHolder") : nullptr;
  // The finale hides child 0 and moves child 1, so both must exist and their order matters.
  if (!model || model->ChildCount() < 2)
    error("ScoreManager",
          "the scene needs \"P_LevelEndCup\" with a \"ModelHolder\" of two children");
}

void CheckResultObjects(const platform::World& scene, const std::string& file,
                        std::vector<LoadError>& errors) {
  for (const ScoreManager* score : scene.FindObjectsOfType<ScoreManager>(true))
    CheckScore(*score, scene, file, errors);
  for (const BetterThanChartController* gauge :
       scene.FindObjectsOfType<BetterThanChartController>(true)) {
    if (!gauge->pin)
      errors.push_back(
          {file, gauge->Owner().Path(), "BetterThanChartController.pin", "is not set"});
    if (!gauge->_text)
      errors.push_back(
          {file, gauge->Owner().Path(), "BetterThanChartController._text", "is not set"});
  }
  // OpenText caps the first index at 12 and picks from randomAmount entries there, so 3 per tier
  // calls for 15 messages. A boxAmount of 0 or less never yields a message and skips that check.
  for (const BonusTextManager* bonus : scene.FindObjectsOfType<BonusTextManager>(true)) {
    const std::string path = bonus->Owner().Path();
    if (!bonus->Owner().GetComponentInChildren<platform::Text>(true))
      errors.push_back({file, path, "BonusTextManager", "needs a Text label for the message"});
    // Any number of boxes may pop, so the top tier (from entry 12) must be there too.
    if (bonus->boxAmount > 0 &&
        static_cast<int32_t>(bonus->bonusTexts.size()) < 12 + bonus->randomAmount)
      errors.push_back(
          {file, path, "BonusTextManager.bonusTexts",
           "needs " + std::to_string(12 + bonus->randomAmount) + " messages for every tier"});
  }
  // The label must sit on the object itself, because Awake looks for it there and not in the
  // children.
  for (const BallAmountText* balls : scene.FindObjectsOfType<BallAmountText>(true))
    if (!balls->Owner().GetComponent<platform::Text>())
      errors.push_back(
          {file, balls->Owner().Path(), "BallAmountText", "needs a Text on its object"});
}

}  // namespace

// ComboBoxCounter, StarRating and Confetti are registered without a check in this validator.
void RegisterResultTypes() {
  platform::TypeRegistry& types = platform::TypeRegistry::Get();
  types.Register<ScoreManager>();
  types.Register<BetterThanChartController>();
  types.Register<BonusTextManager>();
  types.Register<BallAmountText>();
  types.Register<ComboBoxCounter>();
  types.Register<StarRating>();
  types.Register<Confetti>();
  platform::AddSceneValidator(CheckResultObjects);
}

}  // namespace salon
