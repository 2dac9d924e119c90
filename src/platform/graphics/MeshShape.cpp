/*
 * Scans the parts for the highest slot, starting from 0, so a shape without parts still reports 1.
 */
#include "platform/graphics/MeshShape.h"

#include <algorithm>

namespace platform {

int32_t MeshShape::SlotCount() const {
  int32_t highest = 0;
  for (const ShapePart& part : parts) highest = std::max(highest, part.slot);
  return highest + 1;
}

}  // namespace platform
