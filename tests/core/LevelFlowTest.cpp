// The level frame end to end: splash, start on the first press, the level events, success
// and failure with their panels and reports, and the way to the next level or a retry.
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "../support/GameRun.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/UIManager.h"
#include "platform/base/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using testsupport::GameRun;

namespace {

// Reads the file afresh on each call, so a later call also sees reports added since. A line that
// is not valid JSON makes parse throw, which fails the test.
std::vector<nlohmann::json> AnalyticsLines(const GameRun& run) {
  std::vector<nlohmann::json> out;
  std::istringstream in(run.data.Read("analytics.jsonl"));
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) out.push_back(nlohmann::json::parse(line));
  return out;
}

// A path that finds nothing counts as inactive. An EXPECT_FALSE therefore says more when the same
// path is also seen active, as with failUI below.
bool Active(GameRun& run, const std::string& path) {
  platform::GameObject* o = run.Scene().FindByPath(path);
  return o && o->ActiveInHierarchy();
}

constexpr const char* kHud = "LevelFrame/HUD";

}  // namespace

TEST(LevelFlow, FromSplashThroughSuccessToTheNextDay) {
  // The tap starts the day, S wins it and the click goes on to the next. S needs debug to be on.
  GameRun run("", "2.0 tap 540 1200\n3.0 key S\n7.0 click nextButton\n", 1, /*debug=*/true);
  ASSERT_TRUE(run.started);
  run.RunUntil(1.9);
  EXPECT_EQ(run.Scene().Name(), "Level01");
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(platform::Prefs::GetInt("GameInRow", -1), 0);
  auto* ui = salon::UIManager::Instance();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->levelText->text, "DAY 1");
  EXPECT_EQ(ui->scoreText->text, "SCORE: 0");

  int started = 0;
  double startedAt = -1;
  // Added before the tap at 2.0, so the listener catches the start. The event comes 0.2 seconds
  // after the StartLevel line in the log.
  ui->OnLevelStart.Add([&] {
    ++started;
    startedAt = platform::Time::NowPrecise();
  });
  // Stops just short of the click at 7.0, while the success panel is still open.
  run.RunUntil(6.9);
  ASSERT_TRUE(run.TimeOf("StartLevel"));
  EXPECT_NEAR(*run.TimeOf("StartLevel"), 2.0, 0.02);
  EXPECT_EQ(started, 1);
  EXPECT_NEAR(startedAt - *run.TimeOf("StartLevel"), 0.2, 0.02);
  ASSERT_TRUE(run.TimeOf("Game Success!"));
  // S is pressed at 3.0 and the success is logged 1.5 seconds later.
  EXPECT_NEAR(*run.TimeOf("Game Success!"), 4.5, 0.02);
  EXPECT_TRUE(Active(run, std::string(kHud) + "/gameEndUI/successUI/nextButton"));

  run.RunUntil(8.0);
  ASSERT_TRUE(run.TimeOf("Next Scene!"));
  EXPECT_NEAR(*run.TimeOf("Next Scene!"), 7.0, 0.02);
  EXPECT_EQ(run.Scene().Name(), "Level02");
  EXPECT_NEAR(*run.TimeOf("LevelManager: Current Level 2"), 7.75, 0.02);
  EXPECT_EQ(platform::Prefs::GetInt("GameLevel", 0), 2);
  // Asked for again, because ui belongs to the Level01 scene that has been left.
  EXPECT_EQ(salon::UIManager::Instance()->levelText->text, "DAY 2");

  const auto reports = AnalyticsLines(run);
  // Exactly two: Level02 is loaded by now but not started, and loading alone writes no report.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0]["event"], "level_started");
  EXPECT_EQ(reports[0]["level"], "Level: 1 started");
  EXPECT_EQ(reports[1]["event"], "level_finished");
  EXPECT_EQ(reports[1]["completed"], true);
  // The level is stored as text, and a comparison with the number 1 would fail.
  EXPECT_EQ(reports[1]["level"], "1");
}

TEST(LevelFlow, FailureReportsAtOnceAndOpensThePanelLater) {
  GameRun run("Level01", "0.5 tap 540 1200\n1.0 key F\n", 1, /*debug=*/true);
  // Only 0.1 seconds after F the report and the sound are already there; the log line follows at
  // 2.5 and the panel after that.
  run.RunUntil(1.1);
  auto reports = AnalyticsLines(run);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1]["completed"], false);
  EXPECT_EQ(reports[1]["score"], 0);
  EXPECT_TRUE(run.SoundRequested("Fail"));
  // The stops at 2.7 and 2.8 close in on the moment the panel opens, so a change of its delay by a
  // tenth of a second or more shows up here.
  run.RunUntil(2.7);
  EXPECT_FALSE(Active(run, std::string(kHud) + "/gameEndUI/failUI"));
  run.RunUntil(2.8);
  EXPECT_TRUE(Active(run, std::string(kHud) + "/gameEndUI/failUI"));
  EXPECT_FALSE(Active(run, std::string(kHud) + "/mainMenu"));
  EXPECT_NEAR(*run.TimeOf("Game Fail!"), 2.5, 0.02);
}

TEST(LevelFlow, TheFirstEndWinsAndSuccessTimingFollowsTheStars) {
  // S and F in the same frame: success, and OnLevelEnd only once.
  GameRun run("Level01");
  run.RunFor(0.1);
  auto* ui = salon::UIManager::Instance();
  int ends = 0;
  ui->OnLevelEnd.Add([&] { ++ends; });
  // The calls below are made directly and in one frame, so every later time is measured from here.
  const double t0 = platform::Time::NowPrecise();
  ui->SuccessGame();
  ui->FailGame();
  ui->SuccessGame();
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(ui->gameEnd);
  const std::string next = std::string(kHud) + "/gameEndUI/successUI/nextButton";
  const std::string background = std::string(kHud) + "/gameEndUI/successUI/backGround";
  // Read from the scene, so the test follows a change in the number of stars. Three stars would
  // put the background at 2.3 seconds and the next button at 3.3.
  const double stars = static_cast<double>(ui->stars.size());
  run.RunUntil(t0 + 2.0 + 0.1 * stars - 0.05);
  EXPECT_FALSE(Active(run, background));
  run.RunUntil(t0 + 2.0 + 0.1 * stars + 0.05);
  EXPECT_TRUE(Active(run, background));
  run.RunUntil(t0 + 3.0 + 0.1 * stars - 0.05);
  EXPECT_FALSE(Active(run, next));
  run.RunUntil(t0 + 3.0 + 0.1 * stars + 0.05);
  EXPECT_TRUE(Active(run, next));
  // More than 3 seconds have passed, and a failure is logged 1.5 seconds after it happens, so it
  // would have shown by now.
  EXPECT_EQ(run.Count("Game Fail!"), 0);
}

TEST(LevelFlow, StartsOnceAndNotFromAPressOnAControl) {
  // The settings button takes its press and opens the settings over the paused salon, which
  // take the next press too; once they are closed, a press on the salon starts the level.
  GameRun run("Level01",
              "0.5 click settingsButton\n1.0 tap 540 900\n1.1 click resumeButton\n"
              "2.0 tap 540 900\n2.5 tap 540 900\n");
  auto* ui = salon::UIManager::Instance();
  // A call with false must not start the level, and must not log StartLevel either: the count of
  // one below includes it.
  ui->StartLevel(false);
  run.RunUntil(1.9);
  EXPECT_FALSE(ui->gameStarted);
  run.RunUntil(2.1);
  EXPECT_TRUE(ui->gameStarted);
  run.RunUntil(3.0);
  // The tap at 2.5 falls on a level already running and must not start it again.
  EXPECT_EQ(run.Count("StartLevel"), 1);
  EXPECT_FALSE(Active(run, std::string(kHud) + "/tapToStart"));
}

TEST(LevelFlow, RetryReloadsTheSameLevelAndCountsThePress) {
  GameRun run("Level03");
  platform::Prefs::SetInt("GameLevel", 7);
  run.RunFor(0.1);
  auto* levels = salon::LevelManager::Instance();
  // The day number is set apart from the loaded scene: the retry goes by currentLevel and so opens
  // Level07, not Level03.
  levels->currentLevel = 7;
  levels->RestartCurrentScene();
  levels->RestartCurrentScene();
  // Both presses count, even though the second comes while the first reload is still pending.
  EXPECT_EQ(platform::Prefs::GetInt("level_reload_button_click", 0), 2);
  run.RunFor(0.8);
  EXPECT_EQ(run.Scene().Name(), "Level07");
  EXPECT_EQ(platform::Prefs::GetInt("GameLevel", 0), 7);
}

TEST(LevelFlow, ASecondNextPressSoundsButAdvancesOnce) {
  GameRun run("Level04");
  platform::Prefs::SetInt("GameLevel", 4);
  run.RunFor(0.1);
  auto* levels = salon::LevelManager::Instance();
  levels->currentLevel = 4;
  levels->NextScene();
  run.RunFor(0.3);
  // This press falls inside the wait before the scene changes. It is logged like the first, but
  // the day goes from 4 to 5 and not to 6.
  levels->NextScene();
  EXPECT_EQ(run.Count("Next Scene!"), 2);
  run.RunFor(0.6);
  EXPECT_EQ(platform::Prefs::GetInt("GameLevel", 0), 5);
  EXPECT_EQ(run.Scene().Name(), "Level05");
  // Nothing here starts or ends the level by play, so the one report comes from the presses, and
  // the second press adds none.
  EXPECT_EQ(AnalyticsLines(run).size(), 1u);
}

// The last whole number a day can have: the next press keeps it instead of wrapping round to a
// negative level, and a retry count at the limit stays there too.
TEST(LevelFlow, TheLevelAndTheRetryCountStopAtTheLargestNumber) {
  constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
  GameRun run("Level01");
  platform::Prefs::SetInt("GameLevel", kLargest);
  platform::Prefs::SetInt("level_reload_button_click", kLargest);
  run.RunFor(0.1);
  auto* levels = salon::LevelManager::Instance();
  levels->currentLevel = kLargest;
  levels->NextScene();
  run.RunFor(0.9);
  EXPECT_EQ(platform::Prefs::GetInt("GameLevel", 0), kLargest);
  EXPECT_EQ(run.Scene().Name(), "Level01");  // 2147483647 mod 11 is 1
  // The scene was loaded anew, so the manager is asked for again; levels belonged to the scene
  // before.
  salon::LevelManager::Instance()->RestartCurrentScene();
  EXPECT_EQ(platform::Prefs::GetInt("level_reload_button_click", 0), kLargest);
}

TEST(LevelFlow, SceneIndexCyclesPastTheLastLevel) {
  struct Case {
    int level, expected;
  } cases[] = {{1, 1}, {4, 4}, {10, 10}, {11, 1}, {12, 1}, {13, 2}, {21, 10}, {22, 1}, {23, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(salon::LevelManager::SceneIndexForLevel(c.level, 11), c.expected) << c.level;
}

TEST(LevelFlow, TheSplashOpensTheStoredLevelsScene) {
  testsupport::TempDir unused;
  GameRun run("Splash");
  // Set before any frame is run, so the splash finds it when it picks the scene. Day 12 plays in
  // Level01, but the HUD keeps the real day number.
  platform::Prefs::SetInt("GameLevel", 12);
  run.RunUntil(1.5);
  EXPECT_EQ(run.Scene().Name(), "Level01");
  EXPECT_TRUE(run.TimeOf("SplashScene: Current Level 12 Level Amount 10 Calculation 1"));
  EXPECT_EQ(salon::UIManager::Instance()->levelText->text, "DAY 12");
}

TEST(LevelSetup, TablesAreKeptWithinOneToThree) {
  struct Case {
    // More than three tables become three; zero and negative amounts become one.
    int in, out;
  } cases[] = {{5, 3}, {3, 3}, {2, 2}, {1, 1}, {0, 1}, {-2, 1}};
  for (const Case& c : cases) EXPECT_EQ(salon::GameManager::ClampTableAmount(c.in), c.out);
}

TEST(LevelSetup, TheLastFinishedCustomerWinsTheLevel) {
  GameRun run("Level01");
  run.RunFor(0.1);
  auto* game = salon::GameManager::Instance();
  // Fixes the size of the day, so the test does not depend on the level's data. Four finished
  // customers leave it open and the fifth wins it.
  game->customerSpawnAmount = 5;
  int ends = 0;
  salon::UIManager::Instance()->OnLevelSuccess.Add([&] { ++ends; });
  for (int i = 0; i < 4; ++i) game->Finished();
  EXPECT_EQ(ends, 0);
  game->Finished();
  EXPECT_EQ(ends, 1);
  game->Finished();
  // A call beyond the day's five is still counted and logged.
  EXPECT_EQ(game->finishedCustomer, 6);
  EXPECT_EQ(run.Count("GameManager: Customer Finished!"), 6);
}

// S is a walking key as well as the testers' shortcut: only --debug makes it end the day.
TEST(LevelFlow, TheDebugKeysWorkOnlyWithDebug) {
  for (const bool debug : {false, true}) {
    GameRun run("Level01", "0.5 tap 540 1200\n1.5 key S\n2.0 key F\n", 1, debug);
    // Just before S is pressed, so the position below is where the player stands before S can move
    // it.
    run.RunUntil(1.45);
    const float before = run.Find("Player")->Position().z;
    // Late enough for both outcomes: a success from S would be logged at 3.0 and a failure from F
    // at 3.5.
    run.RunUntil(3.8);
    auto* ui = salon::UIManager::Instance();
    EXPECT_EQ(ui->gameEnd, debug) << debug;
    EXPECT_EQ(run.Count("Game Success!"), debug ? 1 : 0) << debug;
    EXPECT_EQ(run.Count("Game Fail!"), 0) << debug;
    if (!debug) {
      EXPECT_LT(run.Find("Player")->Position().z, before - 0.05f);  // walked down
    }
  }
}
