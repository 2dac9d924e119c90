// LevelManager: the level number and the way on. It wires the next-level and retry buttons,
// stores the level when the player moves on and reloads the scene on a retry. Level numbers
// keep growing past the number of level scenes; the scenes are reused in a cycle.
#pragma once

#include "core/Singleton.h"
#include "platform/scene/Routine.h"
#include "platform/ui/Button.h"

namespace salon {

class LevelManager : public Singleton<LevelManager> {
  SALON_COMPONENT(LevelManager)
 public:
  bool isNextScene = false;
  int32_t currentLevel = 0;
  platform::Ref<platform::Button> retryButton;
  platform::Ref<platform::Button> nextButton;
  int32_t levelAmount = 0;

  template <class F>
  static void Declare(F& f) {
    f.Field("isNextScene", &LevelManager::isNextScene);
    f.Field("currentLevel", &LevelManager::currentLevel);
    f.Field("retryButton", &LevelManager::retryButton);
    f.Field("nextButton", &LevelManager::nextButton);
    f.Field("levelAmount", &LevelManager::levelAmount);
    f.Method("NextScene", &LevelManager::NextScene);
    f.Method("RestartCurrentScene", &LevelManager::RestartCurrentScene);
    f.Method("ReloadCurrentScene", &LevelManager::ReloadCurrentScene);
  }

  // The build index that plays level: level mod the number of scenes, 0 (the splash) as 1.
  static int SceneIndexForLevel(int32_t level, int sceneCount);

  void Awake() override;
  void Start() override;
  // Reads the stored level once (UIManager may ask before this object has woken up).
  void ReadLevel();

  void NextScene();
  void RestartCurrentScene();
  void ReloadCurrentScene();

 private:
  platform::Routine NextSceneSequence();
  platform::Routine Reload();
  bool levelRead_ = false;
};

}  // namespace salon
