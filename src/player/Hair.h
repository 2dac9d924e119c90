// Hair: the hair model of a piece and of every customer's head: one good-hair variant per
// style (child i of "GoodHair" / goodHairs shows style i), the bad-hair variant, and two
// particle effects (good sparkles, bad dust).
#pragma once

#include "platform/base/EnumRange.h"

#include <cstdint>

#include "platform/graphics/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace salon {

class Hair : public platform::Component {
  SALON_COMPONENT(Hair)
 public:
  // Index of an effect under the particles container.
  enum class Particles : int32_t { Good = 0, Bad = 1 };
  SALON_ENUM_RANGE(Particles, Good, Bad)

  int32_t hairIndex = 0;
  int32_t colorIndex = 0;
  // Spin speed, degrees per second.
  float rotate = 90;
  bool isMoving = false;
  platform::Ref<platform::GameObject> goodHairs;
  platform::Ref<platform::GameObject> badHairs;
  platform::Ref<platform::GameObject> particles;

  template <class F>
  static void Declare(F& f) {
    f.Field("hairIndex", &Hair::hairIndex);
    f.Field("colorIndex", &Hair::colorIndex);
    f.Field("rotate", &Hair::rotate);
    f.Field("isMoving", &Hair::isMoving);
    f.Field("goodHairs", &Hair::goodHairs);
    f.Field("badHairs", &Hair::badHairs);
    f.Field("particles", &Hair::particles);
    f.Method("ResetRotation", &Hair::ResetRotation);
    f.Method("OpenBadHair", &Hair::OpenBadHair);
  }

  void LateUpdate() override;

  // Starts the spin, deals a style, shows its variant under "GoodHair" and returns it (null
  // when the model has no such variant).
  platform::GameObject* OpenGoodHair();
  // Ends the spin and snaps the local rotation back to zero.
  void ResetRotation();
  void OpenBadHair();
  void Particle(Particles type, bool status);
  // Hides the bad hair and shows style index in the given material, with the good effect.
  void SwitchHair(int32_t index, platform::Material* hairMaterial);
};

}  // namespace salon
