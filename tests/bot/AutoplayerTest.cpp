// The bot keeps to its floor plan whatever the scene does to the player.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "bot/AutoplaySystem.h"
#include "platform/base/Prefs.h"
#include "player/PlayerController.h"
#include "support/GameRun.h"

namespace salon {
namespace {

using platform::Vec3;

// The player carried far off the salon (a scene's bad numbers, a broken push): the bot's
// plan of the floor must neither read nor write outside itself.
TEST(AutoplayerTest, APlayerFarOutsideTheSalonLeavesTheFloorPlanWhole) {
  testsupport::GameRun game("Level01");
  ASSERT_TRUE(game.started);
  game.engine->AddSubsystem(std::make_unique<AutoplaySystem>(1, false));
  game.RunFor(3);
  for (const Vec3& far : {Vec3(2800, 0, 0), Vec3(-1e6f, 0, 1e6f), Vec3(40, 0, -2800)}) {
    PlayerController* player = PlayerController::Instance();
    ASSERT_NE(player, nullptr);
    player->Owner().SetPosition(far);
    game.RunFor(1);
    const Vec3 at = player->Owner().Position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.z)) << far.x;
  }
}

// A bin flung far off by bad data once made the floor plan millions of cells large, and the
// first frame never ended.
TEST(AutoplayerTest, AFloorPlanStaysSalonSizedWhateverLiesFarOff) {
  namespace fs = std::filesystem;
  testsupport::TempDir assets;
  const fs::path shipped = fs::path(SALON_SOURCE_DIR) / "assets";
  for (const auto& entry : fs::directory_iterator(shipped))
    if (entry.path().filename() != "scenes")
      fs::create_directory_symlink(entry.path(), fs::path(assets.Path()) / entry.path().filename());
  fs::copy(shipped / "scenes", fs::path(assets.Path()) / "scenes", fs::copy_options::recursive);
  nlohmann::json level = nlohmann::json::parse(assets.Read("scenes/Level01.json"));
  for (auto& object : level["objects"])
    if (object.value("name", "") == "TrashBin") object["position"] = {0, 0, -1000000};
  assets.Write("scenes/Level01.json", level.dump());

  static const bool registered = [] {
    platform::RegisterPlatformTypes();
    RegisterGameTypes();
    return true;
  }();
  (void)registered;
  testsupport::LogCapture log;
  platform::EngineConfig config;
  config.assetsDir = assets.Path();
  config.startScene = "Level01";
  platform::Engine engine;
  engine.AddSubsystem(std::make_unique<AutoplaySystem>(1, false));
  ASSERT_TRUE(engine.Init(config));
  for (int frame = 0; frame < 120; ++frame) engine.Frame(1.0 / 60);
  ASSERT_NE(PlayerController::Instance(), nullptr);
  EXPECT_TRUE(std::isfinite(PlayerController::Instance()->Owner().Position().x));
  platform::Prefs::Close();
}

}  // namespace
}  // namespace salon
