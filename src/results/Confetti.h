// Confetti: a burst of paper bits over the success panel, thrown up from behind its title
// whenever its object is shown; they tumble down, flutter and fade. Looks only: the bits
// draw on the effect's own random numbers, never on the game's.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Random.h"
#include "platform/graphics/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"

namespace salon {

class Confetti : public platform::Component {
  SALON_COMPONENT(Confetti)
 public:
  int32_t count = 90;
  std::vector<platform::Color> colors;
  std::vector<platform::Ref<platform::Sprite>> shapes;  // none: plain rectangles
  float size = 30;                                      // canvas units, varied by half
  float launchSpeed = 1500;                             // canvas units per second, varied
  float launchHeight = 0.74f;  // share of the screen's height the bits start from
  float gravity = 1500;
  float drag = 1.4f;  // per second, so the bits float down instead of dropping
  float lifetime = 3.6f;

  template <class F>
  static void Declare(F& f) {
    f.Field("count", &Confetti::count);
    f.Field("colors", &Confetti::colors);
    f.Field("shapes", &Confetti::shapes);
    f.Field("size", &Confetti::size);
    f.Field("launchSpeed", &Confetti::launchSpeed);
    f.Field("launchHeight", &Confetti::launchHeight);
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
    platform::Ref<platform::Image> image;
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
