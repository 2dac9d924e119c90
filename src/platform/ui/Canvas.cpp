#include "platform/ui/Canvas.h"

#include "platform/base/Screen.h"
#include "platform/scene/GameObject.h"

namespace platform {

bool Canvas::IsScreenRoot() const {
  if (!IsScreenSpace()) return false;
  const GameObject* parent = Owner().Parent();
  return !parent || !parent->GetComponentInParent<Canvas>();
}

void Canvas::FitToScreen() {
  const Vec2 size = Screen::CanvasSize();
  GameObject& object = Owner();
  // Written only when they differ: a write marks every element's matrix for working out
  // again, and the screen rarely changes.
  const Vec3 centre{size.x * 0.5f, size.y * 0.5f, 0};
  if (object.LocalScale() != Vec3(1, 1, 1)) object.SetLocalScale({1, 1, 1});
  if (object.Position() != centre) object.SetPosition(centre);
}

}  // namespace platform
