/*
 * Clears "GameInRow", waits for startGame to be set from outside, then loads the scene for the
 * stored level.
 */
#include "core/SplashScene.h"

#include "platform/app/Engine.h"
#include "platform/base/Log.h"
#include "platform/base/Prefs.h"

namespace salon {

using namespace platform;

void SplashScene::Awake() {
  levelAmount = SceneManager::SceneCount() - 1;
}

void SplashScene::Start() {
  Prefs::SetInt("GameInRow", 0);
  StartRoutine(OpenLevel());
}

Routine SplashScene::OpenLevel() {
  co_await WaitUntil{[this] { return startGame; }};
  const int32_t level = Prefs::GetInt("GameLevel", 1);
  const int32_t scenes = AddClamped(levelAmount, 1);
  // levelAmount plus one is the scene count again. With 6 scenes, level 13 gives 1, while level 12
  // gives 0 and is loaded as scene 1.
  const int32_t index = scenes > 0 ? ((level % scenes) + scenes) % scenes : 0;
  Log::Info("SplashScene: Current Level " + std::to_string(level) + " Level Amount " +
            std::to_string(levelAmount) + " Calculation " + std::to_string(index));
  SceneManager::LoadScene(index == 0 ? 1 : index);
}

void SplashScene::ChangeLevel() {
  Prefs::SetInt("GameLevel", newCurrentLevel);
}

}  // namespace salon
