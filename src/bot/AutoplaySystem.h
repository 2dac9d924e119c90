// AutoplaySystem: puts the bot into every day the game opens (--autoplay), counts the days,
// and ends a headless run once the last day's next-level button shows (--days K plays K
// days in a row, pressing the button itself). RunAutoplayReport plays seeds of each level
// and prints how the days went (--report).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/app/Runner.h"
#include "platform/scene/Object.h"

namespace salon {

class Autoplayer;

class AutoplaySystem : public platform::Subsystem {
 public:
  // days: how many days to play; quitWhenDone: end the run after the last (headless).
  AutoplaySystem(int days, bool quitWhenDone) : daysLeft_(days), quitWhenDone_(quitWhenDone) {}

  void OnSceneLoaded(platform::World& world) override;
  void BeginFrame(platform::World& world) override;
  void LateUpdate(platform::World& world, float dt) override;

  int DaysPlayed() const { return daysPlayed_; }

 private:
  int daysLeft_;
  bool quitWhenDone_;
  int daysPlayed_ = 0;
  bool countedThisScene_ = false;
  // The bot of the loaded day.
  platform::Ref<Autoplayer> bot_;
};

// The autoplay flags of the command line: --autoplay, --days K, --report, --runs K.
struct AutoplayOptions {
  bool autoplay = false;
  int days = 1;
  bool report = false;
  int runs = 5;
};
// Adds the autoplay flags to the command line's table (before it is read).
void AddAutoplayFlags();
// Reads the autoplay flags from the runner's extra flags; false with a message on a bad one.
bool ParseAutoplayOptions(const platform::RunOptions& run, AutoplayOptions& options,
                          std::string& error);

// How one day went, read from the game's own counters when the bot was done.
struct AutoplayDay {
  bool success = false;
  int32_t customers = 0;  // the day's customer amount
  int32_t well = 0, badly = 0, timedOut = 0, cash = 0;
  // Play time (from the level start) when the last customer was counted.
  double timeToSuccess = 0;
  // The engine's error lines (bad scene data and the like): the report names their cause.
  std::vector<std::string> errors;
};
// Plays one day headless from a fresh store: the bot plays until the next-level button shows
// or maxTime seconds of game time have passed.
AutoplayDay PlayAutoplayDay(const platform::RunOptions& run, int sceneIndex, uint64_t seed,
                            double maxTime);

// Plays options.runs seeds (1..runs) of every level (or of the --scene one) headless and
// prints one line per level: successes, customers served well, served badly, timed out,
// cash collected and the mean play time to success (from the level start to the last
// customer counted), all from the game's own counters. Returns the process exit status.
int RunAutoplayReport(const platform::RunOptions& run, const AutoplayOptions& options, FILE* out);

}  // namespace salon
