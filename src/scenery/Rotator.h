// Rotator: turns the camera origin by quarter turns from the turn controls, raises a turn
// event for each press, and shows its children only while the level runs.
#pragma once

#include "core/Singleton.h"
#include "platform/base/Event.h"
#include "platform/base/Math.h"

namespace salon {

class Rotator : public Singleton<Rotator> {
  SALON_COMPONENT(Rotator)
 public:
  platform::Ref<platform::GameObject> _cameraOriginRef;
  platform::Event turnLeft;
  platform::Event turnRight;
  bool is2DLevel = false;

  template <class F>
  static void Declare(F& f) {
    f.Field("_cameraOriginRef", &Rotator::_cameraOriginRef);
    f.Field("is2DLevel", &Rotator::is2DLevel);
    f.Method("RotateLeft", &Rotator::RotateLeft);
    f.Method("RotateRight", &Rotator::RotateRight);
  }

  void Awake() override;
  void Start() override;
  void RotateLeft();
  void RotateRight();
  static void RotateObjectLeft(platform::GameObject& target, const platform::Vec3& direction);
  static void RotateObjectRight(platform::GameObject& target, const platform::Vec3& direction);

 private:
  void ShowChildren(bool show);
};

}  // namespace salon
