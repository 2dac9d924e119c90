/*
 * Picks the first lesson whose stored flag is still unset, finds an object that suits both the
 * lesson and what the player carries, and hangs the arrow and caption on it. PlayFeedback's events
 * set the flags through Learnt, and LateUpdate notices by asking NextStep again, so the two sides
 * share nothing but the stored flags. The level events hooked in Start open and close the display
 * through started_ and ended_. Within a frame the order is Wanted, NextStep, FindTarget, Show,
 * with Hide as the way out when there is no lesson or no target.
 */
#include "core/FirstLoopHints.h"

#include <cmath>
#include <limits>

#include "core/FirstMoveHint.h"
#include "core/LevelManager.h"
#include "core/UIManager.h"
#include "customers/CustomerController.h"
#include "customers/TableController.h"
#include "economy/Money.h"
#include "platform/base/Log.h"
#include "platform/base/Prefs.h"
#include "platform/base/Screen.h"
#include "platform/base/Time.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/Bind.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "player/Collectable.h"
#include "player/Hair.h"
#include "player/PlayerController.h"
#include "settings/PlayFeedback.h"
#include "stations/DetectPlayer.h"
#include "stations/HairPainter.h"

namespace salon {

using namespace platform;

namespace {

constexpr float kPi = 3.14159265f;
// The arrow hangs this high over each kind of target (world units): pieces and bills lie
// low; station zones are where the player has to stand.
constexpr float kPieceHeight = 1.5f;
constexpr float kZoneHeight = 1.3f;
constexpr float kCashHeight = 1.2f;
constexpr float kRetargetSeconds = 0.1f;

float Distance(const GameObject& a, const GameObject& b) {
  return glm::length(a.Position() - b.Position());
}

// Walks through all objects of type T, so its cost grows with the scene; LateUpdate spaces the
// searches out for that reason. Distance is a straight line that ignores obstacles. On a tie the
// first one found stays, and null comes back when accept refuses them all.
template <class T, class Accept>
T* Nearest(const World& world, const GameObject& from, Accept&& accept) {
  T* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (T* candidate : world.FindObjectsOfType<T>()) {
    if (!accept(*candidate)) continue;
    const float d = Distance(from, candidate->Owner());
    if (d < bestDistance) {
      bestDistance = d;
      best = candidate;
    }
  }
  return best;
}

// The zone where the player stands for this machine or table.
GameObject* ZoneOf(const Ref<DetectPlayer>& zone) {
  DetectPlayer* detect = zone.Get();
  return detect ? &detect->Owner() : nullptr;
}

bool Working(const HairPainter& machine) {
  return machine.IsActiveAndEnabled() && machine.Owner().ActiveInHierarchy();
}

}  // namespace

// Goes by the order of the keys, not by the order in which the steps were done. With Pickup and
// Serve stored, the answer is Dye, and once Dye is stored too it goes straight to Cash.
FirstLoopHints::Step FirstLoopHints::NextStep() {
  for (size_t i = 0; i < kDoneKeys.size(); ++i)
    if (Prefs::GetInt(kDoneKeys[i], 0) == 0) return static_cast<Step>(i);
  return Step::Done;
}

// Step::Done must not be passed: it has no key, and its value 4 would index past the four entries.
// The early return keeps the store and the log to the first time, although the events go on firing
// all day.
void FirstLoopHints::Learnt(Step step) {
  const char* key = kDoneKeys[static_cast<size_t>(step)];
  if (Prefs::GetInt(key, 0) != 0) return;
  Prefs::SetIntSoon(key, 1);
  Log::Info(std::string("First loop: ") + key);
}

void FirstLoopHints::Awake() {
  if (GameObject* arrow = marker.Get()) arrow->SetActive(false);
  if (Text* line = caption.Get()) line->Owner().SetActive(false);
}

// Without a UIManager started_ stays false and the hints remain hidden. The feedback hooks look at
// neither the level nor started_, so a step done on another day's level is stored as well.
void FirstLoopHints::Start() {
  if (UIManager* ui = UIManager::Instance()) {
    ui->OnLevelStart.Add(Bind(this, [](FirstLoopHints& self) { self.started_ = true; }));
    ui->OnLevelEnd.Add(Bind(this, [](FirstLoopHints& self) {
      self.ended_ = true;
      self.Hide();
    }));
  }
  // What the player does counts whenever it happens, also before its lesson is due.
  if (PlayFeedback* feedback = PlayFeedback::Instance()) {
    feedback->onPickedUp.Add(Bind(this, [](FirstLoopHints&) { Learnt(Step::Pickup); }));
    feedback->onDyeStarted.Add(Bind(this, [](FirstLoopHints&) { Learnt(Step::Dye); }));
    feedback->onServed.Add(Bind(this, [](FirstLoopHints&) { Learnt(Step::Serve); }));
    feedback->onCashTaken.Add(Bind(this, [](FirstLoopHints&) { Learnt(Step::Cash); }));
  }
}

// The level is compared once, on the first call, and a missing LevelManager counts as the wrong
// level. Setting finished_ here makes LateUpdate return at its first line from the next frame on.
// walked_ is kept once true, so the stored flag is read only until the first walk.
bool FirstLoopHints::Wanted() {
  if (!levelChecked_) {
    levelChecked_ = true;
    const LevelManager* levels = LevelManager::Instance();
    if (!levels || levels->currentLevel != onlyOnLevel) finished_ = true;
  }
  // The joystick comes first: its own hint shows until the player has walked.
  if (!walked_) walked_ = Prefs::GetInt(FirstMoveHint::kWalkedKey, 0) != 0;
  return !finished_ && walked_;
}

// text is pointed at one of this component's own strings, so it stays valid after the return. It
// may be set even when the result is null, so the caller has to test both.
GameObject* FirstLoopHints::FindTarget(Step step, const std::string*& text) const {
  const World* world = Owner().GetWorld();
  const PlayerController* player = PlayerController::Instance();
  if (!world || !player) return nullptr;
  const GameObject& me = player->Owner();
  const PlayerController::Status carrying = player->CollectStatus();

  const auto piece = [&]() -> GameObject* {
    text = &pickupText;
    const Collectable* found = Nearest<Collectable>(*world, me, [](const Collectable& c) {
      return !c.isCollected && c.Owner().ActiveInHierarchy();
    });
    return found ? &found->Owner() : nullptr;
  };
  // Only the nearest machine in the given state is considered: if that one has no zone the result
  // is null, not the next machine.
  const auto machine = [&](HairPainter::PrinterStatus status) -> GameObject* {
    HairPainter* found = Nearest<HairPainter>(*world, me, [status](const HairPainter& m) {
      return Working(m) && m._printerStatus == status;
    });
    return found ? ZoneOf(found->_detectPlayer) : nullptr;
  };

  // What the player carries can override the lesson's own target. In the Dye lesson a player with
  // empty hands is sent to a piece first, and one who already holds a coloured piece gets no hint.
  switch (step) {
    case Step::Pickup:
      return carrying == PlayerController::Status::collecting ? piece() : nullptr;
    case Step::Dye:
      if (carrying == PlayerController::Status::collecting) return piece();
      text = &dyeText;
      return carrying == PlayerController::Status::hairNoColor
                 ? machine(HairPainter::PrinterStatus::Idle)
                 : nullptr;
    case Step::Serve: {
      if (carrying == PlayerController::Status::hairWithColor) {
        text = &serveText;
        const int32_t colour = player->GetColorIndex();
        // A customer who wished for this very colour first, else any who waits.
        const TableController* best = nullptr;
        // The first waiting table is kept as a fallback and replaced only by a matching one. If
        // the player carries colour 1 and the waiting tables wish for 2, 3 and 1, the first is
        // taken, the second passed over, and the third replaces it and ends the loop. Distance
        // plays no part, and only the colour is compared.
        for (const TableController* table : world->FindObjectsOfType<TableController>()) {
          if (table->_status != TableController::Status::WaitingHair) continue;
          const CustomerController* customer = table->_customerController.Get();
          const HairUIController* wish = customer ? customer->_hairUIController.Get() : nullptr;
          if (!best || (wish && wish->colorIndex == colour)) best = table;
          if (wish && wish->colorIndex == colour) break;
        }
        return best ? ZoneOf(best->_detectPlayer) : nullptr;
      }
      if (carrying == PlayerController::Status::hairNoColor) {
        text = &dyeText;
        return machine(HairPainter::PrinterStatus::Idle);
      }
      // Empty hands: a coloured piece waits in a machine, or is being coloured.
      text = &takeText;
      // Tried from the closest to being served backwards: a finished piece, then one still in the
      // machine, then a new piece, for which piece() changes the text back to the pickup line.
      if (GameObject* ready = machine(HairPainter::PrinterStatus::Ready)) return ready;
      if (GameObject* painting = machine(HairPainter::PrinterStatus::Painting)) return painting;
      return piece();
    }
    case Step::Cash: {
      text = &cashText;
      // A bill already taken or about to be destroyed is left out, so the arrow does not hang over
      // money that is going away.
      const Money* bill = Nearest<Money>(*world, me, [](const Money& m) {
        return !m.isColledted && m.Owner().ActiveInHierarchy() && !m.Owner().IsDestroyRequested();
      });
      return bill ? const_cast<GameObject*>(&bill->Owner()) : nullptr;
    }
    case Step::Done:
      break;
  }
  return nullptr;
}

void FirstLoopHints::LateUpdate() {
  if (finished_) return;
  if (!started_ || ended_ || !Wanted()) return Hide();
  const Step step = NextStep();
  if (step == Step::Done) {
    // Every lesson learnt: nothing more to show in this scene, or ever.
    finished_ = true;
    return Hide();
  }
  // What to point at is looked for a few times a second; the arrow follows it every frame.
  retarget_ -= Time::UnscaledDeltaTime();
  // A new lesson or a lost target is searched for at once, otherwise only when the 0.1 seconds are
  // up, about every sixth frame at 60 frames a second. Hide clears both showing_ and target_, so
  // while nothing is found the search runs each frame.
  if (step != showing_ || retarget_ <= 0 || !target_) {
    retarget_ = kRetargetSeconds;
    const std::string* text = nullptr;
    GameObject* found = FindTarget(step, text);
    if (!found || !text) return Hide();
    target_ = found;
    text_ = text;
  }
  if (GameObject* target = target_.Get(); target && text_) Show(step, *target, *text_);
}

// The caption is brought up to date before the early returns below, so it is right even when the
// arrow cannot be placed. Unscaled time keeps the arrow bobbing whatever the game's time scale.
void FirstLoopHints::Show(Step step, GameObject& target, const std::string& text) {
  if (showing_ != step) Log::Info("First loop hint " + std::to_string(static_cast<int>(step)));
  showing_ = step;
  clock_ += Time::UnscaledDeltaTime();
  if (Text* line = caption.Get()) {
    if (!line->Owner().ActiveSelf()) line->Owner().SetActive(true);
    if (line->text != text) line->SetText(text);
  }
  GameObject* arrow = marker.Get();
  if (!Screen::Watched()) return;  // where the arrow hangs only matters to an eye
  const Camera* camera = camera_.Get();
  if (!camera || !camera->IsActiveAndEnabled()) camera_ = camera = Camera::Main();
  if (!arrow || !camera) return;
  if (!arrow->ActiveSelf()) arrow->SetActive(true);
  // A piece or a bill is recognised by its component; anything else FindTarget returns is a
  // station zone.
  const bool low = target.GetComponent<Collectable>() || target.GetComponent<Money>();
  const float lift = target.GetComponent<Money>() ? kCashHeight : low ? kPieceHeight : kZoneHeight;
  const Vec3 screen = camera->WorldToScreenPoint(target.Position() + Vec3(0, lift, 0));
  // At or before the near plane the point has no usable place on screen, so the arrow keeps its
  // last position for this frame.
  if (screen.z <= camera->nearClip) return;
  // The sine is shifted into 0..1, so the bob only ever adds height. With the defaults the arrow's
  // centre moves between 60 and 84 units above the point, taking 0.45 seconds each way.
  const float bob = bobHeight * (0.5f + 0.5f * std::sin(clock_ * kPi / bobSeconds));
  const Vec2 at = Vec2(screen) + Vec2(0, markerSize * 0.5f + bob);
  arrow->SetPosition(camera->ScreenToWorldPoint(Vec3(at, screen.z)));
  arrow->SetRotation(camera->Owner().Rotation());
  // The scale follows the depth, so the arrow looks equally large over near and far targets.
  arrow->SetLocalScale(Vec3(camera->WorldUnitsPerCanvasUnit(screen.z) * markerSize / 120));
}

// Runs each frame while there is nothing to show, so objects are switched off only if still on.
// Resetting showing_ and target_ makes the next lesson start with a fresh search.
void FirstLoopHints::Hide() {
  showing_ = Step::Done;
  target_.Reset();
  text_ = nullptr;
  if (GameObject* arrow = marker.Get(); arrow && arrow->ActiveSelf()) arrow->SetActive(false);
  if (Text* line = caption.Get(); line && line->Owner().ActiveSelf())
    line->Owner().SetActive(false);
}

}  // namespace salon
