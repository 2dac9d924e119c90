#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/base/Screen.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {
template <class T, class Predicate>
bool AnyComponent(const GameObject& object, Predicate&& accepts) {
  for (T* component : object.GetComponents<T>())
    if (component->IsActiveAndEnabled() && accepts(*component)) return true;
  return false;
}

const auto kAlways = [](const auto&) { return true; };

// Buttons, pointer bindings and dropdowns: the presses the game must not also read as a
// press on the salon floor.
bool IsControl(const GameObject& object) {
  return AnyComponent<Button>(object, [](const Button& b) { return b.interactable; }) ||
         AnyComponent<PointerEvents>(object, kAlways) ||
         AnyComponent<Dropdown>(object, [](const Dropdown& d) { return d.interactable; });
}

bool HandlesPresses(const GameObject& object) {
  return IsControl(object) || AnyComponent<Joystick>(object, kAlways);
}

bool IsRaycastTargetAt(const GameObject& object, const Vec2& point) {
  const auto* rect = object.GetComponent<RectTransform>();
  if (!rect || !rect->IsActiveAndEnabled()) return false;
  if (!AnyComponent<Graphic>(object, [](const Graphic& g) { return g.raycastTarget; }))
    return false;
  return rect->ScreenRect().Contains(point);
}

// The last-drawn raycast target under point in object's subtree: a depth-first walk run
// backwards (later children first, each before its parent).
GameObject* TopmostTarget(GameObject& object, const Vec2& point) {
  if (!object.ActiveInHierarchy() || object.IsDestroyRequested()) return nullptr;
  const auto& children = object.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (GameObject* hit = TopmostTarget(**it, point)) return hit;
  return IsRaycastTargetAt(object, point) ? &object : nullptr;
}

using PointerStep = void (Component::*)();

// Every active component of object gets the step; the list is taken first, since a handler
// may add or remove components.
void Send(GameObject& object, PointerStep step) {
  std::vector<Ref<Component>> targets;
  for (const auto& component : object.Components()) targets.emplace_back(component.get());
  for (const Ref<Component>& target : targets)
    if (Component* component = target.Get(); component && component->IsActiveAndEnabled())
      (component->*step)();
}

// A press anywhere but on an open list closes it, as a tap beside a menu does.
void CloseDropdownsOutside(World& world, const GameObject* pressed) {
  for (Dropdown* dropdown : world.FindObjectsOfType<Dropdown>()) {
    if (!dropdown->IsOpen()) continue;
    const GameObject& owner = dropdown->Owner();
    if (pressed && (pressed == &owner || pressed->IsChildOf(owner))) continue;
    dropdown->Close();
  }
}

}  // namespace

GameObject* UiSystem::PressedControl() {
  const UiSystem* ui = Subsystem::Running<UiSystem>();
  return ui ? ui->CurrentPressedControl() : nullptr;
}

bool UiSystem::PressLandedOnControl() {
  const UiSystem* ui = Subsystem::Running<UiSystem>();
  return ui && ui->LandedOnControl();
}

GameObject* UiSystem::CurrentPressedControl() const {
  GameObject* pressed = pressed_.Get();
  return pressed && IsControl(*pressed) ? pressed : nullptr;
}

Vec2 UiSystem::PointerOnCanvas() {
  return Screen::ReferenceToCanvas(Input::PointerPosition());
}

GameObject* UiSystem::HitTest(World& world, const Vec2& canvasPoint) {
  struct Layer {
    Canvas* canvas;
    size_t hierarchyIndex;
  };
  std::vector<Layer> layers;
  for (Canvas* canvas : world.FindObjectsOfType<Canvas>())
    if (canvas->IsActiveAndEnabled() && canvas->IsScreenRoot())
      layers.push_back({canvas, layers.size()});
  std::sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
    if (a.canvas->sortingOrder != b.canvas->sortingOrder)
      return a.canvas->sortingOrder > b.canvas->sortingOrder;
    return a.hierarchyIndex > b.hierarchyIndex;  // drawn later, so on top
  });
  for (const Layer& layer : layers) {
    GameObject* hit = TopmostTarget(layer.canvas->Owner(), canvasPoint);
    if (!hit) continue;
    for (GameObject* object = hit; object; object = object->Parent())
      if (HandlesPresses(*object)) return object;
    return nullptr;  // an inert element on top shields whatever lies below
  }
  return nullptr;
}

void UiSystem::OnSceneLoaded(World& world) {
  pressed_.Reset();
  landedOnControl_ = false;
  FitScreenCanvases(world);
  lastCanvasSize_ = Screen::CanvasSize();
}

void UiSystem::OnSceneUnloading(World&) {
  pressed_.Reset();
  landedOnControl_ = false;
}

void UiSystem::BeginFrame(World& world) {
  landedOnControl_ = false;
  // Presses are tested against where things are now: a canvas made since the last frame is
  // fitted, and a resized window moves the whole layout first.
  if (Screen::CanvasSize() != lastCanvasSize_)
    Layout(world);
  else
    FitScreenCanvases(world);

  const bool down = Input::PointerDown();
  const bool up = Input::PointerUp();
  if (down && up && Input::PointerHeld()) {
    // Released and pressed again between two frames: the old press ends first.
    Release(world);
    Press(world);
    return;
  }
  if (down) Press(world);
  if (up) Release(world);
}

void UiSystem::LateUpdate(World& world, float) {
  Layout(world);
}

void UiSystem::Press(World& world) {
  GameObject* target = HitTest(world, PointerOnCanvas());
  CloseDropdownsOutside(world, target);
  pressed_ = target;
  if (!target) return;
  landedOnControl_ = IsControl(*target);
  Send(*target, &Component::OnPointerDown);
}

void UiSystem::Release(World& world) {
  GameObject* target = pressed_.Get();
  pressed_.Reset();
  if (!target) return;
  const bool stillOver = HitTest(world, PointerOnCanvas()) == target;
  Send(*target, &Component::OnPointerUp);
  if (stillOver) Send(*target, &Component::OnPointerClick);
}

void UiSystem::FitScreenCanvases(World& world) {
  const uint64_t key = world.TypeRevision<Canvas>() + 1;
  if (world.Serial() != screenRootsWorld_ || key != screenRootsKey_ ||
      Canvas::ModeChanges() != screenRootsModes_) {
    screenRoots_.clear();
    // A scene still loading has woken none of its canvases yet. The roots are fitted in any
    // order: none lies under another.
    if (world.IsLoading()) {
      for (Canvas* canvas : world.FindObjectsOfType<Canvas>())
        if (canvas->IsScreenRoot()) screenRoots_.emplace_back(canvas);
    } else {
      for (Canvas* canvas : Canvas::AwakeCanvases())
        if (canvas->Owner().GetWorld() == &world && canvas->Owner().ActiveInHierarchy() &&
            !canvas->IsDestroyRequested() && canvas->IsScreenRoot())
          screenRoots_.emplace_back(canvas);
    }
    screenRootsWorld_ = world.Serial();
    screenRootsKey_ = key;
    screenRootsModes_ = Canvas::ModeChanges();
  }
  for (const Ref<Canvas>& root : screenRoots_)
    if (Canvas* canvas = root.Get()) canvas->FitToScreen();
}

void UiSystem::Layout(World& world) {
  lastCanvasSize_ = Screen::CanvasSize();
  FitScreenCanvases(world);
  RectTransform::SyncAll(world);
}

}  // namespace platform
