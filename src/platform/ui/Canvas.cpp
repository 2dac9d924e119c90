#include "platform/ui/Canvas.h"

#include "platform/base/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace platform {

namespace {
uint64_t modeChanges = 0;

std::vector<Canvas*>& AwakeList() {
  // Never destroyed: the canvases of a world that outlives it still leave it as they go.
  static std::vector<Canvas*>* const awake = new std::vector<Canvas*>();
  return *awake;
}
}  // namespace

Canvas::~Canvas() {
  if (awakeAt_ == ~size_t{0}) return;
  std::vector<Canvas*>& awake = AwakeList();
  Canvas* last = awake.back();
  awake[awakeAt_] = last;
  last->awakeAt_ = awakeAt_;
  awake.pop_back();
}

void Canvas::Awake() {
  std::vector<Canvas*>& awake = AwakeList();
  awakeAt_ = awake.size();
  awake.push_back(this);
}

const std::vector<Canvas*>& Canvas::AwakeCanvases() {
  return AwakeList();
}

void Canvas::SetRenderMode(RenderMode mode) {
  if (mode == renderMode_) return;
  renderMode_ = mode;
  ++modeChanges;
}

uint64_t Canvas::ModeChanges() {
  return modeChanges;
}

bool Canvas::Topmost() const {
  // The canvases above it stand while none of the scene's canvases comes, goes or moves in
  // the hierarchy.
  const World* world = Owner().GetWorld();
  const uint64_t key = world ? world->TypeRevision<Canvas>() + 1 : 0;
  if (key != 0 && key == topmostKey_) return topmost_;
  const GameObject* parent = Owner().Parent();
  topmost_ = !parent || !parent->GetComponentInParent<Canvas>();
  topmostKey_ = key;
  return topmost_;
}

void Canvas::FitToScreen() {
  const Vec2 size = Screen::CanvasSize();
  GameObject& object = Owner();
  if (fitted_ && size == fittedSize_ && object.TransformVersionAsIs() == fittedVersion_) return;
  // Written only when they differ: a write marks every element's matrix for working out
  // again, and the screen rarely changes.
  const Vec3 centre{size.x * 0.5f, size.y * 0.5f, 0};
  bool placed = false;
  if (object.LocalScale() != Vec3(1, 1, 1)) {
    object.SetLocalScale({1, 1, 1});
    placed = true;
  }
  if (object.Position() != centre) {
    object.SetPosition(centre);
    placed = true;
  }
  fitted_ = !placed;
  if (fitted_) {
    fittedSize_ = size;
    fittedVersion_ = object.TransformVersion();
  }
}

}  // namespace platform
