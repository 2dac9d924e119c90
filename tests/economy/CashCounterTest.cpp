// The cash counter: the stored total it starts from, the fly-in of the icons with their taps,
// and overlapping collections that must all reach the total.
#include <gtest/gtest.h>

#include <limits>

#include <set>

#include "EconomyFixture.h"
#include "platform/base/Prefs.h"
#include "platform/base/Time.h"
#include "platform/graphics/Camera.h"
#include "platform/services/Haptics.h"

using testsupport::GameRun;
using namespace economytest;

namespace {

// Picks the soft taps out of the haptics record, oldest entries included, by comparing their time
// with t0. The 1e-9 slack keeps a tap made at t0 itself from dropping out through rounding. The
// times returned are absolute, so callers subtract t0 before comparing.
std::vector<double> SoftTapsSince(double t0) {
  std::vector<double> taps;
  for (const platform::HapticRequest& r : platform::Haptics::Recent())
    if (r.type == platform::HapticType::SoftImpact && r.time >= t0 - 1e-9) taps.push_back(r.time);
  return taps;
}

// The level is started so that the counter plays as during a day.
GameRun StartedLine() {
  return GameRun(kLine, kStart);
}

// A world position, not a screen one: the flight test projects it through the main camera to find
// where the first icon copy must appear.
const Vec3 kFrom(0.5f, 0.5f, 6);

}  // namespace

// The parameter is the stored total; a negative one means nothing is stored, and the counter must
// then start from 0.
class CashCounterStart : public ::testing::TestWithParam<int> {};

TEST_P(CashCounterStart, ShowsTheStoredTotal) {
  GameRun run(kLine);
  if (GetParam() >= 0) {
    // The run has been set up with the scene already, so the total is stored first and the scene
    // loaded again for a counter that starts from it.
    platform::Prefs::SetInt("TotalCash", GetParam());
    run.engine->LoadScene(kLine);
  }
  run.RunFor(0.1);
  const int expected = GetParam() >= 0 ? GetParam() : 0;
  EXPECT_EQ(Counter().counter, expected);
  EXPECT_EQ(Counter().startCounter, expected);
  EXPECT_EQ(CashLabel(), std::to_string(expected));
}

INSTANTIATE_TEST_SUITE_P(CashCounter, CashCounterStart, ::testing::Values(-1, 0, 200));

// A total a few short of the largest whole number: the next bill fills it up to the limit,
// and the stored total never wraps round to a negative one.
TEST(CashCounter, ATotalAtTheLimitStaysThere) {
  constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
  GameRun run(kLine, kStart);
  // Five short of the limit, while the two collections add 13 + 11 = 24. A plain 32-bit sum would
  // overflow by 19, and the first amount alone is already 8 too many.
  platform::Prefs::SetInt("TotalCash", kLargest - 5);
  run.engine->LoadScene(kLine);
  run.RunFor(0.2);
  Counter().Collect(kFrom, 13, true);
  Counter().Collect(*run.Find("Player"), 11, false);
  run.RunFor(1.6);
  EXPECT_EQ(Counter().counter, kLargest);
  EXPECT_EQ(CashLabel(), std::to_string(kLargest));
  // Success leads to the profit count-up, which starts 1.5 s later and stores the total about 0.8
  // s after that. Running 2.5 s passes the write at 2.3 s, so the limit is checked in the stored
  // value too.
  salon::UIManager::Instance()->SuccessGame();
  run.RunFor(2.5);
  EXPECT_EQ(platform::Prefs::GetInt("TotalCash", 0), kLargest);
}

// Samples the counter once a frame for two seconds after one collection, then checks the recorded
// launches, taps, icon size and label readings against the timetable: launches at 0, 0.2, 0.4 and
// 0.6 s, each landing 0.6 s after its launch, and the count over at 1.4 s.
TEST(CashCounter, ABillWorthThirteenFliesFourIconsAndCountsUpByOnePointFourSeconds) {
  GameRun run = StartedLine();
  run.RunUntil(0.5);
  salon::CollectableUIManager& counter = Counter();
  GameObject& owner = counter.Owner();
  GameObject& icon = *counter.collectableImage;
  const Vec3 iconRest = icon.LocalScale();
  const Vec3 screenPoint = platform::Camera::Main()->WorldToScreenPoint(kFrom);
  const int start = counter.counter;

  // Children present before the collection are not icons in flight. A later child is new when its
  // insert succeeds, so each copy is timed once, on the first frame it is seen. The set ends up
  // holding the four copies as well, hence the minus 4 in the child count below.
  std::set<const GameObject*> known(owner.Children().begin(), owner.Children().end());
  std::vector<double> launched;
  float largestIcon = 0;
  int labelBeforeFirstArrival = -1;
  int labelAtLastArrival = -1;
  int labelAfterTheCount = -1;
  const double t0 = platform::Time::NowPrecise();
  counter.Collect(kFrom, 13, true);
  while (platform::Time::NowPrecise() < t0 + 2.0) {
    for (const GameObject* child : owner.Children()) {
      if (known.insert(child).second) {
        // The first copy is seen before any frame has moved it.
        if (launched.empty()) {
          EXPECT_NEAR(child->Position().x, screenPoint.x, 1e-3);
          EXPECT_NEAR(child->Position().y, screenPoint.y, 1e-3);
        }
        launched.push_back(platform::Time::NowPrecise() - t0);
      }
    }
    largestIcon = std::max(largestIcon, icon.LocalScale().x);
    const double since = platform::Time::NowPrecise() - t0;
    // Overwritten every frame up to the cutoff, so the last reading before the first landing at
    // 0.6 s remains. The next line does the same just short of the last landing at 1.2 s.
    if (since < 0.58) labelBeforeFirstArrival = std::stoi(CashLabel());
    if (since < 1.19) labelAtLastArrival = std::stoi(CashLabel());
    // The label shows the count's end on the frame after the count ends at 1.4 s.
    if (since >= 1.42 && labelAfterTheCount < 0) labelAfterTheCount = std::stoi(CashLabel());
    run.RunFor(1.0 / 60);
  }

  ASSERT_EQ(launched.size(), 4u);
  // The tolerance of 0.02 s is a little more than one frame of 1/60 s, since a launch can only be
  // noticed on a frame.
  for (size_t i = 0; i < launched.size(); ++i) EXPECT_NEAR(launched[i], 0.2 * i, 0.02);
  const std::vector<double> taps = SoftTapsSince(t0);
  ASSERT_EQ(taps.size(), 4u);
  for (size_t i = 0; i < taps.size(); ++i) EXPECT_NEAR(taps[i] - t0, 0.6 + 0.2 * i, 0.02);
  // Every copy is gone on arrival; the punches never build on one another.
  EXPECT_EQ(owner.ChildCount(), known.size() - 4);
  // One punch may add up to 1 to the resting scale. Landings come 0.2 s apart, so a punch that
  // started from an already enlarged icon would go over this bound.
  EXPECT_LE(largestIcon, iconRest.x + 1.0f + 1e-4f);
  EXPECT_EQ(icon.LocalScale(), iconRest);
  EXPECT_EQ(labelBeforeFirstArrival, start);
  // Strictly less: the count is still running when the last icon lands, and reaches the full 13
  // about 0.2 s later.
  EXPECT_LT(labelAtLastArrival, start + 13);
  EXPECT_EQ(labelAfterTheCount, start + 13);
  EXPECT_EQ(CashLabel(), std::to_string(start + 13));
  EXPECT_FALSE(counter.isCounting);
}

// The icons field is the expected number of landings, and fromObject chooses the overload that
// takes a game object instead of a position.
struct IconCase {
  int amount;
  bool multiple;
  bool fromObject;
  size_t icons;
};

class CashCounterIcons : public ::testing::TestWithParam<IconCase> {};

TEST_P(CashCounterIcons, SendAsManyIconsAsTheAmountAllowsAndAddTheAmount) {
  const IconCase& c = GetParam();
  GameRun run = StartedLine();
  run.RunUntil(0.5);
  const int start = Counter().counter;
  const double t0 = platform::Time::NowPrecise();
  if (c.fromObject) {
    Counter().Collect(*run.Find("Player"), c.amount, c.multiple);
    run.RunFor(1.0 / 60);
    // The object form shows the full amount after a single frame, with no wait for an icon to
    // land. The position form is checked only at the end.
    EXPECT_EQ(CashLabel(), std::to_string(start + c.amount));
  } else {
    Counter().Collect(kFrom, c.amount, c.multiple);
  }
  run.RunFor(2.0);
  // Icons are counted by their taps, one for each landing.
  EXPECT_EQ(SoftTapsSince(t0).size(), c.icons);
  EXPECT_EQ(Counter().counter, start + c.amount);
  EXPECT_EQ(CashLabel(), std::to_string(start + c.amount));
}

// An amount of 2 sends two icons and 13 sends four, but 0 still sends one. Without the multiple
// flag, 13 sends a single icon.
INSTANTIATE_TEST_SUITE_P(CashCounter, CashCounterIcons,
                         ::testing::Values(IconCase{13, true, false, 4},
                                           IconCase{2, true, false, 2}, IconCase{0, true, false, 1},
                                           IconCase{13, false, false, 1},
                                           IconCase{13, true, true, 4}));

namespace {

// Replay and Bonus call AddMoney directly, without and with an argument; the other steps go
// through Collect.
enum class Step { Bill, SingleIcon, FromObject, Replay, Bonus };

// The time is in seconds from the start of the case, and the amount is what the total must gain,
// which is 0 for Replay and Bonus.
struct Event {
  double at;
  Step step;
  int amount;
};

struct OverlapCase {
  const char* name;
  std::vector<Event> events;
};

}  // namespace

class CashCounterOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(CashCounterOverlap, EndsOnTheSumOfEveryAmount) {
  GameRun run = StartedLine();
  run.RunUntil(0.5);
  salon::CollectableUIManager& counter = Counter();
  const int start = counter.counter;
  const double t0 = platform::Time::NowPrecise();
  int sum = 0;
  for (const Event& e : GetParam().events) {
    // Runs to an absolute time, so events must be listed in rising order. Equal times put several
    // collections side by side with no frames asked for between them.
    run.RunUntil(t0 + e.at);
    switch (e.step) {
      case Step::Bill:
        counter.Collect(kFrom, e.amount, true);
        break;
      case Step::SingleIcon:
        counter.Collect(kFrom, e.amount, false);
        break;
      case Step::FromObject:
        counter.Collect(*run.Find("Player"), e.amount, true);
        break;
      case Step::Replay:
        counter.AddMoney();
        break;
      case Step::Bonus:
        // The 10 passed here must not reach the total: the event's own amount is 0, so the
        // expected sum leaves it out.
        counter.AddMoney(10);
        break;
    }
    sum += e.amount;
  }
  run.RunFor(3.0);
  EXPECT_EQ(counter.counter, start + sum);
  EXPECT_EQ(CashLabel(), std::to_string(start + sum));
  EXPECT_FALSE(counter.isCounting);
}

// Each case starts a collection while an earlier one is in flight, counting or just done.
// FiveInOneFrame, for example, must end 10 + 19 + 14 + 11 + 16 = 70 above the start; an amount
// lost to an overlapping count would leave it lower.
INSTANTIATE_TEST_SUITE_P(
    CashCounter, CashCounterOverlap,
    ::testing::Values(
        OverlapCase{"TwoBillsCloseTogether", {{0, Step::Bill, 13}, {0.1, Step::Bill, 17}}},
        OverlapCase{"AQuickSingleIconInsideABill",
                    {{0, Step::Bill, 13}, {0.05, Step::SingleIcon, 19}}},
        OverlapCase{"ABillWhileASingleIconCounts",
                    {{0, Step::SingleIcon, 19}, {0.65, Step::Bill, 13}}},
        OverlapCase{"FiveInOneFrame",
                    {{0, Step::Bill, 10},
                     {0, Step::Bill, 19},
                     {0, Step::Bill, 14},
                     {0, Step::Bill, 11},
                     {0, Step::Bill, 16}}},
        OverlapCase{"AnObjectFormBesideABill",
                    {{0, Step::Bill, 13}, {0.2, Step::FromObject, 7}, {0.3, Step::Bill, 12}}},
        OverlapCase{"BillsDuringTheReplayWaitAndTween",
                    {{0, Step::Replay, 0},
                     {0.5, Step::Bill, 13},
                     {1.0, Step::Bill, 17},
                     {1.4, Step::Bill, 11}}},
        OverlapCase{"ABonusReplayAfterAGain",
                    {{0, Step::Bill, 13}, {1.5, Step::Bonus, 0}, {2.0, Step::Bill, 15}}}),
    [](const auto& info) { return std::string(info.param.name); });
