// ColorManager: the palette of hair colours. At level set-up it gives every active dye machine
// its own colour and records the colours in use; customers then wish only for those, and any
// part that needs the material of a colour index asks here. A colour index is a position in
// `colors`; -1 means no colour.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Singleton.h"
#include "platform/graphics/Material.h"

namespace salon {

class HairPainter;

class ColorManager : public Singleton<ColorManager> {
  SALON_COMPONENT(ColorManager)
 public:
  // The palette; each material's colour is a hair colour.
  std::vector<platform::Ref<platform::Material>> colors;
  // Colours still to be handed to machines during set-up (the designer's list with manualColor).
  std::vector<platform::Ref<platform::Material>> chosenColors;
  // The colour indices in use, one per machine, in the order the machines were served.
  std::vector<int32_t> chosenColorIndexes;
  // Take the machines' colours from chosenColors as set in the scene instead of drawing them.
  bool manualColor = false;

  template <class F>
  static void Declare(F& f) {
    f.Field("colors", &ColorManager::colors);
    f.Field("chosenColors", &ColorManager::chosenColors);
    f.Field("chosenColorIndexes", &ColorManager::chosenColorIndexes);
    f.Field("manualColor", &ColorManager::manualColor);
  }

  // Every palette colour wears the pattern of its index, as the wish pictures draw it, so
  // colours tell apart by more than hue on pieces, heads and machines too.
  void Awake() override;
  // Gives each machine, in order, a colour. Machines left without one (the palette or the
  // designer's list is too short) are switched off, with a logged error.
  void Init(const std::vector<platform::Ref<HairPainter>>& hairPainters);
  // The position of material in the palette (-1 if absent), recorded as a colour in use.
  int32_t GetColorIndex(const platform::Material* material);
  // One of the colours in use, uniformly; -1 (logged) before any is recorded.
  int32_t GetRandomColorIndex() const;
  // The palette material of a colour index; null (logged) when there is none.
  platform::Material* GetMaterial(int32_t index) const;
};

}  // namespace salon
