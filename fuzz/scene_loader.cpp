// The scene and template loader with the game's checks, on a mutated scene or template file.
// The templates, materials and sprites it refers to are the shipped ones.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "JsonMutator.h"
#include "platform/app/Engine.h"
#include "platform/scene/SceneLoader.h"

using namespace platform;

SALON_FUZZ_JSON_MUTATOR

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SetUpGame();
  static AssetDatabase* const assets = [] {
    auto* shipped = new AssetDatabase(fuzz::ShippedAssets());
    std::vector<LoadError> ignored;
    shipped->LoadLibraries(ignored);
    return shipped;
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<LoadError> errors;
  SceneLoader loader(*assets);
  // A template is one object; a scene is {"objects": [...]}.
  const Json probe = Json::parse(text, nullptr, false);
  if (probe.is_object() && !probe.contains("objects")) {
    World prototypes(World::Kind::Prototypes, "Fuzz");
    loader.LoadTemplateText(text, "templates/Fuzz.json", prototypes, errors);
  } else {
    World scene(World::Kind::Prototypes, "Fuzz");
    if (loader.LoadSceneText(text, "scenes/Fuzz.json", scene, errors))
      ValidateScene(scene, "scenes/Fuzz.json", errors);
  }
  for (const LoadError& error : errors) (void)error.Text();
  return 0;
}
