/*
 * Drives the bot through level scenes and measures how it does. As a subsystem, AutoplaySystem
 * finds or creates the bot when a level loads, forwards the start of each frame to it, and counts
 * the day once the bot reports it done, quitting the engine after the last one if asked. The
 * report is built on that: RunAutoplayReport starts a probe engine to learn which levels exist,
 * then calls PlayAutoplayDay for each level and seed, which runs a whole engine with its own
 * AutoplaySystem and reads the game's counters before that engine is destroyed.
 */
#include "bot/AutoplaySystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "bot/Autoplayer.h"
#include "core/GameManager.h"
#include "core/UIManager.h"
#include "economy/CollectableUIManager.h"
#include "platform/app/Flags.h"
#include "platform/base/Log.h"
#include "platform/base/Prefs.h"
#include "platform/base/Screen.h"
#include "platform/base/Time.h"
#include "settings/GA_EventManager.h"

namespace salon {

using namespace platform;

void AutoplaySystem::OnSceneLoaded(World& world) {
  countedThisScene_ = false;
  bot_ = nullptr;
  // Only level scenes have a day to play; the splash plays itself.
  bool isLevel = false;
  // An object with a UIManager is what marks a scene as a level.
  world.ForEachObject([&](GameObject& o) { isLevel = isLevel || o.GetComponent<UIManager>(); });
  if (!isLevel) return;
  // A bot that is already in the scene is used as it stands; its pressNext is not touched.
  if (GameObject* existing = world.FindByPath("Autoplayer")) {
    bot_ = existing->GetComponent<Autoplayer>();
    return;
  }
  GameObject* bot = world.Create("Autoplayer");
  auto* player = bot->AddComponent<Autoplayer>();
  // daysLeft_ still includes the day being loaded. With 3 days the bots of the first two press on,
  // and the third, loaded with 1 left, stays at the button.
  player->pressNext = daysLeft_ > 1;
  bot_ = player;
}

void AutoplaySystem::BeginFrame(World&) {
  if (Autoplayer* bot = bot_.Get()) bot->BeginFrame();
}

void AutoplaySystem::LateUpdate(World&, float) {
  // DayDone may hold for many frames, so the flag lets each loaded scene count once; OnSceneLoaded
  // clears it.
  if (countedThisScene_) return;
  const Autoplayer* bot = bot_.Get();
  if (!bot || !bot->DayDone()) return;
  countedThisScene_ = true;
  ++daysPlayed_;
  --daysLeft_;
  Log::Info("Autoplayer: day done (" + std::to_string(daysPlayed_) + " played)");
  if (daysLeft_ <= 0 && quitWhenDone_) Engine::Current().Quit();
}

void AddAutoplayFlags() {
  platform::AddFlags({
      {"--autoplay", "", "the bot plays the day (and the next ones, with --days)"},
      {"--days", "K", "with --autoplay: play K days in a row, then quit"},
      {"--report", "", "with --headless: the bot plays seeds of every level, prints a table"},
      {"--runs", "K", "with --report: the number of seeds per level (default 5)"},
  });
}

// Flags it does not know are passed over without an error. On a bad number it stops at once, and
// options set by earlier flags keep their new values.
bool ParseAutoplayOptions(const RunOptions& run, AutoplayOptions& options, std::string& error) {
  const auto& extra = run.extra;
  for (size_t i = 0; i < extra.size(); ++i) {
    const std::string& flag = extra[i];
    // Reads the argument after the flag and steps i past it, so the loop does not take it for a
    // flag. "3x" fails on the leftover character, an empty argument parses as 0 and fails the
    // minimum of 1, and a flag at the end has no value to read.
    auto number = [&](int& out) {
      if (i + 1 >= extra.size()) return false;
      char* end = nullptr;
      const long value = std::strtol(extra[i + 1].c_str(), &end, 10);
      if (!end || *end != '\0' || value < 1) return false;
      out = static_cast<int>(value);
      ++i;
      return true;
    };
    if (flag == "--autoplay") {
      options.autoplay = true;
    } else if (flag == "--report") {
      options.report = true;
    } else if (flag == "--days") {
      if (!number(options.days)) return error = "--days takes a number of days (1 or more)", false;
    } else if (flag == "--runs") {
      if (!number(options.runs)) return error = "--runs takes a number of runs (1 or more)", false;
    }
  }
  return true;
}

namespace {

// What the game itself counted of the day, read before the day's scene goes.
void ReadTally(AutoplayDay& day) {
  if (const GameManager* game = GameManager::Instance()) {
    day.customers = game->customerSpawnAmount;
    day.well = game->servedWell;
    day.badly = game->servedBadly;
    day.timedOut = game->leftUnserved;
  }
  if (const CollectableUIManager* cash = CollectableUIManager::Instance())
    day.cash = cash->counter - cash->startCounter;
}

// Each error line once, under the report's name.
void PrintErrors(const std::vector<std::string>& errors, const std::string& where) {
  // A linear search keeps the lines in the order they first appeared, so a fault repeated by every
  // seed prints once.
  std::vector<std::string> said;
  for (const std::string& error : errors) {
    if (std::find(said.begin(), said.end(), error) != said.end()) continue;
    said.push_back(error);
    std::fprintf(stderr, "salon --report: %s%s\n", where.c_str(), error.c_str());
  }
}

// Keeps the engine's error lines while a quiet run goes on.
class ErrorCollector {
 public:
  // The listener holds a reference to errors, which must outlive the collector. The destructor
  // clears the listener rather than restoring an earlier one, so collectors must not be nested.
  explicit ErrorCollector(std::vector<std::string>& errors) {
    Log::SetListener([&errors](Log::Level level, const std::string& line) {
      if (level == Log::Level::Error) errors.push_back(line);
    });
  }
  ~ErrorCollector() { Log::SetListener(nullptr); }
  ErrorCollector(const ErrorCollector&) = delete;
  ErrorCollector& operator=(const ErrorCollector&) = delete;
};

// The day is won: every customer of it has been counted out.
bool Won() {
  const GameManager* game = GameManager::Instance();
  return game && game->finishedCustomer >= game->customerSpawnAmount;
}

}  // namespace

AutoplayDay PlayAutoplayDay(const RunOptions& run, int sceneIndex, uint64_t seed, double maxTime) {
  AutoplayDay result;
  // Level and seed name the folder, such as salon-report-3-1. Whatever an earlier run left there
  // is removed first, so no old progress leaks into the day.
  const std::string dataDir =
      (std::filesystem::temp_directory_path() /
       ("salon-report-" + std::to_string(sceneIndex) + "-" + std::to_string(seed)))
          .string();
  std::error_code ignored;
  std::filesystem::remove_all(dataDir, ignored);
  // A fresh store that says which day this is.
  std::filesystem::create_directories(dataDir, ignored);
  if (FILE* prefs = std::fopen((dataDir + "/prefs.json").c_str(), "w")) {
    std::fprintf(prefs, "{\"GameLevel\": %d}\n", sceneIndex);
    std::fclose(prefs);
  }
  Log::SetEchoToStderr(false);
  {
    // Declared before the engine and so destroyed after it, which also catches errors logged while
    // the engine shuts down.
    const ErrorCollector collect(result.errors);
    EngineConfig config = run.engine;
    config.dataDir = dataDir;
    config.seed = seed;
    // The caller's log, snapshot and input files are dropped from this copy, so the days do not
    // share them.
    config.logFile.clear();
    config.snapshotFile.clear();
    config.inputFile.clear();
    config.startScene = std::to_string(sceneIndex);
    Engine engine;
    engine.AddSubsystem(std::make_unique<AutoplaySystem>(1, true));
    // Played unseen: the looks meant for the eye are skipped.
    Screen::SetWatched(false);
    // If Init fails, the result keeps success false and zero counts, and the report takes it as a
    // failed day.
    if (engine.Init(config)) {
      while (!engine.QuitRequested() && Time::NowPrecise() < maxTime) {
        engine.Frame(run.dt);
        // Only the first winning frame sets the time; the loop then runs on until the bot's day is
        // done or maxTime is reached. A day can therefore be a success even if it ends on the time
        // limit.
        if (!result.success && Won()) {
          result.success = true;
          if (const GA_EventManager* stats = GA_EventManager::Instance())
            result.timeToSuccess = stats->playTime;
        }
      }
      ReadTally(result);
    }
    Screen::SetWatched(true);
  }
  // The engine is gone by now, and the store is closed before its folder is deleted.
  Prefs::Close();
  Log::SetEchoToStderr(true);
  std::filesystem::remove_all(dataDir, ignored);
  return result;
}

int RunAutoplayReport(const RunOptions& run, const AutoplayOptions& options, FILE* out) {
  // The levels to play: the --scene one, or every level scene of the build.
  int first = 1, last = -1;
  {
    Engine probe;
    EngineConfig config = run.engine;
    config.dataDir.clear();
    config.logFile.clear();
    Log::SetEchoToStderr(false);
    std::vector<std::string> errors;
    bool started = false;
    {
      // The inner block removes the listener before errors goes out of scope, which happens before
      // probe is destroyed.
      const ErrorCollector collect(errors);
      started = probe.Init(config);
    }
    Log::SetEchoToStderr(true);
    if (!started) {
      std::fprintf(stderr, "salon --report: cannot start the game\n");
      PrintErrors(errors, "");
      return 1;
    }
    // Scene 0 is left out: a build of 4 scenes plays levels 1 to 3. With a start scene given, the
    // probe has resolved it to an index, and only that level is played.
    last = probe.SceneCount() - 1;
    if (!run.engine.startScene.empty()) first = last = probe.ActiveSceneIndex();
  }
  std::fprintf(out, "%-8s %9s %11s %12s %10s %6s %16s\n", "level", "successes", "served well",
               "served badly", "timed out", "cash", "time to success");
  int failures = 0;
  for (int level = first; level <= last; ++level) {
    AutoplayDay total;
    int successes = 0;
    double time = 0;
    for (int seed = 1; seed <= options.runs; ++seed) {
      const AutoplayDay day = PlayAutoplayDay(run, level, static_cast<uint64_t>(seed), 600.0);
      total.errors.insert(total.errors.end(), day.errors.begin(), day.errors.end());
      successes += day.success;
      total.well += day.well;
      total.badly += day.badly;
      total.timedOut += day.timedOut;
      total.cash += day.cash;
      // Days without success add 0 here, so dividing by successes gives the mean of the won days:
      // 240 s over 4 wins prints 60.0 s. The other columns are sums over all runs, lost ones
      // included.
      time += day.timeToSuccess;
    }
    failures += options.runs - successes;
    char mean[32] = "-";
    if (successes > 0) std::snprintf(mean, sizeof mean, "%.1f s", time / successes);
    std::fprintf(out, "%-8d %5d/%-3d %11d %12d %10d %6d %16s\n", level, successes, options.runs,
                 total.well, total.badly, total.timedOut, total.cash, mean);
    // Shows the row while later levels still play, and puts it out before this level's errors go
    // to stderr.
    std::fflush(out);
    PrintErrors(total.errors, "level " + std::to_string(level) + ": ");
  }
  // A single lost day on any level makes the exit status 1.
  return failures == 0 ? 0 : 1;
}

}  // namespace salon
