#include "scenery/SkyboxManager.h"

#include "platform/base/Log.h"
#include "platform/base/Prefs.h"
#include "platform/scene/GameObject.h"

namespace salon {

using namespace platform;

int32_t SkyboxManager::SkyIndexForLevel(int32_t level, int32_t cycle, int32_t skyCount) {
  // Too few skies or no cycle is a level-data slip (the validator names it): fall back to
  // the first sky rather than divide by zero.
  if (skyCount < 2 || cycle <= 0) return 0;
  const int32_t index = (level / cycle) % (skyCount - 1);
  return index < 0 ? index + (skyCount - 1) : index;
}

void SkyboxManager::Awake() {
  const int32_t level = Prefs::GetInt("GameLevel", 1);
  const int32_t index =
      SkyIndexForLevel(level, changeSceneCycle, static_cast<int32_t>(skyboxMats.size()));
  Log::Info("SkyBoxManager : " + std::to_string(index));
  if (static_cast<size_t>(index) < skyboxMats.size())
    chosen_ = skyboxMats[static_cast<size_t>(index)];
}

void SkyboxManager::ChangeSkybox() {
  if (changeIndex < 0 || static_cast<size_t>(changeIndex) >= skyboxMats.size()) return;
  chosen_ = skyboxMats[static_cast<size_t>(changeIndex)];
}

}  // namespace salon
