/*
 * Enters the component types of the level flow, the first-day hints and the scene markers into the
 * one registry that TypeRegistry::Get returns, then adds a check for scene starts. It creates no
 * component itself; a type added to this list needs its header included above as well.
 */
#include "core/CoreTypes.h"

#include "core/FirstLoopHints.h"
#include "core/FirstMoveHint.h"
#include "core/FtueManager.h"
#include "core/GameManager.h"
#include "core/LevelChanger.h"
#include "core/LevelChecks.h"
#include "core/LevelManager.h"
#include "core/ReadSceneNames.h"
#include "core/SceneMarkers.h"
#include "core/ServedCounter.h"
#include "core/SplashPresentation.h"
#include "core/SplashScene.h"
#include "core/UIManager.h"
#include "platform/scene/TypeRegistry.h"

namespace salon {

void RegisterCoreTypes() {
  platform::TypeRegistry& types = platform::TypeRegistry::Get();
  types.Register<UIManager>();
  types.Register<LevelManager>();
  types.Register<SplashScene>();
  types.Register<SplashPresentation>();
  types.Register<GameManager>();
  types.Register<LevelChanger>();
  types.Register<FtueManager>();
  types.Register<FirstMoveHint>();
  types.Register<FirstLoopHints>();
  types.Register<ServedCounter>();
  types.Register<ReadSceneNames>();
  types.Register<CarryPositionRef>();
  types.Register<FillBarRef>();
  types.Register<NextButtonRef>();
  types.Register<RestartButtonRef>();
  types.Register<RetryButtonRef>();
  types.Register<HairTargetRef>();
  types.Register<PieceStandRef>();
  types.Register<ZoneTintRef>();
  types.Register<InputReferencePointRef>();
  // CheckLevelCanFinish is handed over as a function here, not called.
  platform::AddSceneStartCheck(CheckLevelCanFinish);
}

}  // namespace salon
