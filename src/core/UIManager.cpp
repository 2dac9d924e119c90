/*
 * Runs the screen side of a day, from the first press to the end panels. Awake fills the labels,
 * Update turns an accepted press into StartLevel, and OnLevelStart follows shortly after.
 * SuccessGame and FailGame share one shape: stop if gameEnd is set, raise OnLevelEnd and then
 * their own event, set gameEnd, and leave the panels to delayed routines.
 */
#include "core/UIManager.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/DebugControls.h"
#include "core/Helper.h"
#include "core/LevelManager.h"
#include "economy/ProfitController.h"
#include "platform/base/Log.h"
#include "platform/base/Prefs.h"
#include "platform/input/Input.h"
#include "platform/scene/Bind.h"
#include "platform/scene/Tween.h"
#include "platform/services/Analytics.h"
#include "platform/ui/UiSystem.h"
#include "settings/AudioManager.h"
#include "settings/HapticManager.h"

namespace salon {

using namespace platform;

namespace {
void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

void UIManager::Awake() {
  LevelManager* levels = LevelManager::Instance();
  // Without this call, a LevelManager that has not woken yet would still hold 0 and the label
  // would read "DAY 0".
  if (levels) levels->ReadLevel();
  const int32_t level = levels ? levels->currentLevel : Prefs::GetInt("GameLevel", 1);
  if (Text* label = levelText.Get()) label->SetText("DAY " + std::to_string(level));
  if (Text* label = scoreText.Get())
    label->SetText("SCORE: " + std::to_string(Prefs::GetInt("TotalScore", 0)));
}

void UIManager::Start() {
  OnLevelEnd.Add(Bind(this, &UIManager::OnOwnLevelEnd));
  // The start lock of a press that began before the level existed does not linger.
  StartRoutine(
      Helper::InvokeAction(Bind(this, [](UIManager& self) { self.gameStartLock = false; }), 0.1f));
}

void UIManager::OnOwnLevelEnd() {
  gameEnd = false;
  SetActive(restartButton, false);
  if (Joystick* stick = _joystick.Get()) stick->SetEnabled(false);
}

void UIManager::Update() {
  // Testers' shortcuts only: S is also a walking key.
  if (DebugControlsOn()) {
    if (Input::GetKeyDown(Key::S)) UIManager::Instance()->SuccessGame();
    if (Input::GetKeyDown(Key::F)) UIManager::Instance()->FailGame();
  }
  // A press on a control (settings, turn buttons, the debug spot) is the control's, not a
  // start: the controls raise the start lock, and presses on any UI control are skipped.
  if (!gameStarted && Input::PointerDown() && !gameStartLock && !UiSystem::PressLandedOnControl())
    StartLevel(true);
}

void UIManager::StartLevel(bool startCall) {
  if (!startCall) return;
  Log::Info("StartLevel");
  StartRoutine(RaiseLevelStart());
  SetActive(tapToStart, false);
  // Set at once, while OnLevelStart comes 0.2 seconds later, so a second press in between cannot
  // start the level again.
  gameStarted = true;
  if (successAmount == 0)
    Analytics::LevelStarted("Level: " + std::to_string(Prefs::GetInt("GameLevel", 1)) + " started");
}

Routine UIManager::RaiseLevelStart() {
  co_await WaitSeconds{0.2f};
  if (OnLevelStart.HasHandlers()) OnLevelStart.Invoke();
}

void UIManager::SuccessGame() {
  if (gameEnd) return;
  OnLevelEnd.Invoke();
  OnLevelSuccess.Invoke();
  // Must follow OnLevelEnd, whose handler OnOwnLevelEnd clears this flag; set earlier, it would be
  // lost and a second ending could get through.
  gameEnd = true;
  AudioManager::Play(AudioManager::Sounds::Win);
  StartRoutine(SuccessSequence());
}

Routine UIManager::SuccessSequence() {
  co_await WaitSeconds{1.5f};
  if (ProfitController* profit = ProfitController::Instance()) profit->Init();
  Log::Info("Game Success!");
  if (HapticManager* haptics = HapticManager::Instance()) haptics->Play(HapticType::Success);
  StartRoutine(SuccessPanel());
}

Routine UIManager::SuccessPanel() {
  SetActive(gameEndUI, true);
  SetActive(successUI, true);
  SetActive(mainMenu, false);
  // Each star chimes a step up a major chord from the last.
  static constexpr float kStarSemitones[] = {0, 4, 7, 12, 16, 19};
  size_t index = 0;
  for (const Ref<GameObject>& star : stars) {
    if (GameObject* s = star.Get()) {
      Tweens::Scale(*s, Vec3(1), 0.25f);
      // The third star is 7 semitones up, a pitch of 2^(7/12), about 1.5; stars beyond the sixth
      // stay at 19.
      const float semitones = kStarSemitones[std::min(index, std::size(kStarSemitones) - 1)];
      AudioManager::Play(AudioManager::Sounds::Star, std::exp2(semitones / 12));
    }
    // Counted even for an empty slot, so a missing star leaves a gap in the chord and still takes
    // its 0.1 seconds.
    ++index;
    co_await WaitSeconds{0.1f};
  }
  co_await WaitSeconds{0.5f};
  OpenNextButton();
}

// The button comes a second after the backdrop; with three stars that is about 1.5 + 0.3 + 0.5 + 1
// = 3.3 seconds after the win.
void UIManager::OpenNextButton() {
  SetActive(backGround, true);
  StartRoutine(Helper::InvokeAction(
      Bind(this, [](UIManager& self) { SetActive(self.nextButton, true); }), 1.0f));
}

void UIManager::FailGame() {
  if (gameEnd) return;
  // A failure is reported at once, whereas a success is reported by LevelManager when the player
  // moves on.
  Analytics::LevelFinished(false, Prefs::GetInt("TotalScore", 0),
                           std::to_string(Prefs::GetInt("GameLevel", 1)), Json::object());
  OnLevelEnd.Invoke();
  OnLevelFail.Invoke();
  gameEnd = true;
  AudioManager::Play(AudioManager::Sounds::Fail);
  StartRoutine(FailSequence());
}

Routine UIManager::FailSequence() {
  co_await WaitSeconds{1.5f};
  StartRoutine(FailPanel());
  Log::Info("Game Fail!");
  if (HapticManager* haptics = HapticManager::Instance()) haptics->Play(HapticType::Failure);
}

Routine UIManager::FailPanel() {
  // Added to the 1.5 seconds in FailSequence, this opens the panel about 1.75 seconds after the
  // failure.
  co_await WaitSeconds{0.25f};
  SetActive(gameEndUI, true);
  SetActive(failUI, true);
  SetActive(mainMenu, false);
}

void UIManager::LevelEnd() {
  OnLevelEnd.Invoke();
}

}  // namespace salon
