// The bot wins every shipped day, and what it reports is what the game counted.
#include <gtest/gtest.h>

#include "../support/GameRun.h"
#include "bot/AutoplaySystem.h"

namespace {

class BotDay : public ::testing::TestWithParam<int> {};

TEST_P(BotDay, WinsTheDayWithEveryCustomerAccountedFor) {
  { testsupport::GameRun registered; }  // the game's types, then out of the way
  platform::RunOptions run;
  run.engine.assetsDir = std::string(SALON_SOURCE_DIR) + "/assets";
  const salon::AutoplayDay day = salon::PlayAutoplayDay(run, GetParam(), 1, 600);
  ASSERT_TRUE(day.success);
  EXPECT_GT(day.customers, 0);
  EXPECT_EQ(day.well + day.badly + day.timedOut, day.customers);
  EXPECT_GT(day.well, day.customers / 2) << "the bot serves most customers well";
  // Every pleased customer throws one bill of 10 to 19; a bill that rides into the bin is lost.
  EXPECT_GT(day.cash, 0);
  EXPECT_LE(day.cash, 19 * day.well);
  EXPECT_GT(day.timeToSuccess, 0);
  EXPECT_LT(day.timeToSuccess, 600);
}

INSTANTIATE_TEST_SUITE_P(Bot, BotDay, ::testing::Range(1, 11),
                         [](const auto& info) { return "Day" + std::to_string(info.param); });

}  // namespace
