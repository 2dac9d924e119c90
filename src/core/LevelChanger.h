// LevelChanger: the testers' hidden level menu. Once the level has started, holding a
// finger on an invisible spot for triggerMenuTimer seconds opens a list of every scene of
// the build; choosing one loads it directly.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/Dropdown.h"

namespace salon {

class LevelChanger : public platform::Component {
  SALON_COMPONENT(LevelChanger)
 public:
  bool gameStarted = false;
  bool isClicked = false;
  float triggerMenuTimer = 5;
  float timeCounter = 0;
  platform::Ref<platform::Dropdown> _dropdown;
  std::vector<std::string> sceneNames;

  template <class F>
  static void Declare(F& f) {
    f.Field("gameStarted", &LevelChanger::gameStarted);
    f.Field("isClicked", &LevelChanger::isClicked);
    f.Field("triggerMenuTimer", &LevelChanger::triggerMenuTimer);
    f.Field("timeCounter", &LevelChanger::timeCounter);
    f.Field("_dropdown", &LevelChanger::_dropdown);
    f.Field("sceneNames", &LevelChanger::sceneNames);
    f.Method("ClickOn", &LevelChanger::ClickOn);
    f.Method("ClickOut", &LevelChanger::ClickOut);
  }

  void Start() override;
  void Update() override;
  void ClickOn() { isClicked = true; }
  void ClickOut() {
    timeCounter = 0;
    isClicked = false;
  }

 private:
  void FillList();
  bool listening_ = false;
};

}  // namespace salon
