// HairUIController: the wish bubble above a customer. It draws the wished colour and style,
// shows the matching picture, keeps facing the camera, tells whether a delivered piece
// matches, and plays the customer's disappointed emojis.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/ParticleEffect.h"
#include "platform/graphics/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace salon {

class HairUIController : public platform::Component {
  SALON_COMPONENT(HairUIController)
 public:
  // Wish pictures: row s holds style s in the palette's colours 0, 1, 2, ..., so style s in
  // colour c is entry c + s * (palette size). Left empty on the template, it is filled with
  // pictures drawn from the palette.
  std::vector<platform::Ref<platform::Sprite>> hairs;
  platform::Ref<platform::Sprite> chosenSprite;
  // Where the picture is shown.
  platform::Ref<platform::Image> _image;
  // The catalogue size, set before the first frame.
  int32_t hairAmount = 5;
  int32_t colorIndex = 0;
  int32_t hairIndex = 0;
  // While true the bubble faces lookTarget.
  bool lookAt = false;
  platform::Ref<platform::GameObject> lookTarget;
  std::vector<platform::Ref<platform::ParticleEffect>> badEmojis;

  template <class F>
  static void Declare(F& f) {
    f.Field("hairs", &HairUIController::hairs);
    f.Field("chosenSprite", &HairUIController::chosenSprite);
    f.Field("_image", &HairUIController::_image);
    f.Field("hairAmount", &HairUIController::hairAmount);
    f.Field("colorIndex", &HairUIController::colorIndex);
    f.Field("hairIndex", &HairUIController::hairIndex);
    f.Field("lookAt", &HairUIController::lookAt);
    f.Field("lookTarget", &HairUIController::lookTarget);
    f.Field("badEmojis", &HairUIController::badEmojis);
    f.Method("CloseUI", &HairUIController::CloseUI);
    f.Method("OpenBadEmoji", &HairUIController::OpenBadEmoji);
  }

  void Start() override;
  void LateUpdate() override;

  // True exactly when both the style and the colour are the wished ones.
  bool CompairHair(int32_t hairIndex, int32_t colorIndex) const;
  // Shrinks the bubble's first child away.
  void CloseUI();
  // Plays one of the disappointed emojis, at random.
  void OpenBadEmoji();

 private:
  // What the bubble last turned to face from, and the turn it took: the same places and the
  // same turn of its parent give the same turn again, and a still bubble is left alone.
  struct Facing {
    platform::Vec3 from{0, 0, 0};
    platform::Vec3 to{0, 0, 0};
    platform::Quat parentTurn{1, 0, 0, 0};
    platform::Quat turn{1, 0, 0, 0};
  };
  bool faced_ = false;
  Facing facing_;
};

}  // namespace salon
