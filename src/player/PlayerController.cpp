/*
 * Turns stick input into walking and keeps the one carried piece consistent with collectStatus.
 * Update does nothing until the level start has raised _gameStarted; from then on it scales the
 * stick, maps it onto the floor as the camera sees it, moves the CharacterMover and turns the
 * body. Pickups arrive through OnTriggerEnter, which uses the same Carry that stations call. Carry
 * fills hair and collectStatus together and GiveHair clears them together, so a change to one must
 * keep the other in step.
 */
#include "player/PlayerController.h"

#include <cmath>

#include "core/Constants.h"
#include "core/Helper.h"
#include "core/SceneMarkers.h"
#include "core/UIManager.h"
#include "customers/AnimationController.h"
#include "economy/Money.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Bind.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Tween.h"
#include "platform/scene/World.h"
#include "player/Collectable.h"
#include "settings/AudioManager.h"
#include "settings/PlayFeedback.h"

namespace salon {

using namespace platform;

namespace {
// Clamps one steering axis to the limit on its own, so a diagonal is faster than a straight
// line (the sign of 0 counts as positive).
float ClampAxis(float value, float limit) {
  if (std::abs(value) >= limit) return value < 0 ? -limit : limit;
  return value;
}
}  // namespace

void PlayerController::Awake() {
  GameObject& self = Owner();
  if (auto* marker = self.GetComponentInChildren<CarryPositionRef>(true))
    carryPosition = &marker->Owner();
  else
    Log::Error("PlayerController: no carry point (CarryPositionRef) under " + self.Path());
  _controller = self.GetComponent<CharacterMover>();
  if (!_controller) Log::Error("PlayerController: no CharacterMover on " + self.Path());
  _animationController = self.GetComponentInChildren<AnimationController>(true);
  // Set in code, like speed below, so values given to these two fields before Awake are replaced.
  inputSensivity = 7;
  // A joystick already assigned to the field wins; the scene is searched only when there is none.
  if (!_joystick) {
    if (World* world = self.GetWorld()) _joystick = world->FindFirstObjectOfType<Joystick>();
    if (!_joystick) Log::Error("PlayerController: no on-screen joystick in the scene");
  }
  speed = Constants::PLAYER_MOVEMENT_SPEED;
}

void PlayerController::Start() {
  if (UIManager* ui = UIManager::Instance())
    ui->OnLevelStart.Add(Bind(this, &PlayerController::OnLevelStart));
  else
    Log::Error("PlayerController: no UIManager in the scene; the player will never move");
}

void PlayerController::OnLevelStart() {
  // Walking begins 0.1 s after the level start; until then Update returns at once.
  StartRoutine(Helper::InvokeAction(
      Bind(this, [](PlayerController& self) { self._gameStarted = true; }), 0.1f));
}

void PlayerController::Update() {
  if (!_gameStarted) return;
  const Joystick* joystick = _joystick.Get();
  // With a sensitivity of 7 and a limit of 1, a tilt of 0.1 gives 0.7, and from about 0.143 up the
  // axis is at full speed. Without a joystick both axes read 0 and the character stands still.
  horizontal = ClampAxis((joystick ? joystick->Horizontal() : 0.0f) * inputSensivity, axisLimit);
  vertical = ClampAxis((joystick ? joystick->Vertical() : 0.0f) * inputSensivity, axisLimit);

  // The walk animation takes its speed from the mover's velocity as it is before this frame's
  // Move.
  CharacterMover* mover = _controller.Get();
  if (!mover) return;
  // A character without an animator (a bare test figure) simply walks unanimated.
  if (AnimationController* animation = _animationController.Get())
    animation->ChangeSpeed(Helper::Map(0, 10, 0, 1, glm::length(mover->Velocity())));

  const float dt = Time::DeltaTime();
  // The stick means the screen: its axes turn with the view.
  const ViewAxes view = FloorAxesOfView();
  // At speed 2 and a 0.02 s frame, a full push on one axis moves 0.04 units; on both axes it moves
  // about 0.057.
  const Vec3 displacement = (view.right * horizontal + view.forward * vertical) * dt * speed;
  mover->Move(displacement);

  if (displacement == Vec3(0)) return;  // a released stick keeps the facing
  GameObject& self = Owner();
  // The turn is capped per frame: 10 radians per second over 0.02 s allows 0.2 radians, about 11
  // degrees, so a reversal takes several frames.
  const Vec3 facing = RotateTowards(self.Forward(), displacement, rotationSpeed * dt, 0);
  self.SetRotation(LookRotation(facing));
}

void PlayerController::OnTriggerEnter(Collider& other) {
  // Money and Collectable are looked up on the parent of the collider's object, so a pickup needs
  // its collider on a direct child.
  GameObject* parent = other.Owner().Parent();
  if (!parent) return;
  // Money is taken whatever the hands hold; the carry state matters only for hair pieces, below.
  if (Money* money = parent->GetComponent<Money>(); money && !money->isColledted) {
    money->Collect();
    PlayFeedback::CashTakenByPlayer();
  }
  if (collectStatus != Status::collecting) return;
  Collectable* collectable = parent->GetComponent<Collectable>();
  if (!collectable || collectable->isCollected) return;
  // Carry comes first and sets collectStatus, which turns away further pieces until GiveHair.
  // Collect then kills the ride's tweens; the carry pose survives this because its own tweens
  // start 0.01 s later.
  Carry(*parent, false);
  collectable->Collect();
}

void PlayerController::OnCollisionEnter(Collider& other) {
  Log::Info("Interaction collision: " + other.Owner().Name());
}

void PlayerController::Carry(GameObject& collectable, bool isColored) {
  // Set before StartCarryPose, whose delayed step compares the piece with this field.
  hair = &collectable;
  if (GameObject* carry = carryPosition.Get())
    collectable.SetParent(carry, true);
  else
    Log::Error("PlayerController: no carry point; the piece stays where it is");
  // The hands count as full even when no carry point was found.
  collectStatus = isColored ? Status::hairWithColor : Status::hairNoColor;
  const Collectable* piece = collectable.GetComponent<Collectable>();
  const Hair* model = piece ? piece->_hair.Get() : nullptr;
  PlayFeedback::PiecePickedUp(model ? &model->Owner() : nullptr);
  AudioManager::Play(AudioManager::Sounds::Pickup);
  // The pose waits a moment so that the pickup can end the conveyor ride's tweens first.
  StartCarryPose(&collectable);
}

void PlayerController::StartCarryPose(Ref<GameObject> piece) {
  StartRoutine(Helper::InvokeAction(Bind(this,
                                         [piece](PlayerController& self) {
                                           GameObject* object = piece.Get();
                                           // A piece handed on within the delay belongs to its new
                                           // holder's tweens.
                                           if (!object || self.hair.Get() != object) return;
                                           // The three tweens run side by side for 0.25 s.
                                           // Position and rotation are local, so the piece settles
                                           // 2 units down in its carry point's space only because
                                           // Carry has already re-parented it.
                                           Tweens::LocalMove(*object, Vec3(0, -2, 0), 0.25f);
                                           Tweens::LocalRotate(*object, Vec3(0, 0, 0), 0.25f,
                                                               RotateMode::Shortest);
                                           Tweens::Scale(*object, Vec3(2, 2, 2), 0.25f);
                                         }),
                                    0.01f));
}

PlayerController::ViewAxes PlayerController::FloorAxesOfView() {
  ViewAxes axes;
  const Camera* camera = Camera::Main();
  if (!camera) return axes;
  const Vec3 look = camera->Owner().Forward();
  const Vec3 forward(look.x, 0, look.z);
  // A camera looking straight down keeps the world's axes.
  if (glm::length(forward) < 1e-4f) return axes;
  // Normalizing stops a steeply tilted camera from slowing the walk up the screen. A look whose
  // floor part is (3, 0, 4) gives forward (0.6, 0, 0.8) and right (0.8, 0, -0.6).
  axes.forward = glm::normalize(forward);
  axes.right = Vec3(axes.forward.z, 0, -axes.forward.x);
  return axes;
}

GameObject* PlayerController::GiveHair() {
  GameObject* given = hair.Get();
  // Clearing the reference also cancels a carry pose still waiting out its delay. The piece keeps
  // its isCollected mark, so OnTriggerEnter will not pick a marked piece up again.
  hair.Reset();
  collectStatus = Status::collecting;
  return given;
}

int32_t PlayerController::GetColorIndex() const {
  const GameObject* carried = hair.Get();
  if (!carried) return -1;
  const Collectable* collectable = carried->GetComponent<Collectable>();
  if (!collectable) return -1;
  const Hair* model = collectable->_hair.Get();
  // The index is read without regard to collectStatus, so an uncoloured piece returns whatever its
  // Hair holds, 0 by default, and not -1.
  return model ? model->colorIndex : -1;
}

}  // namespace salon
