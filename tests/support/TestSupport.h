// Small tools shared by the engine tests: a throwaway folder, a log catcher, an engine
// running a scene from a throwaway assets folder, and a component that notes its lifecycle.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"

namespace testsupport {

// A folder of its own under the system's temporary folder, removed with its contents.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "salon-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary folder";
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string PathOf(const std::string& relative) const { return path_ + "/" + relative; }

  // Writes text to a file below the folder, making its folders; returns the full path.
  std::string Write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path full = PathOf(relative);
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << text;
    return full.string();
  }
  std::string Read(const std::string& relative) const { return ReadFile(PathOf(relative)); }
  bool Exists(const std::string& relative) const {
    return std::filesystem::exists(PathOf(relative));
  }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string path_;
};

// Keeps what the engine logs while it lives, off the test output.
class LogCapture {
 public:
  struct Line {
    platform::Log::Level level;
    std::string message;
  };

  LogCapture() {
    platform::Log::SetEchoToStderr(false);
    platform::Log::SetListener([this](platform::Log::Level level, const std::string& message) {
      lines.push_back({level, message});
    });
  }
  ~LogCapture() {
    platform::Log::SetListener({});
    platform::Log::SetEchoToStderr(true);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool Has(platform::Log::Level level, const std::string& part) const {
    for (const Line& line : lines)
      if (line.level == level && line.message.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<Line> lines;
};

// Every lifecycle step seen by a LifecycleRecorder, as "object.Step", in the order they ran.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// Notes each lifecycle step it receives in the Journal, under its object's name. It has no
// FixedUpdate, so that its journal does not depend on how frames fall on physics steps.
class LifecycleRecorder : public platform::Component {
  SALON_COMPONENT(LifecycleRecorder)
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* step) { Journal().push_back(Owner().Name() + "." + step); }
};

// The real engine on a throwaway assets folder holding one scene, so that tests go through
// the engine's own frame rather than a copy of it.
class TestEngine {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  using Files = std::vector<std::pair<std::string, std::string>>;

  // otherFiles: more files of the assets folder (templates...), as path and text.
  explicit TestEngine(const std::string& sceneJson = R"({"objects": []})",
                      platform::EngineConfig config = {}, const Files& otherFiles = {}) {
    platform::TypeRegistry::Get().Register<LifecycleRecorder>();
    Journal().clear();
    assets.Write("build.json", R"({"scenes": ["scenes/Test.json"]})");
    assets.Write("scenes/Test.json", sceneJson);
    for (const auto& [path, text] : otherFiles) assets.Write(path, text);
    config.assetsDir = assets.Path();
    started = engine.Init(config);
  }

  platform::World& Scene() { return engine.Scene(); }
  void Frames(int count, double dt = kFrame) {
    for (int i = 0; i < count; ++i) engine.Frame(dt);
  }

  LogCapture log;  // first in, last out: it sees the engine's last lines too
  TempDir assets;
  platform::Engine engine;
  bool started = false;
};

// Journal entries from `from` on.
inline std::vector<std::string> JournalSince(size_t from) {
  const auto& all = Journal();
  return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
}

}  // namespace testsupport
