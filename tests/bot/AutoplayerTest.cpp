// The bot keeps to its floor plan whatever the scene does to the player.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "bot/AutoplaySystem.h"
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

}  // namespace
}  // namespace salon
