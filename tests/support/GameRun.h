// GameRun: the real game, headless and in-process: the shipped assets, a throwaway data
// folder, scripted input, and the log lines with their game times.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "TestSupport.h"
#include "platform/app/Engine.h"
#include "platform/base/Log.h"
#include "platform/base/Prefs.h"
#include "platform/base/Time.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/services/Audio.h"

namespace testsupport {

class GameRun {
 public:
  struct Line {
    double time;
    std::string message;
  };

  // Starts the game at scene (a name or an index) with the input script's lines; debug
  // switches the testers' controls on, as --debug does.
  explicit GameRun(const std::string& scene = "", const std::string& input = "", uint64_t seed = 1,
                   bool debug = false) {
    static const bool registered = [] {
      platform::RegisterPlatformTypes();
      salon::RegisterGameTypes();
      return true;
    }();
    (void)registered;
    platform::Log::SetEchoToStderr(false);
    platform::Log::SetListener([this](platform::Log::Level, const std::string& message) {
      lines.push_back({platform::Time::NowPrecise(), message});
    });
    platform::EngineConfig config;
    config.assetsDir = std::string(SALON_SOURCE_DIR) + "/assets";
    config.dataDir = data.Path();
    config.seed = seed;
    config.startScene = scene;
    config.debug = debug;
    if (!input.empty()) config.inputFile = data.Write("input.txt", input);
    engine = std::make_unique<platform::Engine>();
    started = engine->Init(config);
  }
  ~GameRun() {
    engine.reset();
    platform::Prefs::Close();
    platform::Log::SetListener(nullptr);
    platform::Log::SetEchoToStderr(true);
  }

  // Runs frames of 1/60 s until time t since the start (game time while nothing paused).
  void RunUntil(double t) {
    while (platform::Time::SinceStartupPrecise() + 1e-9 < t) engine->Frame(1.0 / 60.0);
  }
  void RunFor(double seconds) { RunUntil(platform::Time::SinceStartupPrecise() + seconds); }

  // The game time of the first line equal to message (or starting with it), if logged.
  std::optional<double> TimeOf(const std::string& message, bool prefix = false) const {
    for (const Line& line : lines)
      if (line.message == message || (prefix && line.message.rfind(message, 0) == 0))
        return line.time;
    return std::nullopt;
  }
  int Count(const std::string& message) const {
    int n = 0;
    for (const Line& line : lines) n += line.message == message;
    return n;
  }

  // Whether a sound of that name is among the latest asked for.
  static bool SoundRequested(const std::string& name) {
    for (const platform::SoundRequest& request : platform::Audio::Recent())
      if (request.name == name) return true;
    return false;
  }

  platform::World& Scene() { return engine->Scene(); }
  platform::GameObject* Find(const std::string& name) { return Scene().FindByName(name); }

  TempDir data;
  std::vector<Line> lines;
  std::unique_ptr<platform::Engine> engine;
  bool started = false;
};

}  // namespace testsupport
