#include "stations/HairPainterController.h"

#include "stations/HairPainter.h"

namespace salon {

void HairPainterController::Init(int32_t amount) {
  (void)amount;
}

}  // namespace salon
