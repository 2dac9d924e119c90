/*
 * Tells the engine which component types the game has and adds one check on scene data.
 * RegisterGameTypes puts the core, settings and scenery types into the shared TypeRegistry itself,
 * then calls one registration function for each remaining subsystem. CheckSkies is handed over as
 * a scene validator: it only reads the scene and appends what it finds to the caller's list, so a
 * single pass can report several problems.
 */
#include "core/GameTypes.h"

#include "core/Autoplayer.h"
#include "core/FirstMoveHint.h"
#include "core/FtueManager.h"
#include "core/GameManager.h"
#include "core/LevelChanger.h"
#include "core/LevelManager.h"
#include "core/ReadSceneNames.h"
#include "core/SceneMarkers.h"
#include "core/SplashPresentation.h"
#include "core/SplashScene.h"
#include "core/UIManager.h"
#include "customers/CustomerTypes.h"
#include "economy/EconomyTypes.h"
#include "platform/Engine.h"
#include "platform/TypeRegistry.h"
#include "player/PlayerTypes.h"
#include "results/ResultTypes.h"
#include "scenery/Rotator.h"
#include "scenery/SkyboxManager.h"
#include "settings/AudioManager.h"
#include "settings/ButtonColorChange.h"
#include "settings/ButtonStatusCheck.h"
#include "settings/GA_EventManager.h"
#include "settings/HapticManager.h"
#include "settings/ScaleShaker.h"
#include "settings/SettingController.h"
#include "stations/StationTypes.h"

namespace salon {

namespace {
// A level's sky list needs a sky for every level number (one more than the cycle uses).
void CheckSkies(const platform::World& scene, const std::string& file,
                std::vector<platform::LoadError>& errors) {
  // A scene without a SkyboxManager passes, because the loop then has nothing to visit.
  for (const SkyboxManager* skies : scene.FindObjectsOfType<SkyboxManager>(true)) {
    const std::string path = skies->Owner().Path();
    // Two is the floor whatever changeSceneCycle says; an empty list is reported here as well, and
    // the entry loop below then adds nothing.
    if (skies->skyboxMats.size() < 2)
      errors.push_back({file, path, "SkyboxManager.skyboxMats",
                        "needs at least two sky materials (has " +
                            std::to_string(skies->skyboxMats.size()) + ")"});
    // Every unset slot gets its own error with its zero-based index: three materials with the
    // middle one unset report "entry 1".
    for (size_t i = 0; i < skies->skyboxMats.size(); ++i)
      if (!skies->skyboxMats[i])
        errors.push_back(
            {file, path, "SkyboxManager.skyboxMats", "entry " + std::to_string(i) + " is empty"});
    if (skies->changeSceneCycle <= 0)
      errors.push_back({file, path, "SkyboxManager.changeSceneCycle", "must be at least 1"});
  }
}
}  // namespace

void RegisterGameTypes() {
  platform::TypeRegistry& types = platform::TypeRegistry::Get();
  // Game frame and level flow
  types.Register<UIManager>();
  types.Register<LevelManager>();
  types.Register<SplashScene>();
  types.Register<SplashPresentation>();
  types.Register<GameManager>();
  types.Register<LevelChanger>();
  types.Register<FtueManager>();
  types.Register<FirstMoveHint>();
  types.Register<ReadSceneNames>();
  types.Register<CarryPositionRef>();
  types.Register<FillBarRef>();
  types.Register<NextButtonRef>();
  types.Register<RestartButtonRef>();
  types.Register<RetryButtonRef>();
  types.Register<HairTargetRef>();
  types.Register<InputReferencePointRef>();
  // Settings and feedback
  types.Register<SettingController>();
  types.Register<ButtonColorChange>();
  types.Register<ButtonStatusCheck>();
  types.Register<AudioManager>();
  types.Register<HapticManager>();
  types.Register<ScaleShaker>();
  types.Register<GA_EventManager>();
  // Scenery
  types.Register<SkyboxManager>();
  types.Register<Rotator>();
  types.Register<Autoplayer>();
  // This only hands the check over; it runs when the engine calls it with a scene, its file name
  // and an error list.
  platform::AddSceneValidator(CheckSkies);
  // The other subsystems keep their own lists.
  RegisterPlayerTypes();
  RegisterStationTypes();
  RegisterCustomerTypes();
  RegisterEconomyTypes();
  RegisterResultTypes();
}

}  // namespace salon
