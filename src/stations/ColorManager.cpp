/*
 * Hands dye machines their colours from the palette and keeps the list of indices that wishes are
 * drawn from. Init fills chosenColors by drawing, unless manualColor is set, then serves the
 * machines from its front. GetColorIndex records each index it looks up and GetRandomColorIndex
 * draws from that record, so set-up has to come before the first wish.
 */
#include "stations/ColorManager.h"

#include <algorithm>

#include "core/Helper.h"
#include "platform/base/Random.h"
#include "stations/HairPainter.h"
#include "stations/WishPictures.h"

namespace salon {

namespace {
bool Holds(const std::vector<platform::Ref<platform::Material>>& list,
           const platform::Material* material) {
  // Compares which material it is, not its colour: two materials of the same shade count as
  // different.
  return std::any_of(
      list.begin(), list.end(),
      [material](const platform::Ref<platform::Material>& m) { return m == material; });
}

// A machine that cannot have a colour of its own is switched off for the day.
void SwitchOff(HairPainter& painter, const std::string& why) {
  Helper::LogError("ColorManager: dye machine " + painter.Owner().Name() +
                   " gets no colour and is switched off: " + why);
  painter.Owner().SetActive(false);
}
}  // namespace

void ColorManager::Awake() {
  // The pattern wraps round: the colour at index kPatterns wears the same pattern as colour 0.
  for (size_t index = 0; index < colors.size(); ++index)
    if (platform::Material* material = colors[index].Get())
      material->pattern = static_cast<platform::Material::Pattern>(static_cast<int>(index) %
                                                                   WishPictures::kPatterns);
}

void ColorManager::Init(const std::vector<platform::Ref<HairPainter>>& hairPainters) {
  const size_t machines = hairPainters.size();
  if (!manualColor) {
    Helper::Log("Hair Printer " + std::to_string(machines));
    // Drawing until every machine has a distinct colour only ends if there are enough colours.
    std::vector<platform::Ref<platform::Material>> distinct;
    for (const auto& material : colors)
      if (material && !Holds(distinct, material.Get())) distinct.push_back(material);
    // With 5 machines and 3 distinct colours, wanted is 3; the last two machines then find
    // chosenColors empty and are switched off. An empty palette makes wanted 0, so the loop below
    // never draws from an empty range.
    const size_t wanted = std::min(machines, distinct.size());
    if (wanted < machines)
      Helper::LogError("ColorManager: the palette has " + std::to_string(distinct.size()) +
                       " colours for " + std::to_string(machines) + " dye machines");
    while (chosenColors.size() < wanted) {
      const auto& drawn = colors[static_cast<size_t>(
          platform::Random::Range(0, static_cast<int32_t>(colors.size())))];
      // Null entries and colours already chosen are simply drawn again.
      if (drawn && !Holds(chosenColors, drawn.Get())) chosenColors.push_back(drawn);
    }
  }
  for (const auto& machine : hairPainters) {
    HairPainter* painter = machine.Get();
    if (!painter) continue;
    if (chosenColors.empty()) {
      SwitchOff(*painter, "no colour left to give");
      continue;
    }
    platform::Ref<platform::Material> material = chosenColors.front();
    // The colour leaves the list before it is checked, so a bad entry costs this machine its
    // colour but not the next one.
    chosenColors.erase(chosenColors.begin());
    // Checked before the lookup because GetColorIndex records even a failed search, which would
    // put -1 among the colours customers can wish for.
    if (!material || !Holds(colors, material.Get())) {
      SwitchOff(*painter, "its colour is not in the palette");
      continue;
    }
    const int32_t index = GetColorIndex(material.Get());
    painter->SetColor(material.Get(), index);
  }
}

// Not a plain lookup: each call adds to chosenColorIndexes and so shifts the odds of later wishes.
// With {2, 2, 5} recorded, colour 2 is wished for two times in three.
int32_t ColorManager::GetColorIndex(const platform::Material* material) {
  int32_t index = -1;
  for (size_t i = 0; i < colors.size(); ++i)
    if (colors[i] && colors[i] == material) {
      index = static_cast<int32_t>(i);
      break;
    }
  chosenColorIndexes.push_back(index);
  return index;
}

int32_t ColorManager::GetRandomColorIndex() const {
  if (chosenColorIndexes.empty()) {
    Helper::LogError("ColorManager: no colour is in use yet to wish for");
    return -1;
  }
  return chosenColorIndexes[static_cast<size_t>(
      platform::Random::Range(0, static_cast<int32_t>(chosenColorIndexes.size())))];
}

platform::Material* ColorManager::GetMaterial(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= colors.size() || !colors[index]) {
    Helper::LogError("ColorManager: no palette colour " + std::to_string(index));
    return nullptr;
  }
  return colors[static_cast<size_t>(index)].Get();
}

}  // namespace salon
