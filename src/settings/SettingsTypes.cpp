/*
 * Puts the settings and feedback components into the engine's type registry and adds a scene
 * validator that checks the sound entries of each AudioManager found. The validator only reports:
 * it appends to the error list it is handed and leaves the scene as it is.
 */
#include "settings/SettingsTypes.h"

#include <string>
#include <vector>

#include "platform/app/Engine.h"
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

namespace {
// Requests and delays find a kind's entry by its position, so each entry must stand there.
void CheckSoundCatalogue(const platform::World& scene, const std::string& file,
                         std::vector<platform::LoadError>& errors) {
  for (const AudioManager* audio : scene.FindObjectsOfType<AudioManager>(true)) {
    const std::string path = audio->Owner().Path();
    for (size_t i = 0; i < audio->_audios.size(); ++i) {
      const AudioManager::Audio& entry = audio->_audios[i];
      const std::string field = "AudioManager._audios[" + std::to_string(i) + "]";
      // The value of the kind must equal the index. If the entries of kinds 1 and 2 swap places,
      // both are reported, at _audios[1].type and _audios[2].type.
      if (static_cast<size_t>(entry.type) != i)
        errors.push_back({file, path, field + ".type",
                          "is kind " + std::to_string(static_cast<int>(entry.type)) +
                              " at position " + std::to_string(i) +
                              "; each kind's entry stands at the kind's value"});
      // Tested apart from the kind, so one entry can yield two errors. Only an empty name is
      // caught here; whether the file exists is not looked at.
      if (entry.clip.empty())
        errors.push_back({file, path, field + ".clip", "names no sound file"});
    }
  }
}
}  // namespace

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
  platform::AddSceneValidator(CheckSoundCatalogue);
}

}  // namespace salon
