// LevelChanger: the testers' hidden level menu. Once the level has started, holding a
// finger on an invisible spot for triggerMenuTimer seconds opens a list of every scene of
// the build; choosing one loads it directly, and the close control shuts the menu again.
// It exists only with the testers' controls on (--debug): otherwise the spot is switched off
// and takes no presses.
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
  // The control that shuts the open menu without choosing a scene.
  platform::Ref<platform::GameObject> _closeButton;

  template <class F>
  static void Declare(F& f) {
    f.Field("gameStarted", &LevelChanger::gameStarted);
    f.Field("isClicked", &LevelChanger::isClicked);
    f.Field("triggerMenuTimer", &LevelChanger::triggerMenuTimer);
    f.Field("timeCounter", &LevelChanger::timeCounter);
    f.Field("_dropdown", &LevelChanger::_dropdown);
    f.Field("sceneNames", &LevelChanger::sceneNames);
    f.Field("_closeButton", &LevelChanger::_closeButton);
    f.Method("ClickOn", &LevelChanger::ClickOn);
    f.Method("ClickOut", &LevelChanger::ClickOut);
    f.Method("Close", &LevelChanger::Close);
  }

  void Awake() override;
  void Start() override;
  void Update() override;
  void ClickOn() { isClicked = true; }
  void ClickOut() {
    timeCounter = 0;
    isClicked = false;
  }
  // Shuts the menu (backdrop, list and close control); a later full hold opens it again.
  void Close();

 private:
  void FillList();
  void ShowMenu(bool show);
  bool listening_ = false;
};

}  // namespace salon
