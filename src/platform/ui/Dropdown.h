// Dropdown: a list of text options; a press opens it, a press on an option selects it.
// While open, each option is a child object named "Option: <text>" with a Button, so a
// script can pick one with `click Option: <text>`. onValueChanged runs only when the
// selection changes.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/SceneEvent.h"
#include "platform/ui/Text.h"

namespace platform {

class Dropdown : public Component {
  SALON_COMPONENT(Dropdown)
 public:
  std::vector<std::string> options;
  int32_t value = 0;
  bool interactable = true;
  SceneEvent onValueChanged;
  Ref<Text> captionText;  // shows the selected option's text, if set

  template <class F>
  static void Declare(F& f) {
    f.Field("options", &Dropdown::options);
    f.Field("value", &Dropdown::value);
    f.Field("interactable", &Dropdown::interactable);
    f.Field("onValueChanged", &Dropdown::onValueChanged);
    f.Field("captionText", &Dropdown::captionText);
  }

  void ClearOptions();
  void AddOptions(const std::vector<std::string>& texts);
  // Selects index; raises onValueChanged if it differs from the current value.
  void SetValue(int32_t index);
  const std::string& SelectedText() const;
  bool IsOpen() const { return open_; }
  void Open();
  void Close();

  void Start() override;
  void OnDisable() override;
  void OnPointerClick() override;

 private:
  void BuildOptionRows();
  void RemoveOptionRows();
  void ShowCaption();
  bool open_ = false;
  Ref<GameObject> list_;  // the backdrop behind the rows
  std::vector<Ref<GameObject>> rows_;
};

}  // namespace platform
