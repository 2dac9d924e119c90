// UiSystem: routes the primary pointer to the UI. At the start of every frame (before any
// Update) it finds the topmost raycast-target Graphic of the screen-space canvases under the
// pointer and sends OnPointerDown / OnPointerUp / OnPointerClick to the components of the
// nearest object at or above it that handles presses (Button, PointerEvents, Dropdown,
// Joystick area). It also keeps RectTransforms in step with their parents' sizes.
#pragma once

#include "platform/Engine.h"
#include "platform/Object.h"

namespace platform {

class GameObject;

class UiSystem : public Subsystem {
 public:
  void BeginFrame(World& world) override;
  void LateUpdate(World& world, float dt) override;

  // The object pressed by the current press, if the press landed on a UI control.
  static GameObject* PressedControl();
  // True when this frame's press landed on an interactive UI control (not the joystick).
  static bool PressLandedOnControl();
  // The topmost handler object under a canvas point, or null.
  static GameObject* HitTest(World& world, const Vec2& canvasPoint);

 private:
  Ref<GameObject> pressed_;
};

}  // namespace platform
