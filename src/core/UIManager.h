// UIManager: the level's conductor. It starts the level on the player's first press, tells
// everyone through four events when the level starts and how it ends, opens the success or
// failure panel on time, and heads the screen with "DAY " and "SCORE: ".
#pragma once

#include "core/Singleton.h"
#include "platform/base/Event.h"
#include "platform/scene/Routine.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"

namespace salon {

class UIManager : public Singleton<UIManager> {
  SALON_COMPONENT(UIManager)
 public:
  bool gameStarted = false;
  platform::Ref<platform::GameObject> tapToStart;
  platform::Event OnLevelStart;
  platform::Event OnLevelSuccess;
  platform::Event OnLevelFail;
  platform::Event OnLevelEnd;
  bool gameEnd = false;
  std::vector<platform::Ref<platform::GameObject>> stars;
  platform::Ref<platform::GameObject> gameEndUI;
  platform::Ref<platform::GameObject> successUI;
  platform::Ref<platform::GameObject> failUI;
  platform::Ref<platform::GameObject> nextButton;
  platform::Ref<platform::GameObject> backGround;
  platform::Ref<platform::Text> levelText;
  platform::Ref<platform::Text> scoreText;
  platform::Ref<platform::GameObject> mainMenu;
  int32_t successAmount = 0;
  platform::Ref<platform::GameObject> restartButton;
  platform::Ref<platform::Joystick> _joystick;
  // Raised while a press is held on a control that must not start the level.
  bool gameStartLock = false;
  platform::Ref<platform::GameObject> ftue;
  bool ftueInput = false;

  template <class F>
  static void Declare(F& f) {
    f.Field("gameStarted", &UIManager::gameStarted);
    f.Field("tapToStart", &UIManager::tapToStart);
    f.Field("gameEnd", &UIManager::gameEnd);
    f.Field("stars", &UIManager::stars);
    f.Field("gameEndUI", &UIManager::gameEndUI);
    f.Field("successUI", &UIManager::successUI);
    f.Field("failUI", &UIManager::failUI);
    f.Field("nextButton", &UIManager::nextButton);
    f.Field("backGround", &UIManager::backGround);
    f.Field("levelText", &UIManager::levelText);
    f.Field("scoreText", &UIManager::scoreText);
    f.Field("mainMenu", &UIManager::mainMenu);
    f.Field("successAmount", &UIManager::successAmount);
    f.Field("restartButton", &UIManager::restartButton);
    f.Field("_joystick", &UIManager::_joystick);
    f.Field("gameStartLock", &UIManager::gameStartLock);
    f.Field("ftue", &UIManager::ftue);
    f.Field("ftueInput", &UIManager::ftueInput);
    f.Method("SuccessGame", &UIManager::SuccessGame);
    f.Method("FailGame", &UIManager::FailGame);
    f.Method("LevelEnd", &UIManager::LevelEnd);
    f.Method("OpenNextButton", &UIManager::OpenNextButton);
  }

  void Awake() override;
  void Start() override;
  void Update() override;

  // Starts the level when startCall is true.
  void StartLevel(bool startCall);
  void SuccessGame();
  void FailGame();
  // Raises OnLevelEnd alone (no panels, no report).
  void LevelEnd();
  // Shows the background at once and the next button a second later.
  void OpenNextButton();

 private:
  platform::Routine RaiseLevelStart();
  platform::Routine SuccessSequence();
  platform::Routine SuccessPanel();
  platform::Routine FailSequence();
  platform::Routine FailPanel();
  void OnOwnLevelEnd();
};

}  // namespace salon
