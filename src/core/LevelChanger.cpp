/*
 * Counts how long the spot is held and, at the limit, opens and fills the scene menu. The press
 * methods set and clear isClicked, Update adds up the time, and a choice in the list loads its
 * scene by name.
 */
#include "core/LevelChanger.h"

#include "core/DebugControls.h"
#include "core/UIManager.h"
#include "platform/app/Engine.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/scene/Bind.h"

namespace salon {

using namespace platform;

void LevelChanger::Awake() {
  // A player's presses on the spot belong to the salon.
  if (!DebugControlsOn()) Owner().SetActive(false);
}

void LevelChanger::Start() {
  if (UIManager* ui = UIManager::Instance())
    ui->OnLevelStart.Add(Bind(this, [](LevelChanger& self) { self.gameStarted = true; }));
}

void LevelChanger::Update() {
  if (!gameStarted || !isClicked) return;
  timeCounter += Time::DeltaTime();
  if (timeCounter < triggerMenuTimer) return;
  // Clearing isClicked keeps the next frame from opening and refilling the menu again; timeCounter
  // stays full until ClickOut zeroes it.
  isClicked = false;
  Log::Info("Open The Level Menu!");
  ShowMenu(true);
  FillList();
}

void LevelChanger::ShowMenu(bool show) {
  if (GameObject* backdrop = Owner().GetChild(0)) backdrop->SetActive(show);
  if (Dropdown* dropdown = _dropdown.Get()) dropdown->Owner().SetActive(show);
  if (GameObject* close = _closeButton.Get()) close->SetActive(show);
}

void LevelChanger::Close() {
  ShowMenu(false);
  ClickOut();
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
  // A later hold refills the list, but the handler must be added once only, or one choice would
  // request several loads.
  if (listening_) return;
  listening_ = true;
  Ref<Dropdown> list(dropdown);
  dropdown->onValueChanged.listeners.Add([list] {
    if (Dropdown* d = list.Get()) SceneManager::LoadScene(d->SelectedText());
  });
}

}  // namespace salon
