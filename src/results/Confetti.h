// Confetti: a burst of paper bits over the success panel, shot up from both lower corners
// whenever its object is shown; they tumble down, flutter and fade. Looks only: the bits
// draw on the effect's own random numbers, never on the game's.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Random.h"
#include "platform/graphics/Sprite.h"
#include "platform/scene/Component.h"

namespace salon {

class Confetti : public platform::Component {
  SALON_COMPONENT(Confetti)
 public:
  int32_t count = 90;
  std::vector<platform::Color> colors;
  std::vector<platform::Ref<platform::Sprite>> shapes;  // none: plain rectangles
  float size = 30;                                      // canvas units, varied by half
  float launchSpeed = 2100;                             // canvas units per second, varied
  float gravity = 2000;
  float drag = 1.6f;  // per second, so the bits float down instead of dropping
  float lifetime = 2.8f;

  template <class F>
  static void Declare(F& f) {
    f.Field("count", &Confetti::count);
    f.Field("colors", &Confetti::colors);
    f.Field("shapes", &Confetti::shapes);
    f.Field("size", &Confetti::size);
    f.Field("launchSpeed", &Confetti::launchSpeed);
    f.Field("gravity", &Confetti::gravity);
    f.Field("drag", &Confetti::drag);
    f.Field("lifetime", &Confetti::lifetime);
  }

  Confetti();
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  size_t LiveBits() const { return bits_.size(); }

 private:
  struct Bit {
    platform::Ref<platform::GameObject> object;
    platform::Vec2 position, velocity;
    float angle, spin, flutter, age, life;
  };
  float Unit();  // in [0, 1)
  void Burst();
  void Clear();

  std::vector<Bit> bits_;
  platform::Pcg32 random_;
};

}  // namespace salon
