// A save whose counts already stand at the edge of 32 bits: one more day, one more bill, one
// more restart stay at the edge instead of overflowing.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/LevelManager.h"
#include "economy/CollectableUIManager.h"
#include "platform/base/Prefs.h"
#include "support/GameRun.h"

namespace salon {
namespace {

TEST(SaveEdgeTest, CountsAtTheEdgeOfThirtyTwoBitsStayThere) {
  {
    testsupport::GameRun game("Level01");
    ASSERT_TRUE(game.started);
    game.RunFor(0.1);
    LevelManager* levels = LevelManager::Instance();
    CollectableUIManager* cash = CollectableUIManager::Instance();
    ASSERT_TRUE(levels && cash);
    cash->counter = INT32_MAX;
    cash->Collect(platform::Vec3(0), 15, false);
    cash->SaveMoney(15);
    platform::Prefs::SetInt("ProfitCash", INT32_MAX);
    cash->SaveMoney(15);
    platform::Prefs::SetInt("level_reload_button_click", INT32_MAX);
    levels->RestartCurrentScene();
    game.RunFor(2);
    EXPECT_EQ(platform::Prefs::GetInt("ProfitCash"), INT32_MAX);
    EXPECT_EQ(platform::Prefs::GetInt("level_reload_button_click"), INT32_MAX);
  }

  testsupport::GameRun next("Level01");
  LevelManager::Instance()->currentLevel = INT32_MAX;
  LevelManager::Instance()->NextScene();
  next.RunFor(2);
  EXPECT_EQ(platform::Prefs::GetInt("GameLevel"), INT32_MAX);
}

}  // namespace
}  // namespace salon
