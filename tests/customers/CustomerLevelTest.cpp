// A whole day played by the scripted stick: one machine, one table, three customers. The
// player takes the first piece off the belt, has it dyed and brings it to the first customer;
// the other two wait in vain. The day ends when all three have walked out.
#include "CustomerFixture.h"

namespace customertest {
namespace {

// Each leg of the walk: the stick's deflection, then let go.
constexpr const char* kPlay =
    "0.5 tap 540 960\n"
    "1.0 joystick -0.0714 0.1786\n3.0 joystick 0 0\n"     // to the belt, in the first piece's way
    "10.5 joystick 0.1667 -0.0143\n12.0 joystick 0 0\n"   // into the dye machine's zone
    "21.5 joystick -0.2548 0.0857\n24.5 joystick 0 0\n";  // with the dyed piece to the table

TEST(CustomerLevel, OneServedWellOneTimedOutAndTheDayEndsWithTheLastCustomer) {
  testsupport::GameRun run(kSalon, kPlay);
  ASSERT_TRUE(run.started);
  run.RunUntil(160);

  // The first customer got what it wished for, and paid.
  const auto matched = run.TimeOf("Hair Status is True");
  const auto pleased = run.TimeOf("Throw Status : True");
  const auto paid = run.TimeOf("Throw Animation!");
  ASSERT_TRUE(matched && pleased && paid);
  EXPECT_LT(*matched, *pleased);
  EXPECT_LT(*pleased, *paid);

  // The next one waited its full patience: the count stopped 35.9 s after it began.
  const std::vector<double> starts = TimesOf(run, "Timer Start");
  const std::vector<double> stops = TimesOf(run, "Timer Stop");
  ASSERT_GE(starts.size(), 2u);
  ASSERT_EQ(starts.size(), stops.size());
  EXPECT_LT(stops[0] - starts[0], 35.0);  // served in time
  EXPECT_NEAR(stops[1] - starts[1], 35.9, 2 * kFrame);
  const std::vector<double> unhappy = TimesOf(run, "Throw Status : False");
  const std::vector<double> leaving = TimesOf(run, "Animation: GameEndMove");
  ASSERT_FALSE(unhappy.empty());
  ASSERT_FALSE(leaving.empty());
  EXPECT_GT(unhappy[0], stops[1]);
  EXPECT_GT(leaving[0], unhappy[0]);

  const std::vector<double> finished = TimesOf(run, "GameManager: Customer Finished!");
  ASSERT_EQ(finished.size(), 3u);
  const auto success = run.TimeOf("Game Success!");
  ASSERT_TRUE(success);
  EXPECT_GT(*success, finished.back());
}

}  // namespace
}  // namespace customertest
