/*
 * Gathers play figures by listening: Start subscribes to the settings, the rotator and the UI, and
 * their events change the fields. Update adds up time once the level has started.
 */
#include "settings/GA_EventManager.h"

#include "core/UIManager.h"
#include "platform/base/Time.h"
#include "platform/scene/Bind.h"
#include "scenery/Rotator.h"
#include "settings/SettingController.h"

namespace salon {

using namespace platform;

void GA_EventManager::Awake() {
  soundStatus = true;
  hapticStatus = true;
}

void GA_EventManager::Start() {
  // Each source is optional; a missing one leaves its figures at their starting values.
  if (SettingController* settings = SettingController::Instance()) {
    settings->soundChange.Add(
        Bind(this, [](GA_EventManager& s) { s.soundStatus = !s.soundStatus; }));
    settings->hapticChange.Add(
        Bind(this, [](GA_EventManager& s) { s.hapticStatus = !s.hapticStatus; }));
  }
  if (Rotator* rotator = Rotator::Instance()) {
    rotator->turnLeft.Add(Bind(this, [](GA_EventManager& s) { ++s.leftRotates; }));
    rotator->turnRight.Add(Bind(this, [](GA_EventManager& s) { ++s.rightRotates; }));
  }
  if (UIManager* ui = UIManager::Instance())
    ui->OnLevelStart.Add(Bind(this, [](GA_EventManager& s) { s.gameStarted = true; }));
}

void GA_EventManager::Update() {
  // Nothing here clears gameStarted, so time adds up until the updates stop.
  if (gameStarted) playTime += Time::DeltaTime();
}

}  // namespace salon
