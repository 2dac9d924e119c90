// AnimationController: the single front to a character's animator. Customers walk, sit down,
// stand up, throw and look sad through it; the player's character uses it only for its running
// speed. It also receives the ThrowMoney and GameEndMove events of the customer's clips and
// passes them on to the customer.
#pragma once

#include "platform/base/EnumRange.h"

#include <cstdint>

#include "platform/animation/Animator.h"
#include "platform/scene/Component.h"

namespace salon {

class CustomerController;

class AnimationController : public platform::Component {
  SALON_COMPONENT(AnimationController)
 public:
  // Mirrors the "walk" parameter.
  enum class State : int32_t { Idle = 0, Walk = 1 };
  SALON_ENUM_RANGE(State, Idle, Walk)

  // Parameter ids shared by every character, computed once from the names.
  static constexpr int32_t kWalk = platform::Animator::StringToHash("walk");
  static constexpr int32_t kSit = platform::Animator::StringToHash("Sit");
  static constexpr int32_t kStand = platform::Animator::StringToHash("stand");
  static constexpr int32_t kThrowOnce = platform::Animator::StringToHash("ThrowOnce");
  static constexpr int32_t kSad = platform::Animator::StringToHash("Sad");

  platform::Ref<platform::Animator> _animator;
  int32_t velocityHash = platform::Animator::StringToHash("Velocity");
  State _state = State::Idle;
  // Absent on the player's character.
  platform::Ref<CustomerController> _customerController;

  template <class F>
  static void Declare(F& f) {
    f.Field("_animator", &AnimationController::_animator);
    f.Field("velocityHash", &AnimationController::velocityHash);
    f.Field("_state", &AnimationController::_state);
    f.Field("_customerController", &AnimationController::_customerController);
    f.Method("Throw", &AnimationController::Throw);
    f.Method("Sad", &AnimationController::Sad);
    f.Method("ThrowMoney", &AnimationController::ThrowMoney);
    f.Method("GameEndMove", &AnimationController::GameEndMove);
  }

  void Awake() override;
  void Start() override;

  // Writes "walk" only when the state changes, so repeated calls write it once.
  void Walk(bool status);
  // "Velocity" = min(speed, 1); no lower clamp.
  void ChangeSpeed(float speed);
  void Throw();
  void Sad();
  // true: sits down; false: stands up ("stand" stays set for good).
  void Sit(bool status);

  // Animation events of the customer's clips.
  void ThrowMoney();
  void GameEndMove();
};

}  // namespace salon
