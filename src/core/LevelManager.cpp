/*
 * Keeps the level number in step with the stored "GameLevel" and loads the scene that plays it.
 * Both buttons are wired in Awake and start routines that wait 0.75 seconds before loading. Only
 * the next-level path changes the number; a reload uses it as it stands.
 */
#include "core/LevelManager.h"

#include "core/Helper.h"
#include "platform/app/Engine.h"
#include "platform/base/Log.h"
#include "platform/base/Prefs.h"
#include "platform/scene/Bind.h"
#include "platform/services/Analytics.h"
#include "settings/AudioManager.h"

namespace salon {

using namespace platform;

int LevelManager::SceneIndexForLevel(int32_t level, int sceneCount) {
  if (sceneCount <= 1) return 0;
  // The second modulo brings a negative level into range. With 6 scenes, level 8 gives 2, level -1
  // gives 5, and level 6 gives 0, which is played as 1.
  const int index = ((level % sceneCount) + sceneCount) % sceneCount;
  return index == 0 ? 1 : index;
}

void LevelManager::Awake() {
  levelAmount = SceneManager::SceneCount() - 1;
  if (Button* next = nextButton.Get())
    next->onClick.listeners.Add(Bind(this, &LevelManager::NextScene));
  if (Button* retry = retryButton.Get())
    retry->onClick.listeners.Add(Bind(this, &LevelManager::RestartCurrentScene));
  ReadLevel();
}

void LevelManager::ReadLevel() {
  if (levelRead_) return;
  levelRead_ = true;
  currentLevel = Prefs::GetInt("GameLevel", 1);
  Log::Info("LevelManager: Current Level " + std::to_string(currentLevel));
}

void LevelManager::Start() {
  Application::SetOrientation(Application::Orientation::Portrait);
  Application::SetTargetFrameRate(600);
}

void LevelManager::NextScene() {
  StartRoutine(NextSceneSequence());
}

Routine LevelManager::NextSceneSequence() {
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlaySound(AudioManager::Sounds::Button);
  Log::Info("Next Scene!");
  // A repeated press still clicks, but stops here, so the level is reported and raised once.
  if (isNextScene) co_return;
  isNextScene = true;
  // Reported before the increment, so the stored number is still that of the finished level.
  Analytics::LevelFinished(true, Prefs::GetInt("TotalScore", 0),
                           std::to_string(Prefs::GetInt("GameLevel", 1)), Json::object());
  co_await WaitSeconds{0.75f};
  currentLevel = AddClamped(currentLevel, 1);
  // Stored before the load, because the next scene's manager reads its level from here.
  Prefs::SetInt("GameLevel", currentLevel);
  Log::Info("LevelManager: Current Level " + std::to_string(currentLevel));
  SceneManager::LoadScene(SceneIndexForLevel(currentLevel, SceneManager::SceneCount()));
}

void LevelManager::RestartCurrentScene() {
  Prefs::SetInt("level_reload_button_click",
                AddClamped(Prefs::GetInt("level_reload_button_click", 0), 1));
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlaySound(AudioManager::Sounds::Button);
  StartRoutine(Reload());
}

void LevelManager::ReloadCurrentScene() {
  StartRoutine(Reload());
}

Routine LevelManager::Reload() {
  co_await WaitSeconds{0.75f};
  Log::Info("LevelManager: Reload Level " + std::to_string(currentLevel));
  SceneManager::LoadScene(SceneIndexForLevel(currentLevel, SceneManager::SceneCount()));
}

}  // namespace salon
