// SkyboxManager: picks the scene's sky by the stored level, so it changes every few days.
#pragma once

#include <vector>

#include "platform/graphics/Material.h"
#include "platform/graphics/Sky.h"
#include "platform/scene/Component.h"

namespace salon {

class SkyboxManager : public platform::Component, public platform::SkySource {
  SALON_COMPONENT(SkyboxManager)
 public:
  std::vector<platform::Ref<platform::Material>> skyboxMats;
  int32_t changeSceneCycle = 6;
  int32_t changeIndex = 0;

  template <class F>
  static void Declare(F& f) {
    f.Field("skyboxMats", &SkyboxManager::skyboxMats);
    f.Field("changeSceneCycle", &SkyboxManager::changeSceneCycle);
    f.Field("changeIndex", &SkyboxManager::changeIndex);
    f.Method("ChangeSkybox", &SkyboxManager::ChangeSkybox);
  }

  // The sky for a level: (level / cycle) mod (skies - 1); the last sky is never chosen by level.
  static int32_t SkyIndexForLevel(int32_t level, int32_t cycle, int32_t skyCount);

  void Awake() override;
  void ChangeSkybox();

  // The sky the level chose (or ChangeSkybox picked last), drawn while this is enabled.
  const platform::Material* SkyMaterial() const override {
    return Enabled() ? chosen_.Get() : nullptr;
  }

 private:
  platform::Ref<platform::Material> chosen_;
};

}  // namespace salon
