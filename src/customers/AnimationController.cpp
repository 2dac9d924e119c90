/*
 * Turns calls from the character's code into animator parameters and hands clip events back to the
 * customer. The animator comes from this object in Awake and the customer from its parents in
 * Start; where either is missing, the calls that need it are skipped.
 */
#include "customers/AnimationController.h"

#include <algorithm>

#include "core/Helper.h"
#include "customers/CustomerController.h"
#include "platform/scene/GameObject.h"

namespace salon {

void AnimationController::Awake() {
  _animator = Owner().GetComponent<platform::Animator>();
}

void AnimationController::Start() {
  _customerController = Owner().GetComponentInParent<CustomerController>();
}

void AnimationController::Walk(bool status) {
  platform::Animator* animator = _animator.Get();
  if (_state == State::Idle && status) {
    _state = State::Walk;
    if (animator) animator->SetBool(kWalk, true);
  } else if (_state == State::Walk && !status) {
    _state = State::Idle;
    if (animator) animator->SetBool(kWalk, false);
  }
}

// Caps the value at 1 before writing it: 3.5 is written as 1, while 0.4 passes unchanged.
void AnimationController::ChangeSpeed(float speed) {
  if (platform::Animator* animator = _animator.Get())
    animator->SetFloat(velocityHash, std::min(speed, 1.0f));
}

void AnimationController::Throw() {
  if (platform::Animator* animator = _animator.Get()) animator->SetTrigger(kThrowOnce);
}

void AnimationController::Sad() {
  Helper::Log("Animation: Sad");
  if (platform::Animator* animator = _animator.Get()) animator->SetTrigger(kSad);
}

void AnimationController::Sit(bool status) {
  platform::Animator* animator = _animator.Get();
  if (!animator) return;
  if (status) {
    animator->SetBool(kSit, true);
  } else {
    animator->SetBool(kSit, false);
    animator->SetBool(kStand, true);
  }
}

// This event is enough for a paying customer to leave, because the customer's ThrowMoney ends in
// EndMove; GameEndMove reaches EndMove without any money.
void AnimationController::ThrowMoney() {
  Helper::Log("Throw Animation!");
  if (CustomerController* customer = _customerController.Get()) customer->ThrowMoney();
}

void AnimationController::GameEndMove() {
  Helper::Log("Animation: GameEndMove");
  if (CustomerController* customer = _customerController.Get()) customer->EndMove();
}

}  // namespace salon
