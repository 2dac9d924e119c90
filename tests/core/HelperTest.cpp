/*
 * Pins down the helpers for delayed actions, range mapping and logging. The delay tests step an
 * engine frame by frame and record the frame numbers in which an action ran, so they check the
 * exact frame as well as the number of runs. The mapping and logging tests go through tables of
 * inputs and expected results. Log lines are caught by a LogCapture, which must exist before the
 * line is written.
 */
#include "core/Helper.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/TestSupport.h"
#include "platform/base/Time.h"

namespace salon {
namespace {

using platform::GameObject;
using platform::Log;
using platform::Time;
using testsupport::LogCapture;
using testsupport::TestEngine;

class ActionHost : public platform::Component {
  SALON_COMPONENT(ActionHost)
 public:
  std::function<void()> onUpdate;
  void Update() override {
    // The action is taken out before it is called, so it runs in one update only and may set a new
    // one while running.
    if (onUpdate) std::exchange(onUpdate, {})();
  }
};

class InvokeActionTest : public ::testing::Test {
 protected:
  InvokeActionTest() {
    owner = game.Scene().Create("Owner");
    host = owner->AddComponent<ActionHost>();
  }
  TestEngine game;
  GameObject* owner = nullptr;
  ActionHost* host = nullptr;
  std::vector<uint64_t> ranAt;
  // The returned action writes to the fixture's ranAt, so it must not outlive the fixture.
  std::function<void()> Note() {
    return [this] { ranAt.push_back(Time::FrameCount()); };
  }
};

TEST_F(InvokeActionTest, NoDelayStillRunsInALaterFrame) {
  game.Frames(1);
  // Started from inside an update, in frame 2: the action must not run in that same frame, even
  // with no delay, but in frame 3.
  host->onUpdate = [&] { host->StartRoutine(Helper::InvokeAction(Note(), 0)); };
  game.Frames(1);
  EXPECT_TRUE(ranAt.empty());
  game.Frames(2);
  EXPECT_EQ(ranAt, (std::vector<uint64_t>{3}));
}

TEST_F(InvokeActionTest, RunsOnceAfterTheDelayAndThenWaitsOneMoreFrame) {
  host->StartRoutine(Helper::InvokeAction(Note(), 0.5f));
  // Half a second is 30 frames at 60 a second, so after 29 nothing may have run.
  game.Frames(29);
  EXPECT_TRUE(ranAt.empty());
  game.Frames(1);
  EXPECT_EQ(ranAt, (std::vector<uint64_t>{30}));
  // The routine is still alive after its action and ends one frame later.
  EXPECT_EQ(game.Scene().Routines().Count(), 1u);
  game.Frames(1);
  EXPECT_EQ(game.Scene().Routines().Count(), 0u);
  game.Frames(60);
  EXPECT_EQ(ranAt.size(), 1u);
}

TEST_F(InvokeActionTest, NeverRunsOnceItsOwnerIsDestroyed) {
  host->StartRoutine(Helper::InvokeAction(Note(), 0.1f));
  // A delay of 0.1 seconds takes about six frames, so the owner goes while the action is still
  // waiting.
  game.Frames(2);
  game.Scene().Destroy(*owner);
  game.Frames(60);
  EXPECT_TRUE(ranAt.empty());
}

struct MapCase {
  float oldMin, oldMax, newMin, newMax, value, expected;
};

// Values outside the old range carry on along the same line: 2 in 0..1 maps to 30 in 10..20. A
// reversed new range runs downwards: 0.25 into 20..10 gives 17.5.
TEST(HelperTest, MapRemapsLinearlyWithoutClamping) {
  const MapCase cases[] = {
      {0, 1, 10, 20, 0.5f, 15},     {0, 1, 10, 20, 2, 30},  {0, 1, 10, 20, -1, 0},
      {0, 1, 20, 10, 0.25f, 17.5f}, {-2, 2, 0, 1, 0, 0.5f}, {5, 10, 0, 100, 5, 0},
  };
  for (const MapCase& c : cases) {
    EXPECT_FLOAT_EQ(Helper::Map(c.oldMin, c.oldMax, c.newMin, c.newMax, c.value), c.expected)
        << "Map(" << c.oldMin << ", " << c.oldMax << ", " << c.newMin << ", " << c.newMax << ", "
        << c.value << ")";
  }
}

struct LogCase {
  const char* what;
  std::function<void(const GameObject&)> write;
  Log::Level level;
  std::string message;
};

// Plain logs join values with a space, warnings and errors with a comma and a space. An object
// passed last adds its name to a plain log but not to a warning, and a call without values writes
// "-".
TEST(HelperTest, LogWrappersJoinTheirValuesTheirOwnWay) {
  platform::World world;
  const GameObject& chair = *world.Create("Chair");
  const LogCase cases[] = {
      {"nothing", [](const GameObject&) { Helper::Log(); }, Log::Level::Info, "-"},
      {"two numbers", [](const GameObject&) { Helper::Log(1, 2); }, Log::Level::Info, "1 2"},
      {"mixed", [](const GameObject&) { Helper::Log("cash", 2.5f, true); }, Log::Level::Info,
       "cash 2.5 True"},
      {"whole float", [](const GameObject&) { Helper::Log(3.0f); }, Log::Level::Info, "3"},
      {"context", [](const GameObject& o) { Helper::Log("sat", &o); }, Log::Level::Info,
       "sat Chair"},
      {"warning", [](const GameObject&) { Helper::LogWarning("late", 3); }, Log::Level::Warning,
       "late, 3"},
      {"warning context", [](const GameObject& o) { Helper::LogWarning("late", &o); },
       Log::Level::Warning, "late"},
      {"error", [](const GameObject&) { Helper::LogError(1, 2); }, Log::Level::Error, "1, 2"},
      {"error nothing", [](const GameObject&) { Helper::LogError(); }, Log::Level::Error, "-"},
  };
  for (const LogCase& c : cases) {
    // A new capture per case keeps earlier lines out of the count.
    LogCapture log;
    c.write(chair);
    ASSERT_EQ(log.lines.size(), 1u) << c.what;
    EXPECT_EQ(log.lines[0].level, c.level) << c.what;
    EXPECT_EQ(log.lines[0].message, c.message) << c.what;
  }
}

TEST(HelperTest, GameErrorsDoNotCountAsEngineErrors) {
  LogCapture log;
  Log::ResetCounts();
  Helper::LogError("out of dye");
  EXPECT_EQ(Log::EngineErrorCount(), 0);
  Log::EngineError("broken scene");
  EXPECT_EQ(Log::EngineErrorCount(), 1);
  // Clears the deliberate engine error, so that the shared count does not carry over into other
  // tests.
  Log::ResetCounts();
}

}  // namespace
}  // namespace salon
