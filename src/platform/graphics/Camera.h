// Camera: the view into the salon. The main camera is the first active one with isMain set.
// WorldToScreenPoint gives canvas units (bottom-left origin, y up; see Screen.h) and the
// depth in front of the camera, which is where screen-space UI must go to sit over a point.
#pragma once

#include <cstdint>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace platform {

// The camera's view of the canvas, worked out once: for code that maps many points in a
// frame (wish bubbles, markers) without asking the camera's transform again for each.
struct ScreenProjection {
  glm::mat4 view{1}, projection{1}, inverseView{1};
  Quat rotation{1, 0, 0, 0};  // the camera's world rotation
  Vec2 canvas{1080, 1920};
  float halfHeightPerDepth = 1;  // perspective: tan(fov / 2); orthographic: 0
  float orthographicHalfHeight = 0;
  float aspect = 1;
  float nearClip = 0.3f;

  // As the camera's WorldToScreenPoint, ScreenToWorldPoint and WorldUnitsPerCanvasUnit.
  Vec3 ToScreen(const Vec3& world) const;
  Vec3 ToWorld(const Vec3& screen) const;
  float UnitsAt(float depth) const;
};

class Camera : public Component {
  SALON_COMPONENT(Camera)
 public:
  float fieldOfView = 50;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 200;
  bool orthographic = false;
  float orthographicSize = 10;  // half the view's height in world units
  Color backgroundColor{0.55f, 0.78f, 1.0f, 1};
  bool isMain = true;

  template <class F>
  static void Declare(F& f) {
    f.Field("fieldOfView", &Camera::fieldOfView);
    f.Field("nearClip", &Camera::nearClip);
    f.Field("farClip", &Camera::farClip);
    f.Field("orthographic", &Camera::orthographic);
    f.Field("orthographicSize", &Camera::orthographicSize);
    f.Field("backgroundColor", &Camera::backgroundColor);
    f.Field("isMain", &Camera::isMain);
  }

  static Camera* Main();

  glm::mat4 View() const;
  glm::mat4 Projection(float aspect) const;
  // (x, y) in canvas units, z the distance in front of the camera.
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // The world point at canvas point (x, y) and distance z in front of the camera: the
  // inverse of WorldToScreenPoint.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  // World units covered by one canvas unit at distance depth in front of the camera, so that
  // things in the salon can keep one size on screen.
  float WorldUnitsPerCanvasUnit(float depth) const;
  // The three above, for the camera as it stands now.
  ScreenProjection Projector() const;

 private:
  // The view and its inverse, worked out again only once the camera has moved.
  void Place() const;
  mutable glm::mat4 view_{1.0f};
  mutable glm::mat4 inverseView_{1.0f};
  mutable uint64_t placedVersion_ = 0;
  mutable bool placed_ = false;
};

}  // namespace platform
