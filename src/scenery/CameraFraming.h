// CameraFraming: places the main camera so the whole salon fits the screen, whatever its
// shape (tall phones, tablets): every active FramingBox (machines, tables, queue spots, the
// conveyor, the floor the player can reach) stays inside the picture, clear of the HUD's
// bands at the top and the bottom. The camera keeps its angle and field of view; only its
// position changes, and it stays the camera origin's child, so the origin's quarter turns
// keep working and the fit follows them as they turn.
//
// The layout (and the camera's angle and field of view) is read once the day is set up (the
// first late update, after the machines and tables the day does not use are switched off),
// or when Fit is called; the fit is worked out again whenever the screen's size or the
// camera origin's turn changes.
#pragma once

#include <vector>

#include "platform/base/Math.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/Component.h"

namespace salon {

class CameraFraming : public platform::Component {
  SALON_COMPONENT(CameraFraming)
 public:
  // Shares of the screen's height kept free for the HUD at the top and at the bottom, and of
  // its width at each side.
  float topBand = 0.12f;
  float bottomBand = 0.1f;
  float sideMargin = 0.02f;
  // Where the picture's spare height goes when the salon is narrower than the screen: the
  // share of it left below the salon (where the thumb rests), the rest above.
  float slackBelow = 0.65f;

  template <class F>
  static void Declare(F& f) {
    f.Field("topBand", &CameraFraming::topBand);
    f.Field("bottomBand", &CameraFraming::bottomBand);
    f.Field("sideMargin", &CameraFraming::sideMargin);
    f.Field("slackBelow", &CameraFraming::slackBelow);
  }

  void LateUpdate() override;
  // Reads the layout again and moves the camera to fit it now.
  void Fit();

 private:
  // What the fit depends on besides the layout and the camera's own angle and lens (read
  // with the layout): the screen and the camera origin's place and turn.
  struct Key {
    int width = 0, height = 0;
    platform::Vec3 origin{0, 0, 0};
    platform::Quat originTurn{1, 0, 0, 0};
    bool operator==(const Key& o) const {
      return width == o.width && height == o.height && origin == o.origin &&
             originTurn == o.originTurn;
    }
  };
  Key CurrentKey() const;
  void Place();

  bool read_ = false;
  platform::Ref<platform::Camera> camera_;
  Key fitted_;
  std::vector<platform::Vec3> corners_;
};

}  // namespace salon
