// SalonTheme: the room's look for the day. Each look swaps some of the salon's materials
// for others (the floor's colour and pattern, the walls, the chairs...), by a name ending
// or one by one, and shows its own pieces of decor; the day's look is chosen by the stored level
// number, so one day never looks like the next. Chosen once, when the scene loads, before anything
// is drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/Material.h"
#include "platform/scene/Component.h"

namespace salon {

struct MaterialSwap {
  platform::Ref<platform::Material> from;
  platform::Ref<platform::Material> to;

  template <class F>
  static void Declare(F& f) {
    f.Field("from", &MaterialSwap::from);
    f.Field("to", &MaterialSwap::to);
  }
};

struct RoomLook {
  // Each of the theme's `themed` materials gives way to the material named like it with this
  // ending ("Floor" to "FloorMint"), where there is one.
  std::string suffix;
  std::vector<MaterialSwap> swaps;
  // Decor shown on this look; decor that another look names is hidden.
  std::vector<platform::Ref<platform::GameObject>> decor;

  template <class F>
  static void Declare(F& f) {
    f.Field("suffix", &RoomLook::suffix);
    f.Field("swaps", &RoomLook::swaps);
    f.Field("decor", &RoomLook::decor);
  }
};

class SalonTheme : public platform::Component {
  SALON_COMPONENT(SalonTheme)
 public:
  // The materials every look may give its own version of.
  std::vector<platform::Ref<platform::Material>> themed;
  std::vector<RoomLook> looks;
  // The look in use: -1 until chosen.
  int32_t chosenLook = -1;

  template <class F>
  static void Declare(F& f) {
    f.Field("themed", &SalonTheme::themed);
    f.Field("looks", &SalonTheme::looks);
    f.Field("chosenLook", &SalonTheme::chosenLook);
  }

  // Day 1 takes the first look, day 2 the second, and so on round the list.
  static int32_t LookForLevel(int32_t level, int32_t lookCount);

  void Awake() override;
  // Puts look `index` on the salon now.
  void Apply(int32_t index);
};

}  // namespace salon
