#include "settings/SettingsTypes.h"

#include "platform/scene/TypeRegistry.h"
#include "settings/AudioManager.h"
#include "settings/ButtonColorChange.h"
#include "settings/ButtonStatusCheck.h"
#include "settings/GA_EventManager.h"
#include "settings/HapticManager.h"
#include "settings/PausePanel.h"
#include "settings/PlayFeedback.h"
#include "settings/ScaleShaker.h"
#include "settings/SettingController.h"

namespace salon {

void RegisterSettingsTypes() {
  platform::TypeRegistry& types = platform::TypeRegistry::Get();
  types.Register<SettingController>();
  types.Register<ButtonColorChange>();
  types.Register<ButtonStatusCheck>();
  types.Register<AudioManager>();
  types.Register<HapticManager>();
  types.Register<ScaleShaker>();
  types.Register<GA_EventManager>();
  types.Register<PlayFeedback>();
  types.Register<PausePanel>();
}

}  // namespace salon
