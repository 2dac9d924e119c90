// No day can go on for ever: a day left alone after the tap to start still ends in success,
// every customer running out of patience, leaving and being counted. The days and seeds here
// are the ones that once stayed unfinished, and the first seed of every day; the whole range
// of seeds is played by tools/idle-days.sh.
#include <gtest/gtest.h>

#include "../support/GameRun.h"

namespace {

struct IdleCase {
  int level;
  uint64_t seed;
};

class IdleDay : public ::testing::TestWithParam<IdleCase> {};

TEST_P(IdleDay, EndsInSuccessWithOnlyTheTapToStart) {
  const IdleCase& c = GetParam();
  testsupport::GameRun run(std::to_string(c.level), "0.5 tap 540 960\n", c.seed);
  ASSERT_TRUE(run.started);
  while (!run.TimeOf("Game Success!") && platform::Time::NowPrecise() < 600) run.RunFor(1);
  ASSERT_TRUE(run.TimeOf("Game Success!"))
      << run.Count("GameManager: Customer Finished!") << " customers finished";
  // Counted in the way-out area, not moved on by a time-out.
  for (const auto& line : run.lines)
    EXPECT_EQ(line.message.find("in time; moving it on"), std::string::npos) << line.message;
}

std::vector<IdleCase> Cases() {
  std::vector<IdleCase> cases = {{10, 5}, {10, 10}, {10, 14}, {5, 30}, {5, 54}};
  for (int level = 1; level <= 10; ++level) cases.push_back({level, 1});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Days, IdleDay, ::testing::ValuesIn(Cases()), [](const auto& info) {
  return "Day" + std::to_string(info.param.level) + "Seed" + std::to_string(info.param.seed);
});

}  // namespace
