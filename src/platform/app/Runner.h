// Runner: the command line of the salon executable, and the headless host loop. The flags
// are listed, with their values, in Flags.h; `salon --help` prints them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/app/Engine.h"

namespace platform {

struct RunOptions {
  EngineConfig engine;
  bool headless = false;
  bool validate = false;
  std::string bakeNavmeshDir;  // --bake-navmesh DIR
  bool seedGiven = false;
  bool help = false;
  bool sound = true;            // false: --no-sound
  std::string renderSoundKind;  // --render-sound KIND FILE
  std::string renderSoundFile;
  double dt = 1.0 / 60.0;
  double maxTime = -1;             // < 0: until the game quits
  std::vector<std::string> extra;  // flags for hosts beyond the core (window, renderer...)
};

// Parses argv against the flag table; on a problem (an unknown flag, a missing or bad value,
// a stray argument), returns false with a message in error.
bool ParseCommandLine(int argc, char** argv, RunOptions& options, std::string& error);
// Prints a command-line error and the usage line to standard error; returns the exit
// status of a bad command line (2).
int CommandLineError(const std::string& error);
// The assets folder installed with the game, found from the executable's folder.
std::string DefaultAssetsDir();
// The navigation meshes baked with the game (the build bakes them next to the executable);
// empty when there are none.
std::string DefaultNavmeshDir();
// --render-sound: writes the sound of that name as a WAV file; the exit status.
int RenderSoundFile(const std::string& assetsDir, const std::string& kind, const std::string& file);
// Runs frames of fixed length until --max-time or until the game quits.
void RunHeadless(Engine& engine, const RunOptions& options);

// Game set-up that needs the parsed options (extra systems such as the autoplayer); runs
// after the engine exists and before it loads the first scene.
void SetRunSetup(std::function<void(Engine&, const RunOptions&)> setup);

// Everything main does: parse, validate or run. Game-specific set-up (registering types and
// systems) happens before, in main. windowHost runs the game in a window when available;
// headlessHost, when given, runs --headless instead of the plain loop (to draw offscreen).
using Host = std::function<int(Engine&, const RunOptions&)>;
int RunMain(int argc, char** argv, const Host& windowHost = {}, const Host& headlessHost = {});

}  // namespace platform
