/*
 * Finds the main camera and maps points between the world and the canvas. Place() caches the view
 * and its inverse; Projector() copies them with the lens and canvas values into a
 * ScreenProjection, which does the mapping without going back to the camera. A kept projection
 * therefore goes stale when the camera, lens or window changes.
 */
#include "platform/graphics/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/base/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace platform {

Camera* Camera::Main() {
  World* world = World::Current();
  if (!world) return nullptr;
  for (Camera* camera : world->FindObjectsOfType<Camera>())
    if (camera->isMain && camera->Enabled()) return camera;
  return nullptr;
}

glm::mat4 Camera::View() const {
  Place();
  return view_;
}

void Camera::Place() const {
  const GameObject& o = Owner();
  // The cache follows the transform only; lens fields are read afresh in Projection().
  if (placed_ && placedVersion_ == o.TransformVersion()) return;
  // Left-handed, as the world is laid out: looking along +z, +x is to the right.
  const Vec3 eye = o.Position();
  view_ = glm::lookAtLH(eye, eye + o.Forward(), o.Up());
  inverseView_ = glm::inverse(view_);
  // Worked out, the transform is no longer stale: its next move shows in its version.
  o.LocalToWorld();
  placedVersion_ = o.TransformVersion();
  placed_ = true;
}

glm::mat4 Camera::Projection(float aspect) const {
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
  }
  return glm::perspectiveLH_NO(fieldOfView * kDegToRad, aspect, nearClip, farClip);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  return Projector().ToScreen(world);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  return Projector().ToWorld(screen);
}

float Camera::WorldUnitsPerCanvasUnit(float depth) const {
  // Orthographic size 10 on a canvas 1920 high gives 20 / 1920, about 0.0104 units, at any depth.
  const float halfHeight =
      orthographic ? orthographicSize : depth * std::tan(fieldOfView * kDegToRad * 0.5f);
  return 2 * halfHeight / Screen::CanvasSize().y;
}

ScreenProjection Camera::Projector() const {
  ScreenProjection p;
  Place();
  p.view = view_;
  p.aspect = Screen::Aspect();
  p.projection = Projection(p.aspect);
  p.inverseView = inverseView_;
  p.rotation = Owner().Rotation();
  p.canvas = Screen::CanvasSize();
  // Zero here tells ToWorld() and UnitsAt() to use orthographicHalfHeight, whatever the depth.
  p.halfHeightPerDepth = orthographic ? 0.0f : std::tan(fieldOfView * kDegToRad * 0.5f);
  p.orthographicHalfHeight = orthographic ? orthographicSize : 0.0f;
  p.nearClip = nearClip;
  return p;
}

Vec3 ScreenProjection::ToScreen(const Vec3& world) const {
  const glm::vec4 inView = view * glm::vec4(world, 1);
  const glm::vec4 clip = projection * inView;
  // In perspective, w is 0 for a point in the camera's own plane; the floor avoids dividing by
  // zero.
  const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  // z is the view-space distance, not the clip depth, so ToWorld() can take the result straight
  // back.
  return {(clip.x / w * 0.5f + 0.5f) * canvas.x, (clip.y / w * 0.5f + 0.5f) * canvas.y, inView.z};
}

Vec3 ScreenProjection::ToWorld(const Vec3& screen) const {
  // Canvas to -1..1: on a canvas 1080 wide, x = 810 gives 0.5, halfway from the centre to the
  // right edge.
  const float ndcX = screen.x / canvas.x * 2 - 1, ndcY = screen.y / canvas.y * 2 - 1;
  const float halfHeight =
      halfHeightPerDepth > 0 ? screen.z * halfHeightPerDepth : orthographicHalfHeight;
  return Vec3(inverseView * Vec4(ndcX * halfHeight * aspect, ndcY * halfHeight, screen.z, 1));
}

float ScreenProjection::UnitsAt(float depth) const {
  const float halfHeight =
      halfHeightPerDepth > 0 ? depth * halfHeightPerDepth : orthographicHalfHeight;
  return 2 * halfHeight / canvas.y;
}

}  // namespace platform
