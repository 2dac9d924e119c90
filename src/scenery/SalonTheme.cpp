/*
 * Picks a look from the stored level and puts it on the scene in two passes: decor is switched
 * first, then material slots are replaced on the renderers found. An index outside the list, such
 * as the -1 given for no looks, changes nothing.
 */
#include "scenery/SalonTheme.h"

#include "platform/app/Engine.h"
#include "platform/base/Prefs.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace salon {

using namespace platform;

int32_t SalonTheme::LookForLevel(int32_t level, int32_t lookCount) {
  if (lookCount <= 0) return -1;
  // With 3 looks, level 4 gives 3 % 3 = 0. Level 0 gives -1, since C++ keeps the sign, and is
  // raised to 2.
  const int32_t index = (level - 1) % lookCount;
  return index < 0 ? index + lookCount : index;
}

void SalonTheme::Awake() {
  Apply(LookForLevel(Prefs::GetInt("GameLevel", 1), static_cast<int32_t>(looks.size())));
}

void SalonTheme::Apply(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= looks.size()) return;
  chosenLook = index;
  const RoomLook& look = looks[static_cast<size_t>(index)];
  // Hiding comes before showing, so a piece shared with another look ends up visible.
  for (const RoomLook& other : looks)
    for (const auto& piece : other.decor)
      if (GameObject* object = piece.Get()) object->SetActive(false);
  for (const auto& piece : look.decor)
    if (GameObject* object = piece.Get()) object->SetActive(true);
  // A copy, so name matches are not added to the look itself. Listed swaps come first and win over
  // them.
  std::vector<MaterialSwap> swaps = look.swaps;
  if (!look.suffix.empty() && Engine::HasCurrent())
    for (const auto& base : themed)
      if (base)
        if (Material* own = Engine::Current().Assets().Find<Material>(base->Name() + look.suffix))
          swaps.push_back({base, own});
  if (swaps.empty()) return;
  for (MeshRenderer* renderer : World::Current()->FindObjectsOfType<MeshRenderer>(true))
    for (Ref<Material>& slot : renderer->materials)
      for (const MaterialSwap& swap : swaps)
        if (swap.from && swap.to && slot == swap.from.Get()) {
          slot = swap.to;
          // One swap per slot: with A to B and B to C listed, A stops at B.
          break;
        }
}

}  // namespace salon
