// A whole short play: the engine, the game and the bot run a few hundred frames of a mutated
// scene, with the shipped templates, materials and the rest of the build around it.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "JsonMutator.h"
#include "bot/AutoplaySystem.h"
#include "platform/app/Engine.h"
#include "platform/base/Prefs.h"

using namespace platform;

SALON_FUZZ_JSON_MUTATOR

namespace {
// The shipped assets, but for a scenes folder of the run's own.
std::string AssetsWithOwnScenes() {
  const std::string root = fuzz::MakeTempDir("salon-fuzz-play");
  if (root.empty()) return {};
  namespace fs = std::filesystem;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(fuzz::ShippedAssets(), ignored))
    if (entry.path().filename() != "scenes")
      fs::create_symlink(entry.path(), fs::path(root) / entry.path().filename(), ignored);
  fs::create_directories(fs::path(root) / "scenes", ignored);
  for (const auto& entry : fs::directory_iterator(fuzz::ShippedAssets() + "/scenes", ignored))
    if (entry.is_regular_file())
      fs::copy_file(entry.path(), fs::path(root) / "scenes" / entry.path().filename(), ignored);
  return root;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SetUpGame();
  static const std::string assets = AssetsWithOwnScenes();
  if (assets.empty()) return 0;
  std::ofstream(assets + "/scenes/Fuzz.json", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    EngineConfig config;
    config.assetsDir = assets;
    config.startScene = "scenes/Fuzz.json";
    Engine engine;
    engine.AddSubsystem(std::make_unique<salon::AutoplaySystem>(1, true));
    if (engine.Init(config))
      for (int frame = 0; frame < 300 && !engine.QuitRequested(); ++frame) engine.Frame(0.05);
  }
  Prefs::Close();
  Log::ResetCounts();
  return 0;
}
