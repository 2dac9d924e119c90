// UiSystem: routes the primary pointer to the UI. At the start of every frame (before any
// Update) it finds the topmost raycast-target Graphic of the screen-space canvases under the
// pointer and sends OnPointerDown / OnPointerUp / OnPointerClick to the components of the
// nearest object at or above it that handles presses (Button, PointerEvents, Dropdown,
// Joystick area). It also keeps RectTransforms in step with their parents' sizes.
//
// Topmost means: canvases by sortingOrder (higher first; on a tie, the later one in the
// hierarchy), and within a canvas the element drawn last (later in depth-first order).
// A raycast target with no handler above it still takes the press, so a panel shields what
// lies under it. The click goes out only if the release is over the pressed object again.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/Subsystem.h"

namespace platform {

class Canvas;
class GameObject;

class UiSystem : public Subsystem {
 public:
  void OnSceneLoaded(World& world) override;
  void OnSceneUnloading(World& world) override;
  void BeginFrame(World& world) override;
  void LateUpdate(World& world, float dt) override;

  // The object pressed by the current press, if the press landed on a UI control.
  static GameObject* PressedControl();
  // True when this frame's press landed on an interactive UI control (not the joystick).
  static bool PressLandedOnControl();
  // The topmost handler object under a canvas point, or null.
  static GameObject* HitTest(World& world, const Vec2& canvasPoint);
  // The pointer in canvas units (bottom-left origin, y up).
  static Vec2 PointerOnCanvas();

  // This system's answers to the two questions above (the static ones ask the running
  // UiSystem).
  GameObject* CurrentPressedControl() const;
  bool LandedOnControl() const { return landedOnControl_; }

 private:
  void Press(World& world);
  void Release(World& world);
  // Screen-space canvases follow the visible canvas; elements follow their parents.
  void FitScreenCanvases(World& world);
  void Layout(World& world);

  Ref<GameObject> pressed_;
  bool landedOnControl_ = false;
  Vec2 lastCanvasSize_{0, 0};
  // The screen-space root canvases, found again whenever the scene's canvases or a canvas's
  // mode change.
  std::vector<Ref<Canvas>> screenRoots_;
  uint64_t screenRootsWorld_ = 0;
  uint64_t screenRootsKey_ = 0;
  uint64_t screenRootsModes_ = 0;
};

}  // namespace platform
