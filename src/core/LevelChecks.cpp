#include "core/LevelChecks.h"

#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/SplashPresentation.h"
#include "core/SplashScene.h"
#include "core/UIManager.h"
#include "customers/HairDresserController.h"
#include "platform/base/Files.h"
#include "stations/HairPainterController.h"

namespace salon {

namespace {

// Switched on in the scene file: the object and its parents active, the component enabled.
bool SwitchedOn(const platform::Component& component) {
  if (!component.Enabled()) return false;
  for (const platform::GameObject* at = &component.Owner(); at; at = at->Parent())
    if (!at->ActiveSelf()) return false;
  return true;
}

void CheckSplash(const platform::World& scene, const std::string& file,
                 std::vector<platform::LoadError>& errors) {
  const auto splashes = scene.FindObjectsOfType<SplashScene>(true);
  if (splashes.empty())
    errors.push_back({file, "-", "SplashScene",
                      "the first scene of the build needs a SplashScene to open the day"});
  for (const SplashScene* splash : splashes)
    if (!SwitchedOn(*splash))
      errors.push_back({file, splash->Owner().Path(), "SplashScene",
                        "is switched off: the first day never opens"});
}

void CheckLevel(const platform::World& scene, const std::string& file,
                std::vector<platform::LoadError>& errors) {
  const auto games = scene.FindObjectsOfType<GameManager>(true);
  // A day's frame without the part that ends it (a scene without either is no level).
  const bool dayFrame = !scene.FindObjectsOfType<UIManager>(true).empty() ||
                        !scene.FindObjectsOfType<LevelManager>(true).empty();
  if (games.empty() && dayFrame)
    errors.push_back({file, "-", "GameManager", "a level needs a GameManager to end the day"});
  for (const GameManager* game : games) {
    const std::string path = game->Owner().Path();
    if (!SwitchedOn(*game))
      errors.push_back({file, path, "GameManager", "is switched off: the day never ends"});
    if (game->customerSpawnAmount > kMostCustomers)
      errors.push_back({file, path, "GameManager.customerSpawnAmount",
                        std::to_string(game->customerSpawnAmount) +
                            " customers make a day that is never played to its end (at most " +
                            std::to_string(kMostCustomers) + ")"});
    if (game->hairPainterAmount < 1)
      errors.push_back({file, path, "GameManager.hairPainterAmount",
                        "no dye machine in use: no piece is ever coloured"});
  }
  for (const HairPainterController* painters : scene.FindObjectsOfType<HairPainterController>(true))
    if (painters->_hairPainters.empty())
      errors.push_back({file, painters->Owner().Path(), "HairPainterController._hairPainters",
                        "no dye machine in use: no piece is ever coloured"});
  for (const HairDresserController* dresser : scene.FindObjectsOfType<HairDresserController>(true))
    if (dresser->tables.empty())
      errors.push_back({file, dresser->Owner().Path(), "HairDresserController.tables",
                        "no salon table: no customer is ever seated"});
}

}  // namespace

void CheckLevelCanFinish(const platform::World& scene, const std::string& file,
                         std::vector<platform::LoadError>& errors) {
  // Scenes outside the build (tests, tools) stage parts of a day and are not held to this.
  const int index = platform::BuildIndexOf(file);
  if (index < 0) return;
  // The first scene is the game's opening only in the game's own build (builds of engine
  // tests open with scenes of their own).
  if (index == 0 && platform::Files::Stem(file) != "Splash" &&
      scene.FindObjectsOfType<SplashPresentation>(true).empty())
    return;
  if (scene.Roots().empty()) {
    errors.push_back({file, "-", "objects", "the scene has no objects: nothing can be played"});
    return;
  }
  if (index == 0)
    CheckSplash(scene, file, errors);
  else
    CheckLevel(scene, file, errors);
}

}  // namespace salon
