// Money pickups: one amount per bill however it is collected, the ride to the bin with and
// without a collection, the level end collecting every bill at once, and the player's touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "EconomyFixture.h"
#include "platform/base/Time.h"
#include "player/TrashController.h"

using testsupport::GameRun;
using namespace economytest;

namespace {

// Notes, after every frame's tweens, whether the bin's model is off its rest pose.
class BinWatch : public platform::Component {
  SALON_COMPONENT(BinWatch)
 public:
  double firstShake = -1;
  void LateUpdate() override {
    const platform::Quat q = Owner().LocalRotation();
    if (firstShake < 0 && std::abs(std::abs(q.w) - 1.0f) > 1e-5f)
      firstShake = platform::Time::NowPrecise();
  }
};

struct TouchCase {
  const char* name;
  int touches;
  int levelEnds;  // the first is a success, a second one a bare level end
};

}  // namespace

class MoneyTouches : public ::testing::TestWithParam<TouchCase> {};

TEST_P(MoneyTouches, AddOneAmountOnly) {
  const TouchCase& c = GetParam();
  GameRun run(kLine);
  run.RunUntil(0.2);
  salon::Money& bill = NewMoney(run, Vec3(0, 0.5, 6));
  bill.Init();
  run.RunFor(0.5);
  const int start = Counter().counter;
  for (int i = 0; i < c.touches; ++i) {
    bill.Collect();
    run.RunFor(0.1);
  }
  if (c.levelEnds > 0) salon::UIManager::Instance()->SuccessGame();
  if (c.levelEnds > 1) salon::UIManager::Instance()->LevelEnd();
  run.RunFor(2.0);

  const std::vector<int> amounts = CollectedAmounts(run);
  ASSERT_EQ(amounts.size(), 1u);
  EXPECT_EQ(Counter().counter - start, amounts[0]);
  EXPECT_EQ(CashLabel(), std::to_string(start + amounts[0]));
}

INSTANTIATE_TEST_SUITE_P(Money, MoneyTouches,
                         ::testing::Values(TouchCase{"OneTouch", 1, 0},
                                           TouchCase{"ThreeTouches", 3, 0},
                                           TouchCase{"TouchThenLevelEnd", 1, 1},
                                           TouchCase{"LevelEndAlone", 0, 1},
                                           TouchCase{"TouchThenTwoLevelEnds", 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RideCase {
  const char* name;
  double collectAfter;  // seconds after landing; negative: never
};

class MoneyRide : public ::testing::TestWithParam<RideCase> {};

// The level is never started here, so no hair piece reaches the bin to shake it.
TEST_P(MoneyRide, EndsInTheBinWhichShakesForIt) {
  const RideCase& c = GetParam();
  GameRun run(kLine);
  run.RunUntil(0.2);
  auto* bin = salon::TrashController::Instance();
  ASSERT_NE(bin, nullptr);
  auto* watch = bin->model->AddComponent<BinWatch>();
  const float binZ = bin->Owner().Position().z;

  const Vec3 landed(1.25f, 0.5f, 6);
  salon::Money& bill = NewMoney(run, landed);
  const platform::Ref<GameObject> object(&bill.Owner());
  bill.Init();
  const double t0 = platform::Time::NowPrecise();
  const int start = Counter().counter;

  if (c.collectAfter >= 0) {
    run.RunUntil(t0 + c.collectAfter);
    bill.Collect();
    run.RunFor(0.3);
    EXPECT_EQ(object->LocalScale(), Vec3(0));
  }
  // Halfway along the ride: straight along z, at the landing's x and height.
  run.RunUntil(t0 + 7.5);
  ASSERT_TRUE(object.Get());
  EXPECT_NEAR(object->Position().x, landed.x, 1e-4);
  EXPECT_NEAR(object->Position().y, landed.y, 1e-4);
  EXPECT_NEAR(object->Position().z, (landed.z + binZ + 1) / 2, 0.05);

  run.RunUntil(t0 + 15.4);
  EXPECT_TRUE(object.Get());
  EXPECT_LT(watch->firstShake, 0);
  run.RunUntil(t0 + 15.6);
  EXPECT_FALSE(object.Get());
  EXPECT_NEAR(watch->firstShake, t0 + 15.5, 0.05);

  const std::vector<int> amounts = CollectedAmounts(run);
  EXPECT_EQ(amounts.size(), c.collectAfter >= 0 ? 1u : 0u);
  EXPECT_EQ(Counter().counter - start, Sum(amounts));
}

INSTANTIATE_TEST_SUITE_P(Money, MoneyRide,
                         ::testing::Values(RideCase{"NeverCollected", -1},
                                           RideCase{"CollectedMidRide", 3.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Money, TheLevelEndCollectsEveryBillInOneFrameEachWorthTenToNineteen) {
  GameRun run(kLine);
  run.RunUntil(0.2);
  const int start = Counter().counter;
  for (int i = 0; i < 200; ++i) NewMoney(run, Vec3(-2.0f + 0.02f * i, 0.5f, 6)).Init();
  run.RunFor(0.5);
  salon::UIManager::Instance()->SuccessGame();
  run.RunFor(2.0);

  const std::vector<int> amounts = CollectedAmounts(run);
  ASSERT_EQ(amounts.size(), 200u);
  EXPECT_EQ(*std::min_element(amounts.begin(), amounts.end()), 10);
  EXPECT_EQ(*std::max_element(amounts.begin(), amounts.end()), 19);
  const double first = *run.TimeOf("Collect ", true);
  for (const auto& line : run.lines) {
    if (line.message.rfind("Collect ", 0) == 0) {
      EXPECT_EQ(line.time, first);
    }
  }
  EXPECT_EQ(Counter().counter, start + Sum(amounts));
  EXPECT_EQ(CashLabel(), std::to_string(start + Sum(amounts)));
  EXPECT_FALSE(Counter().isCounting);
}

TEST(Money, ThePlayerCollectsABillByWalkingIntoIt) {
  GameRun run(kLine, std::string(kStart) + "0.6 joystick -1 0\n3.0 joystick 0 0\n");
  run.RunUntil(0.4);
  // In the player's way as it walks left along the belt.
  NewMoney(run, Vec3(1.0f, 0.5f, run.Find("Player")->Position().z)).Init();
  run.RunUntil(4.5);
  const std::vector<int> amounts = CollectedAmounts(run);
  ASSERT_EQ(amounts.size(), 1u);
  EXPECT_GE(amounts[0], 10);
  EXPECT_LE(amounts[0], 19);
  EXPECT_EQ(CashLabel(), std::to_string(amounts[0]));
}
