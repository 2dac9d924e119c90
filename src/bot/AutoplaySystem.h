// AutoplaySystem: puts the bot into every day the game opens (--autoplay), counts the days,
// and ends a headless run once the last day's next-level button shows (--days K plays K
// days in a row, pressing the button itself). RunAutoplayReport plays seeds of each level
// and prints how the days went (--report).
#pragma once

#include <cstdio>
#include <string>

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

// Plays options.runs seeds (1..runs) of every level (or of the --scene one) headless and
// prints one line per level: successes, customers served well, served badly, timed out,
// cash collected and the mean game time to success. Returns the process exit status.
int RunAutoplayReport(const platform::RunOptions& run, const AutoplayOptions& options, FILE* out);

}  // namespace salon
