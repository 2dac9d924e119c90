/*
 * Settles which styles the level offers and draws from them for pieces and for wishes. Start turns
 * choosenHair into a sorted list of distinct catalogue indices and copies it to unEvenHair.
 * GetCustomersIndex uses up that copy and refills it when it runs out, while GetHairIndex changes
 * neither list.
 */
#include "stations/HairManager.h"

#include <algorithm>

#include "core/Helper.h"
#include "platform/base/Random.h"

namespace salon {

namespace {
bool Holds(const std::vector<int32_t>& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}
}  // namespace

void HairManager::Start() {
  const int32_t styles = GetHairAmount();
  // Leaves before the clamp below, which is undefined when its upper bound, here 0, is less than
  // 1.
  if (styles == 0) {
    Helper::LogError("HairManager: the style catalogue (hairs) is empty");
    return;
  }
  // Drawing distinct styles until there are hairAmount of them only ends within 1..N.
  if (hairAmount < 1 || hairAmount > styles) {
    const int32_t clamped = std::clamp(hairAmount, 1, styles);
    Helper::LogError("HairManager: hairAmount " + std::to_string(hairAmount) + " is outside 1.." +
                     std::to_string(styles) + "; using " + std::to_string(clamped));
    hairAmount = clamped;
  }
  // A designer's list may only name catalogue styles, each once.
  std::vector<int32_t> listed;
  for (const int32_t style : choosenHair) {
    if (style < 0 || style >= styles || Holds(listed, style))
      Helper::LogError("HairManager: choosenHair entry " + std::to_string(style) +
                       " is not a distinct catalogue style; dropped");
    else
      listed.push_back(style);
  }
  choosenHair = std::move(listed);

  // With the whole catalogue on offer, a shorter list is kept and not topped up: for 5 styles and
  // hairAmount 5, a list of {1, 3} offers just those two.
  if (hairAmount == styles) {
    // The scene lists the offered styles; with no list there would be nothing to deal.
    if (choosenHair.empty()) {
      Helper::LogError("HairManager: choosenHair lists no style; offering all " +
                       std::to_string(styles));
      for (int32_t style = 0; style < styles; ++style) choosenHair.push_back(style);
    }
  } else {
    if (static_cast<int32_t>(choosenHair.size()) > hairAmount) {
      Helper::LogError("HairManager: choosenHair lists more than hairAmount styles; keeping " +
                       std::to_string(hairAmount));
      choosenHair.resize(static_cast<size_t>(hairAmount));
    }
    // The list is no longer than hairAmount here, so the loop ends at an exact match. For 3 of 5
    // styles and a list of {4}, draws of 1, 4 and 0 add 1, reject 4 and add 0, which sorts to {0,
    // 1, 4}.
    while (static_cast<int32_t>(choosenHair.size()) != hairAmount) {
      const int32_t drawn = platform::Random::Range(0, styles);
      if (!Holds(choosenHair, drawn)) choosenHair.push_back(drawn);
    }
  }
  std::sort(choosenHair.begin(), choosenHair.end());
  unEvenHair = choosenHair;
}

int32_t HairManager::GetCustomersIndex() {
  // An empty list marks the end of a pass. The last style of one pass may also be the first of the
  // next.
  if (unEvenHair.empty()) unEvenHair = choosenHair;
  if (unEvenHair.empty()) {
    Helper::LogError("HairManager: no style on offer to deal");
    // 0 looks like an ordinary style index, so only the log tells the caller that nothing was on
    // offer.
    return 0;
  }
  const auto position =
      static_cast<size_t>(platform::Random::Range(0, static_cast<int32_t>(unEvenHair.size())));
  const int32_t style = unEvenHair[position];
  unEvenHair.erase(std::find(unEvenHair.begin(), unEvenHair.end(), style));
  return style;
}

int32_t HairManager::GetHairIndex() const {
  const auto offered = static_cast<int32_t>(choosenHair.size());
  if (offered == 0) {
    Helper::LogError("HairManager: no style on offer to wish for");
    return 0;
  }
  // For two styles, five of the numbers 0 to 9 are even and five odd, so each still has an even
  // chance.
  const int32_t position =
      offered == 2 ? platform::Random::Range(0, 10) % 2 : platform::Random::Range(0, offered);
  return choosenHair[static_cast<size_t>(position)];
}

}  // namespace salon
