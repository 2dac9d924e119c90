/*
 * Turns presses into quarter turns of the camera origin by way of two events. RotateLeft and
 * RotateRight just raise turnLeft or turnRight, and the handlers added in Start run the tweens, so
 * a press before Start turns nothing. With is2DLevel set, no handlers are added and presses are
 * ignored.
 */
#include "scenery/Rotator.h"

#include "core/UIManager.h"
#include "platform/scene/Bind.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Tween.h"

namespace salon {

using namespace platform;

void Rotator::Awake() {
  if (is2DLevel) return;
  if (UIManager* ui = UIManager::Instance()) {
    ui->OnLevelStart.Add(Bind(this, [](Rotator& self) { self.ShowChildren(true); }));
    ui->OnLevelEnd.Add(Bind(this, [](Rotator& self) { self.ShowChildren(false); }));
  }
}

void Rotator::Start() {
  if (is2DLevel) return;
  turnLeft.Add(Bind(this, [](Rotator& self) {
    if (GameObject* origin = self._cameraOriginRef.Get()) RotateObjectLeft(*origin, Vec3(0, 1, 0));
  }));
  turnRight.Add(Bind(this, [](Rotator& self) {
    if (GameObject* origin = self._cameraOriginRef.Get()) RotateObjectRight(*origin, Vec3(0, 1, 0));
  }));
}

void Rotator::ShowChildren(bool show) {
  // The list is held locally, so changes to the hierarchy while children are switched do not alter
  // the list being walked.
  const std::vector<GameObject*> children = Owner().Children();
  for (GameObject* child : children) child->SetActive(show);
}

void Rotator::RotateLeft() {
  if (!is2DLevel && turnLeft.HasHandlers()) turnLeft.Invoke();
}

void Rotator::RotateRight() {
  if (!is2DLevel && turnRight.HasHandlers()) turnRight.Invoke();
}

namespace {
// A press during a turn first finishes that turn, so the next quarter is counted from where
// it comes to rest and the view always settles on a multiple of 90 degrees.
void FinishRunningTurn() {
  Tweens::CompleteId("TurnLeft");
  Tweens::CompleteId("TurnRight");
}
}  // namespace

void Rotator::RotateObjectLeft(GameObject& target, const Vec3& direction) {
  FinishRunningTurn();
  // The end angle is worked out after the running turn is completed: a press midway from 0 to 90
  // reads 90 and aims for 180, not for the midway angle plus 90.
  const float angle = target.LocalEulerAngles().y + 90;
  Tweens::LocalRotate(target, direction * angle, 1.0f).SetEase(Ease::OutBack).SetId("TurnLeft");
}

void Rotator::RotateObjectRight(GameObject& target, const Vec3& direction) {
  FinishRunningTurn();
  const float angle = target.LocalEulerAngles().y - 90;
  Tweens::LocalRotate(target, direction * angle, 1.0f).SetEase(Ease::OutBack).SetId("TurnRight");
}

}  // namespace salon
