// The profit count-up on the success screen: the stored total from 0.8 s after it starts,
// both count-ups with their pulses, and the next day's counter starting from the new total.
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "platform/base/Prefs.h"
#include "platform/base/Time.h"

using testsupport::GameRun;
using namespace economytest;

namespace {

struct ProfitCase {
  const char* name;
  int stored;          // negative: nothing stored yet
  int collected;       // counted into the cash counter during the day
  int billsLeftAtEnd;  // bills still on the belt when the day ends
};

int StoredCash() {
  return platform::Prefs::GetInt("TotalCash", -1);
}

}  // namespace

class ProfitCount : public ::testing::TestWithParam<ProfitCase> {};

TEST_P(ProfitCount, StoresTheNewTotalThenCountsProfitAndTotal) {
  const ProfitCase& c = GetParam();
  GameRun run(kLine, kStart);
  if (c.stored >= 0) {
    platform::Prefs::SetInt("TotalCash", c.stored);
    run.engine->LoadScene(kLine);
  }
  run.RunUntil(0.5);
  const int oldTotal = c.stored >= 0 ? c.stored : 0;
  if (c.collected > 0) Counter().Collect(Vec3(0, 0.5f, 6), c.collected, true);
  for (int i = 0; i < c.billsLeftAtEnd; ++i) NewMoney(run, Vec3(-1.0f + i, 0.5f, 6)).Init();
  run.RunUntil(2.0);

  salon::ProfitController& profit = *salon::ProfitController::Instance();
  const double success = platform::Time::NowPrecise();
  salon::UIManager::Instance()->SuccessGame();
  const double init = success + 1.5;
  run.RunUntil(init + 0.75);
  EXPECT_EQ(StoredCash(), c.stored);
  EXPECT_EQ(profit._totalCash->text, std::to_string(oldTotal));

  run.RunUntil(init + 0.82);
  const int gained = c.collected + Sum(CollectedAmounts(run));
  const int newTotal = oldTotal + gained;
  EXPECT_EQ(StoredCash(), newTotal);
  EXPECT_EQ(profit.Owner().GetChild(0)->LocalScale(), Vec3(1));
  EXPECT_EQ(profit.Owner().GetChild(1)->LocalScale(), Vec3(1));

  GameObject& profitLabel = profit._profitCash->Owner();
  GameObject& totalLabel = profit._totalCash->Owner();
  run.RunUntil(init + 2.84);
  EXPECT_EQ(profit._profitCash->text, std::to_string(gained));
  EXPECT_EQ(profit._totalCash->text, std::to_string(oldTotal));
  run.RunUntil(init + 3.3);
  EXPECT_GT(profitLabel.LocalScale().x, 1.1f);
  run.RunUntil(init + 3.85);
  EXPECT_EQ(profitLabel.LocalScale(), Vec3(1));

  run.RunUntil(init + 4.6);
  EXPECT_EQ(profit._totalCash->text, std::to_string(newTotal));
  run.RunUntil(init + 5.05);
  EXPECT_GT(totalLabel.LocalScale().x, 1.1f);
  run.RunUntil(init + 5.6);
  EXPECT_EQ(totalLabel.LocalScale(), Vec3(1));
  EXPECT_EQ(StoredCash(), newTotal);
}

INSTANTIATE_TEST_SUITE_P(Profit, ProfitCount,
                         ::testing::Values(ProfitCase{"FirstPlayWithFortyFive", -1, 45, 0},
                                           ProfitCase{"StoredTwoHundredNothingCollected", 200, 0,
                                                      0},
                                           ProfitCase{"BillsLeftOnTheBeltAtTheEnd", 120, 13, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The player walks through two bills, the day succeeds by the debug key, the new total is
// stored and the next day's counter starts from it.
TEST(Profit, FromTheBeltToTheNextDay) {
  GameRun run(kLine, std::string(kStart) + "0.6 joystick -1 0\n3.5 joystick 0 0\n4.0 key S\n", 1,
              /*debug=*/true);
  run.RunUntil(0.4);
  const float z = run.Find("Player")->Position().z;
  NewMoney(run, Vec3(1.5f, 0.5f, z)).Init();
  NewMoney(run, Vec3(-0.5f, 0.5f, z)).Init();
  run.RunUntil(9.0);

  const std::vector<int> amounts = CollectedAmounts(run);
  ASSERT_EQ(amounts.size(), 2u);
  ASSERT_TRUE(run.TimeOf("Game Success!"));
  EXPECT_NEAR(*run.TimeOf("Game Success!"), 4.0 + 1.5, 0.02);
  EXPECT_EQ(StoredCash(), Sum(amounts));

  run.engine->LoadScene(kLine);
  run.RunFor(0.1);
  EXPECT_EQ(CashLabel(), std::to_string(Sum(amounts)));
}
