// HairPainterController: at level set-up switches on as many dye machines as the level asks
// for and has the palette colour them.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Singleton.h"

namespace salon {

class HairPainter;

class HairPainterController : public Singleton<HairPainterController> {
  SALON_COMPONENT(HairPainterController)
 public:
  // Every machine of the scene, in a fixed order.
  std::vector<platform::Ref<HairPainter>> _hairPainters;
  // The machines switched on for this level, in the same order.
  std::vector<platform::Ref<HairPainter>> activeHairPainters;

  template <class F>
  static void Declare(F& f) {
    f.Field("_hairPainters", &HairPainterController::_hairPainters);
    f.Field("activeHairPainters", &HairPainterController::activeHairPainters);
  }

  // Called once by GameManager before the first frame with the level's machine count.
  void Init(int32_t amount);
};

}  // namespace salon
