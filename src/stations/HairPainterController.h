// HairPainterController: switches on the level's dye machines at set-up.
#pragma once

#include "core/Singleton.h"

namespace salon {

class HairPainterController : public Singleton<HairPainterController> {
  SALON_COMPONENT(HairPainterController)
 public:
  // Called once by GameManager before the first frame with the level's machine count.
  void Init(int32_t amount) { requestedAmount_ = amount; }

 private:
  int32_t requestedAmount_ = 0;
};

}  // namespace salon
