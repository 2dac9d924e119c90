#include "scenery/CameraFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/base/Screen.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "scenery/FramingBox.h"

namespace salon {

using platform::Vec3;

CameraFraming::Key CameraFraming::CurrentKey() const {
  Key key;
  key.width = platform::Screen::PixelWidth();
  key.height = platform::Screen::PixelHeight();
  if (const platform::GameObject* parent = Owner().Parent()) {
    key.origin = parent->LocalPosition();
    key.originTurn = parent->LocalRotation();
  }
  return key;
}

void CameraFraming::LateUpdate() {
  if (!read_) {
    Fit();
    return;
  }
  const Key key = CurrentKey();
  if (!(key == fitted_)) Place();
}

void CameraFraming::Fit() {
  camera_ = Owner().GetComponent<platform::Camera>();
  corners_.clear();
  for (const FramingBox* box : platform::World::Current()->FindObjectsOfType<FramingBox>()) {
    if (!box->Enabled()) continue;
    Vec3 corners[8];
    box->WorldCorners(corners);
    corners_.insert(corners_.end(), std::begin(corners), std::end(corners));
  }
  read_ = true;
  Place();
}

void CameraFraming::Place() {
  fitted_ = CurrentKey();
  const platform::Camera* camera = camera_.Get();
  if (!camera || camera->orthographic || corners_.empty() || fitted_.height <= 0) return;
  const float aspect = static_cast<float>(fitted_.width) / static_cast<float>(fitted_.height);
  const float tanHalf = std::tan(camera->fieldOfView * platform::kDegToRad * 0.5f);
  // How far from the view's middle each edge of the free area lies, as slopes.
  const float up = tanHalf * (1 - 2 * topBand);
  const float down = tanHalf * (1 - 2 * bottomBand);
  const float side = tanHalf * aspect * (1 - 2 * sideMargin);
  const platform::GameObject& self = Owner();
  const Vec3 f = glm::normalize(self.Forward()), r = glm::normalize(self.Right()),
             u = glm::normalize(self.Up());
  // Each edge of the picture is a plane through the camera; the camera must stay behind
  // the plane through every corner. With the camera at a r + b u + c f, each pair of
  // opposite edges bounds c, and a and b may then slide within what is left.
  const Vec3 right = side * f - r, left = side * f + r, top = up * f - u, bottom = down * f + u;
  float kRight = std::numeric_limits<float>::max(), kLeft = kRight, kTop = kRight, kBottom = kRight;
  for (const Vec3& p : corners_) {
    kRight = std::min(kRight, glm::dot(p, right));
    kLeft = std::min(kLeft, glm::dot(p, left));
    kTop = std::min(kTop, glm::dot(p, top));
    kBottom = std::min(kBottom, glm::dot(p, bottom));
  }
  const float c = std::min((kRight + kLeft) / (2 * side), (kTop + kBottom) / (up + down));
  // Centred across the picture; up it, the spare height shared as slackBelow says.
  const float a = ((c * side - kRight) + (kLeft - c * side)) * 0.5f;
  const float lowest = c * up - kTop, highest = kBottom - c * down;
  const float b = lowest + (highest - lowest) * (1 - std::clamp(slackBelow, 0.0f, 1.0f));
  platform::GameObject& moved = Owner();
  moved.SetPosition(a * r + b * u + c * f);
  // The move itself must not count as a change of the view.
  fitted_ = CurrentKey();
}

}  // namespace salon
