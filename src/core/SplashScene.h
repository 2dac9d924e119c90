// SplashScene: at launch, waits for the splash's presentation to finish, then opens the
// scene of the stored level.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace salon {

class SplashScene : public platform::Component {
  SALON_COMPONENT(SplashScene)
 public:
  bool startGame = false;
  int32_t levelAmount = 0;
  int32_t newCurrentLevel = 1;

  template <class F>
  static void Declare(F& f) {
    f.Field("startGame", &SplashScene::startGame);
    f.Field("levelAmount", &SplashScene::levelAmount);
    f.Field("newCurrentLevel", &SplashScene::newCurrentLevel);
    f.Method("ChangeLevel", &SplashScene::ChangeLevel);
  }

  void Awake() override;
  void Start() override;
  // Stores newCurrentLevel as the level to play.
  void ChangeLevel();

 private:
  platform::Routine OpenLevel();
};

}  // namespace salon
