// PlayerController: the player's character. It walks the salon floor following the on-screen
// joystick, turns toward where it walks, and carries at most one hair piece. It picks an
// uncoloured piece up by walking into it; stations hand pieces to it and take them from it
// through Carry, GiveHair, GetColorIndex and CollectStatus.
#pragma once

#include "platform/base/EnumRange.h"

#include <cstdint>

#include "core/Singleton.h"
#include "customers/AnimationController.h"
#include "platform/physics/CharacterMover.h"
#include "platform/scene/Routine.h"
#include "platform/ui/Joystick.h"

namespace salon {

class PlayerController : public Singleton<PlayerController> {
  SALON_COMPONENT(PlayerController)
 public:
  // The carry state.
  enum class Status : int32_t { collecting = 0, hairNoColor = 1, hairWithColor = 2 };
  SALON_ENUM_RANGE(Status, collecting, hairWithColor)

  platform::Ref<platform::Joystick> _joystick;
  float horizontal = 0;
  float vertical = 0;
  float axisLimit = 1;
  float inputSensivity = 1;
  float speed = 2;
  // Largest turn per second, in radians.
  float rotationSpeed = 10;
  bool _gameStarted = false;
  platform::Ref<platform::CharacterMover> _controller;
  platform::Ref<AnimationController> _animationController;
  platform::Ref<platform::GameObject> carryPosition;
  platform::Ref<platform::GameObject> hair;
  Status collectStatus = Status::collecting;

  template <class F>
  static void Declare(F& f) {
    f.Field("_joystick", &PlayerController::_joystick);
    f.Field("horizontal", &PlayerController::horizontal);
    f.Field("vertical", &PlayerController::vertical);
    f.Field("axisLimit", &PlayerController::axisLimit);
    f.Field("inputSensivity", &PlayerController::inputSensivity);
    f.Field("speed", &PlayerController::speed);
    f.Field("rotationSpeed", &PlayerController::rotationSpeed);
    f.Field("_gameStarted", &PlayerController::_gameStarted);
    f.Field("_controller", &PlayerController::_controller);
    f.Field("_animationController", &PlayerController::_animationController);
    f.Field("carryPosition", &PlayerController::carryPosition);
    f.Field("hair", &PlayerController::hair);
    f.Field("collectStatus", &PlayerController::collectStatus);
  }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnCollisionEnter(platform::Collider& other) override;

  // Takes the piece into the hands; the caller has checked that they are empty.
  void Carry(platform::GameObject& collectable, bool isColored);
  Status CollectStatus() const { return collectStatus; }
  // Empties the hands and returns what they held (or null). The piece is not moved or
  // re-parented: the receiver does that.
  platform::GameObject* GiveHair();
  // The colour index of the carried piece, or -1 when nothing (or no hair piece) is carried.
  int32_t GetColorIndex() const;

  // The floor directions that are right and up on the screen as the main camera looks now
  // (world x and z without a camera): the stick steers along them, so that pushing it up
  // walks up the screen after the view has turned.
  struct ViewAxes {
    platform::Vec3 right{1, 0, 0};
    platform::Vec3 forward{0, 0, 1};
  };
  static ViewAxes FloorAxesOfView();

 private:
  void OnLevelStart();
  // Eases the freshly taken piece into its carry pose under the carry point.
  void StartCarryPose(platform::Ref<platform::GameObject> piece);
};

}  // namespace salon
