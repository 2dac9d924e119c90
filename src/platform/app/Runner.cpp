/*
 * Turns the command line into a RunOptions and carries out the one job it asks for. RunMain parses
 * first, then takes the first job that applies: help, asset check, navigation bake, sound
 * rendering, and failing those a game run. A run builds the Engine, lets the stored set-up
 * function add to it, initialises it and hands it to a window host, a headless host or the plain
 * fixed-step loop. The set-up function is kept between calls, so SetRunSetup has to come before
 * RunMain.
 */
#include "platform/app/Runner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/app/Flags.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/base/Prefs.h"
#include "platform/base/Screen.h"
#include "platform/base/Time.h"
#include "platform/services/SoundFile.h"
#include "platform/services/Synth.h"
#include "platform/services/Wav.h"

namespace platform {

namespace {
// A static inside the function is built on first use, so the setter works even during another
// file's static initialisation.
std::function<void(Engine&, const RunOptions&)>& RunSetup() {
  static std::function<void(Engine&, const RunOptions&)> setup;
  return setup;
}

// A finite number, the whole text of it.
bool ParseDouble(const std::string& text, double& value) {
  char* end = nullptr;
  // strtod leaves end at the first character it cannot read, so 1.5s fails at the s. Empty text
  // needs its own test: end then stays at the start, where the terminator looks like a number read
  // to its end. The value is overwritten even when the answer is false.
  value = std::strtod(text.c_str(), &end);
  return !text.empty() && end && *end == '\0' && std::isfinite(value);
}

// The shortest frame a headless run takes: shorter ones would make a run of any length
// practically endless.
constexpr double kShortestFrame = 1e-4;
}  // namespace

void SetRunSetup(std::function<void(Engine&, const RunOptions&)> setup) {
  RunSetup() = std::move(setup);
}

std::string DefaultAssetsDir() {
  const std::string exe = Files::ExecutableDir();
  // A folder counts when it holds build.json, so an unrelated directory called assets beside the
  // executable is passed over. With neither candidate, the plain relative name is looked up from
  // the working directory.
  for (const std::string& candidate :
       {Files::Join(exe, "assets"), Files::Join(exe, "../share/salon/assets")})
    if (!exe.empty() && Files::Exists(Files::Join(candidate, "build.json"))) return candidate;
  return "assets";
}

std::string DefaultNavmeshDir() {
  const std::string exe = Files::ExecutableDir();
  const std::string folder = exe.empty() ? std::string() : Files::Join(exe, "navmesh");
  return !folder.empty() && Files::Exists(folder) ? folder : std::string();
}

bool ParseCommandLine(int argc, char** argv, RunOptions& options, std::string& error) {
  // Emptied so that, after the loop, an empty name means no --assets was given.
  options.engine.assetsDir.clear();
  bool dataDirGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag.rfind("--", 0) != 0) return error = "unexpected argument '" + flag + "'", false;
    const FlagInfo* known = FindFlag(flag);
    if (!known) return error = "unknown flag '" + flag + "'", false;
    // Every value the table promises must follow; a flag in its place means one is missing.
    const size_t valueCount = known->ValueCount();
    for (size_t k = 1; k <= valueCount; ++k)
      if (i + static_cast<int>(k) >= argc || std::string(argv[i + k]).rfind("--", 0) == 0)
        return error = flag + " needs " + (valueCount == 1 ? "a value" : known->values), false;
    // The check above has proved that the promised values are there, so this just steps i onto the
    // next one and copies it. A branch must therefore take exactly as many values as the table
    // promises: one too few, and the leftover is read as a stray argument. The constant true lets
    // the call stand inside conditions.
    const auto value = [&](std::string& out) {
      out = argv[++i];
      return true;
    };
    std::string text;
    if (flag == "--help") {
      options.help = true;
    } else if (flag == "--headless") {
      options.headless = true;
    } else if (flag == "--validate") {
      options.validate = true;
    } else if (flag == "--bake-navmesh") {
      if (!value(options.bakeNavmeshDir)) return false;
    } else if (flag == "--debug") {
      options.engine.debug = true;
    } else if (flag == "--assets") {
      if (!value(options.engine.assetsDir)) return false;
    } else if (flag == "--scene") {
      if (!value(options.engine.startScene)) return false;
    } else if (flag == "--seed") {
      if (!value(text)) return false;
      char* end = nullptr;
      const unsigned long long seed = std::strtoull(text.c_str(), &end, 10);
      if (text.empty() || !end || *end != '\0') return error = "--seed takes a whole number", false;
      options.engine.seed = seed;
      options.seedGiven = true;
    } else if (flag == "--dt") {
      if (!value(text) || !ParseDouble(text, options.dt) || options.dt < kShortestFrame ||
          options.dt > 1)
        return error = "--dt takes a frame length in seconds (0.0001 to 1)", false;
    } else if (flag == "--input") {
      if (!value(options.engine.inputFile)) return false;
    } else if (flag == "--log") {
      if (!value(options.engine.logFile)) return false;
    } else if (flag == "--snapshot") {
      if (!value(options.engine.snapshotFile)) return false;
    } else if (flag == "--snapshot-at") {
      if (!value(text)) return false;
      // For "1,2.5" the first item is "1" and start moves to 2; no further comma is found, so the
      // second is "2.5" and start becomes 6, past the end. An empty item, as in "1,,2", fails in
      // ParseDouble, while a comma at the very end adds nothing.
      for (size_t start = 0; start < text.size();) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, comma - start);
        start = comma + 1;
        double t;
        if (!ParseDouble(item, t) || t < 0)
          return error = "--snapshot-at takes game times in seconds: T1,T2,...", false;
        options.engine.snapshotTimes.push_back(t);
      }
      // Times may be typed in any order, and a repeated flag adds to the same list, so the whole
      // list is sorted again.
      std::sort(options.engine.snapshotTimes.begin(), options.engine.snapshotTimes.end());
    } else if (flag == "--frame-times") {
      if (!value(options.engine.frameTimesFile)) return false;
    } else if (flag == "--data-dir") {
      if (!value(options.engine.dataDir)) return false;
      dataDirGiven = true;
    } else if (flag == "--no-sound") {
      options.sound = false;
    } else if (flag == "--sound") {
      if (!value(text) || (text != "0" && text != "1"))
        return error = "--sound takes 0 or 1", false;
      options.sound = text == "1";
    } else if (flag == "--render-sound") {
      if (!value(options.renderSoundKind) || !value(options.renderSoundFile)) return false;
    } else if (flag == "--max-time") {
      if (!value(text) || !ParseDouble(text, options.maxTime) || options.maxTime < 0)
        return error = "--max-time takes seconds of game time", false;
    } else {
      // Hosts beyond the core (window, renderer, autoplayer) read their own flags.
      options.extra.push_back(flag);
      // The values follow their flag in the same flat list, the layout ParseHostOptions reads.
      for (size_t k = 0; k < valueCount; ++k) options.extra.push_back(argv[++i]);
    }
  }
  if (!options.engine.snapshotTimes.empty() && options.engine.snapshotFile.empty())
    return error = "--snapshot-at needs --snapshot FILE", false;
  if (options.engine.assetsDir.empty()) options.engine.assetsDir = DefaultAssetsDir();
  // A flag of its own, not a test for emptiness, so that an empty --data-dir is kept as given and
  // not replaced by the default.
  if (!dataDirGiven) options.engine.dataDir = Prefs::DefaultDataDir();
  options.engine.navmeshDir = DefaultNavmeshDir();
  return true;
}

int RenderSoundFile(const std::string& assetsDir, const std::string& kind,
                    const std::string& file) {
  // A sound's name is its file's under sounds/; nothing outside that folder.
  const std::vector<std::string> known = Files::List(Files::Join(assetsDir, "sounds"), ".json");
  const std::string clip = "sounds/" + kind + ".json";
  if (kind.find_first_of("/\\") != std::string::npos ||
      std::find(known.begin(), known.end(), kind + ".json") == known.end()) {
    std::string names;
    for (const std::string& name : known)
      if (name.find('/') == std::string::npos) names += " " + Files::Stem(name);
    return CommandLineError("--render-sound: no sound \"" + kind + "\" in " + assetsDir +
                            "/sounds; there are:" + names);
  }
  SoundFile sound;
  std::vector<LoadError> errors;
  if (!LoadSoundFile(assetsDir, clip, sound, errors)) {
    for (const LoadError& e : errors) std::fprintf(stderr, "%s\n", e.Text().c_str());
    return 1;
  }
  const std::vector<float> samples = RenderSound(sound);
  std::string error;
  if (!WriteWav16(file, samples, kSampleRate, error)) {
    std::fprintf(stderr, "salon --render-sound: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s: %s, %.3f s, peak %.3f\n", file.c_str(), clip.c_str(),
              static_cast<double>(samples.size()) / kSampleRate,
              static_cast<double>(Peak(samples)));
  return 0;
}

void RunHeadless(Engine& engine, const RunOptions& options) {
  // Nothing is drawn: what only the eye would see can be skipped.
  Screen::SetWatched(false);
  while (!engine.QuitRequested()) {
    // Tested before the frame, so a limit already reached runs no further one. The 1e-9 absorbs
    // rounding in the added-up frame lengths: with frames of 1/60 and a limit of 1, a sum a hair
    // under 1 after 60 frames would otherwise let a 61st run.
    if (options.maxTime >= 0 && Time::SinceStartupPrecise() + 1e-9 >= options.maxTime) break;
    engine.Frame(options.dt);
  }
  Screen::SetWatched(true);
}

int CommandLineError(const std::string& error) {
  Log::FlushEcho();
  std::fprintf(stderr, "salon: %s\n%s\n", error.c_str(), kUsageLine);
  return 2;
}

int RunMain(int argc, char** argv, const Host& windowHost, const Host& headlessHost) {
  RunOptions options;
  std::string error;
  if (!ParseCommandLine(argc, argv, options, error)) return CommandLineError(error);
  if (options.help) {
    std::fputs(FlagHelp().c_str(), stdout);
    return 0;
  }
  if (options.validate) {
    const int problems = ValidateAssets(options.engine.assetsDir, stdout);
    // The problems before the verdict, also when both streams go to one file.
    std::fflush(stdout);
    Log::FlushEcho();
    if (problems > 0) {
      std::fprintf(stderr, "salon --validate: %d problem%s in %s\n", problems,
                   problems == 1 ? "" : "s", options.engine.assetsDir.c_str());
      return 1;
    }
    std::fprintf(stderr, "salon --validate: %s is fine\n", options.engine.assetsDir.c_str());
    return 0;
  }
  if (!options.bakeNavmeshDir.empty())
    return BakeNavigationMeshes(options.engine.assetsDir, options.bakeNavmeshDir, stdout);
  if (!options.renderSoundFile.empty())
    return RenderSoundFile(options.engine.assetsDir, options.renderSoundKind,
                           options.renderSoundFile);
  if (!options.seedGiven && !options.headless) {
    // A fresh day every launch in the window; headless runs replay from seed 1.
    options.engine.seed = static_cast<uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() & 0x7fffffff);
  }
  // Errors counted before this point must not turn the run's own exit status into a failure.
  Log::ResetCounts();
  int status = 0;
  {
    // The inner block destroys the engine before the log file is closed and the errors are
    // counted, so what its destructor logs is still included.
    Engine engine;
    if (RunSetup()) RunSetup()(engine, options);
    if (!engine.Init(options.engine)) {
      Log::CloseFile();
      return 1;
    }
    Log::Info("Seed " + std::to_string(options.engine.seed));
    // Headless goes to the given headless host, or to the plain loop without one. A windowed run
    // with no window host also ends up in the plain loop, after a warning.
    if (options.headless && headlessHost) {
      status = headlessHost(engine, options);
    } else if (options.headless || !windowHost) {
      if (!options.headless) Log::Warning("no window in this build; running headless");
      RunHeadless(engine, options);
    } else {
      status = windowHost(engine, options);
    }
  }
  Log::CloseFile();
  if (status != 0) return status;
  // A host that ended normally still yields 1 if engine errors were logged, so a script sees the
  // failure.
  return Log::EngineErrorCount() > 0 ? 1 : 0;
}

}  // namespace platform
