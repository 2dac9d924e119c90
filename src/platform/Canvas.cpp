/*
 * Tells whether a screen-space canvas has no other canvas above it, and centres a canvas on the
 * screen: a size of 800 by 600 puts it at (400, 300).
 */
#include "platform/Canvas.h"

#include "platform/GameObject.h"
#include "platform/Screen.h"

namespace platform {

bool Canvas::IsScreenRoot() const {
  if (!IsScreenSpace()) return false;
  const GameObject* parent = Owner().Parent();
  return !parent || !parent->GetComponentInParent<Canvas>();
}

void Canvas::FitToScreen() {
  const Vec2 size = Screen::CanvasSize();
  GameObject& object = Owner();
  object.SetLocalScale({1, 1, 1});
  object.SetPosition({size.x * 0.5f, size.y * 0.5f, 0});
}

}  // namespace platform
