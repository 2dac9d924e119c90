/*
 * Takes a table through one service as a chain of routines, each starting the next: poll the
 * queue, send the customer over, seat it, then start the wait for hair. There the chain pauses
 * until either GetHair or Leave is called from outside, and both lead into CustomerStand, which
 * sends the customer off and frees the table. _status marks the stage, and _customerController
 * carries the customer from one step to the next.
 */
#include "customers/TableController.h"

#include "core/GameManager.h"
#include "core/Helper.h"
#include "customers/CustomerController.h"
#include "customers/QueueController.h"
#include "customers/TableCounter.h"
#include "platform/scene/Tween.h"
#include "settings/AudioManager.h"
#include "stations/DetectPlayer.h"

namespace salon {

namespace {
enum Target : size_t { kApproach = 0, kRelease = 2 };
}  // namespace

void TableController::Awake() {
  _detectPlayer = Owner().GetComponentInChildren<DetectPlayer>(true);
  if (DetectPlayer* zone = _detectPlayer.Get())
    zone->tableController = this;
  else
    Helper::LogError("TableController: no station zone (DetectPlayer) below the table", &Owner());
}

// The status is set first because GetCustomer's loop runs only while it is WaitingCustomer.
void TableController::SetCustomer() {
  _status = Status::WaitingCustomer;
  StartRoutine(GetCustomer());
}

platform::Routine TableController::GetCustomer() {
  while (_status == Status::WaitingCustomer) {
    co_await platform::WaitSeconds{1.0f};
    QueueController* queue = _queueController.Get();
    if (!queue) {
      Helper::LogError("TableController: no queue (_queueController)", &Owner());
      co_return;
    }
    _customerController = queue->GetCustomer();
    if (_customerController) {
      // Ends the wait before the walk begins, so the table no longer counts as asking for a
      // customer.
      _status = Status::Busy;
      StartRoutine(ColorHair());
      co_return;
    }
  }
}

void TableController::TurnChair(float targetYaw, float duration) {
  platform::GameObject* seat = chair.Get();
  if (!seat) {
    Helper::LogError("TableController: no chair", &Owner());
    return;
  }
  // Read in [0, 360) and moved as a plain number: the chair spins the long way round.
  const platform::Vec3 euler = seat->LocalEulerAngles();
  // After the turn to -90 the yaw reads 270, so going to -180 is a spin of 450 degrees. That then
  // reads 180, and going to -270 is 450 degrees again.
  platform::Tweens::LocalRotate(*seat, platform::Vec3(euler.x, targetYaw, euler.z), duration,
                                platform::RotateMode::EulerNumbers);
}

platform::Routine TableController::ColorHair() {
  TurnChair(-90, 1.0f);
  CustomerController* customer = _customerController.Get();
  platform::GameObject* approach = targets.size() > kApproach ? targets[kApproach].Get() : nullptr;
  if (!customer || !approach) {
    Helper::LogError("TableController: no customer or approach point (targets[0])", &Owner());
    co_return;
  }
  customer->MoveTo(*approach, *this);
  co_await platform::WaitUntil{[this] { return customerReady; }};
  // Cleared for the next cycle; left true, it would let the next customer be seated before it had
  // arrived.
  customerReady = false;
  StartRoutine(CustomerSit());
}

platform::Routine TableController::CustomerSit() {
  // The routine keeps its own reference and tests it after each wait that comes before a use,
  // because the customer may be destroyed meanwhile.
  const platform::Ref<CustomerController> customer = _customerController;
  if (!customer) co_return;
  platform::Tweens::Rotate(customer->Owner(), platform::Vec3(0, -180, 0), 0.25f,
                           platform::RotateMode::Shortest);
  // Slightly longer than the 0.25 s turn, so the customer faces the right way before it is
  // attached to the chair. The 0.55 s wait below covers the 0.5 s jump in the same way.
  co_await platform::WaitSeconds{0.3f};
  if (!customer) co_return;
  customer->Owner().SetParent(chair.Get(), true);
  co_await platform::WaitSeconds{0.05f};
  if (!customer) co_return;
  customer->Sit();
  co_await platform::WaitSeconds{0.25f};
  if (!customer) co_return;
  platform::Tweens::LocalJump(customer->Owner(), platform::Vec3(0, 0.05f, 0), 1, 1, 0.5f);
  co_await platform::WaitSeconds{0.55f};
  // The customer is now a child of the chair and turns with it. The wait for hair opens 0.1 s into
  // this turn, not at its end.
  TurnChair(-180, 0.55f);
  co_await platform::WaitSeconds{0.1f};
  ChangeHair();
}

// Without a countdown the table still waits for hair, but nothing here ends that wait by time.
void TableController::ChangeHair() {
  _status = Status::WaitingHair;
  if (DetectPlayer* zone = _detectPlayer.Get()) zone->isIdle = false;
  if (TableCounter* counter = _tableCounter.Get())
    counter->StartCount();
  else
    Helper::LogError("TableController: no countdown (_tableCounter)", &Owner());
}

void TableController::GetHair(platform::GameObject* hair) {
  if (!hair) {
    // The zone found the player's hands empty: the customer keeps waiting for its countdown.
    Helper::LogWarning("TableController: the zone handed over no piece", &Owner());
    return;
  }
  // Stopped first, so the patience cannot run out and call Leave while the served customer is
  // getting up.
  if (TableCounter* counter = _tableCounter.Get()) counter->StopCount();
  AudioManager::Play(AudioManager::Sounds::HandOver);
  if (CustomerController* customer = _customerController.Get()) customer->SetHair(*hair);
  StartRoutine(CustomerStand());
}

// The countdown is not stopped here: TableCounter calls this on its time-out and stops itself
// afterwards.
void TableController::Leave() {
  if (GameManager* game = GameManager::Instance()) game->LeftUnserved();
  if (DetectPlayer* zone = _detectPlayer.Get()) zone->Release();
  StartRoutine(CustomerStand());
}

platform::Routine TableController::CustomerStand() {
  const platform::Ref<CustomerController> customer = _customerController;
  co_await platform::WaitSeconds{1.0f};
  TurnChair(-270, 0.75f);
  if (customer) customer->Stand();
  co_await platform::WaitSeconds{1.0f};
  // A missing release point costs only the jump; the money and the return to Idle still follow.
  platform::GameObject* release = targets.size() > kRelease ? targets[kRelease].Get() : nullptr;
  if (customer && release)
    platform::Tweens::Jump(customer->Owner(), release->Position(), 1, 1, 0.5f);
  else if (!release)
    Helper::LogError("TableController: no release point (targets[2])", &Owner());
  co_await platform::WaitSeconds{0.6f};
  if (customer) customer->DropMoney();
  co_await platform::WaitSeconds{1.0f};
  // Set last, about 3.6 s after the start. Until then the status stays WaitingHair, so the table
  // is not free while its customer is leaving.
  _status = Status::Idle;
}

}  // namespace salon
