#include "core/GameTypes.h"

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
#include "player/PlayerTypes.h"
#include "results/ResultTypes.h"
#include "stations/StationTypes.h"
#include "platform/TypeRegistry.h"
#include "scenery/Rotator.h"
#include "scenery/SkyboxManager.h"
#include "settings/AudioManager.h"
#include "settings/ButtonColorChange.h"
#include "settings/ButtonStatusCheck.h"
#include "settings/GA_EventManager.h"
#include "settings/HapticManager.h"
#include "settings/ScaleShaker.h"
#include "settings/SettingController.h"

namespace salon {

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
  // The other subsystems keep their own lists.
  RegisterPlayerTypes();
  RegisterStationTypes();
  RegisterCustomerTypes();
  RegisterEconomyTypes();
  RegisterResultTypes();
}

}  // namespace salon
