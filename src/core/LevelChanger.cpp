#include "core/LevelChanger.h"

#include "core/UIManager.h"
#include "platform/app/Engine.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/scene/Bind.h"

namespace salon {

using namespace platform;

void LevelChanger::Start() {
  if (UIManager* ui = UIManager::Instance())
    ui->OnLevelStart.Add(Bind(this, [](LevelChanger& self) { self.gameStarted = true; }));
}

void LevelChanger::Update() {
  if (!gameStarted || !isClicked) return;
  timeCounter += Time::DeltaTime();
  if (timeCounter < triggerMenuTimer) return;
  if (GameObject* backdrop = Owner().GetChild(0)) backdrop->SetActive(true);
  isClicked = false;
  Log::Info("Open The Level Menu!");
  if (Dropdown* dropdown = _dropdown.Get()) dropdown->Owner().SetActive(true);
  FillList();
}

void LevelChanger::FillList() {
  Dropdown* dropdown = _dropdown.Get();
  if (!dropdown) return;
  dropdown->ClearOptions();
  sceneNames.clear();
  for (int i = 0; i < SceneManager::SceneCount(); ++i) {
    const std::string name = Files::Stem(SceneManager::ScenePath(i));
    sceneNames.push_back(name);
    dropdown->AddOptions({name});
  }
  if (listening_) return;
  listening_ = true;
  Ref<Dropdown> list(dropdown);
  dropdown->onValueChanged.listeners.Add([list] {
    if (Dropdown* d = list.Get()) SceneManager::LoadScene(d->SelectedText());
  });
}

}  // namespace salon
