/*
 * Splits the scene's machines by position into a working front part and a switched-off rest, then
 * lets the palette colour the working ones and drops from the list those that end up inactive.
 * Without a palette the list keeps its uncoloured machines.
 */
#include "stations/HairPainterController.h"

#include <algorithm>

#include "core/Helper.h"
#include "stations/ColorManager.h"
#include "stations/HairPainter.h"

namespace salon {

void HairPainterController::Init(int32_t amount) {
  activeHairPainters.clear();
  for (size_t i = 0; i < _hairPainters.size(); ++i) {
    HairPainter* painter = _hairPainters[i].Get();
    if (!painter) {
      Helper::LogError("HairPainterController: dye machine " + std::to_string(i) + " is not set");
      continue;
    }
    // An empty entry still uses up its place: with amount 3 and entry 1 empty, only machines 0 and
    // 2 run. Comparing as signed numbers makes a negative amount switch none on.
    if (static_cast<int64_t>(i) < amount) {
      activeHairPainters.push_back(painter);
      painter->SetEnabled(true);
    } else {
      painter->Owner().SetActive(false);
    }
  }
  ColorManager* palette = ColorManager::Instance();
  if (!palette) {
    Helper::LogError("HairPainterController: the scene has no ColorManager to colour the machines");
    return;
  }
  palette->Init(activeHairPainters);
  // Machines the palette could not colour were switched off; they are not in use.
  activeHairPainters.erase(std::remove_if(activeHairPainters.begin(), activeHairPainters.end(),
                                          [](const platform::Ref<HairPainter>& p) {
                                            return !p || !p->Owner().ActiveSelf();
                                          }),
                           activeHairPainters.end());
}

}  // namespace salon
