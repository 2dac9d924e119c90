/*
 * Makes the scenery components known to the type registry and adds a check of each scene's sky
 * settings. The check leaves the scene as it is and appends an error for each problem, with file,
 * object path and field, so one pass can report several.
 */
#include "scenery/SceneryTypes.h"

#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "scenery/CameraFraming.h"
#include "scenery/FramingBox.h"
#include "scenery/Rotator.h"
#include "scenery/SalonTheme.h"
#include "scenery/SkyboxManager.h"

namespace salon {

namespace {
// A level's sky list needs a sky for every level number (one more than the cycle uses).
void CheckSkies(const platform::World& scene, const std::string& file,
                std::vector<platform::LoadError>& errors) {
  for (const SkyboxManager* skies : scene.FindObjectsOfType<SkyboxManager>(true)) {
    const std::string path = skies->Owner().Path();
    // SkyIndexForLevel takes the remainder by the count minus one, which needs two skies to be
    // above zero. With 3 skies it yields 0 or 1.
    if (skies->skyboxMats.size() < 2)
      errors.push_back({file, path, "SkyboxManager.skyboxMats",
                        "needs at least two sky materials (has " +
                            std::to_string(skies->skyboxMats.size()) + ")"});
    for (size_t i = 0; i < skies->skyboxMats.size(); ++i)
      if (!skies->skyboxMats[i])
        errors.push_back(
            {file, path, "SkyboxManager.skyboxMats", "entry " + std::to_string(i) + " is empty"});
    // The level is divided by this value; at zero or below, SkyIndexForLevel falls back to entry 0
    // for every level.
    if (skies->changeSceneCycle <= 0)
      errors.push_back({file, path, "SkyboxManager.changeSceneCycle", "must be at least 1"});
  }
}

}  // namespace

void RegisterSceneryTypes() {
  platform::TypeRegistry& types = platform::TypeRegistry::Get();
  types.Register<SkyboxManager>();
  types.Register<Rotator>();
  types.Register<CameraFraming>();
  types.Register<FramingBox>();
  types.Register<SalonTheme>();
  platform::AddSceneValidator(CheckSkies);
}

}  // namespace salon
