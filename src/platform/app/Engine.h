// Engine: owns the loaded scene's World, the assets and the services, and runs one frame per
// call of Frame(dt). The host (the headless runner, the window, or the browser's animation
// callback) owns the loop.
//
// The frame, in order:
//   1. clock        game time advances by dt
//   2. input        scripted input due by now is applied (the window feeds its own events);
//                   the systems' BeginFrame routes it (the UI takes presses on controls)
//   3. start        components enabled since the last frame run Start
//   4. physics      fixed steps: FixedUpdate, then the physics system (triggers, collisions)
//   5. update       Update of every active component, then the systems' per-frame step
//   6. routines     timed routines whose waits have ended resume
//   7. tweens       every tween advances; completions run their callbacks
//   8. late update  LateUpdate of every active component, then the systems' late step
//   9. destruction  objects and components destroyed this frame (or due now) go
//  10. sound        the sounds asked for this frame, and delayed ones now due, start
//  11. snapshots    requested snapshots are written
//  12. scene switch a requested scene replaces the current one
// Drawing, if any, is the host's, after Frame returns.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/FrameTimes.h"
#include "platform/input/InputScript.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Subsystem.h"
#include "platform/scene/World.h"

namespace platform {

struct EngineConfig {
  std::string assetsDir;
  std::string dataDir;  // empty: keep prefs in memory only
  uint64_t seed = 1;
  float physicsStep = 0.02f;
  std::string logFile;
  std::string snapshotFile;
  std::vector<double> snapshotTimes;
  std::string inputFile;
  std::string startScene;      // name, build index or scene file; empty: index 0
  std::string frameTimesFile;  // --frame-times: the time of each frame's stages, as CSV
  // The testers' controls are on (--debug; ?debug=1 in the browser).
  bool debug = false;
  // Navigation meshes baked ahead of time (empty: every mesh is built when its scene opens);
  // with storeNavmesh, the meshes built are written there instead (salon --bake-navmesh).
  std::string navmeshDir;
  bool storeNavmesh = false;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine (there is one at a time).
  static Engine& Current();
  static bool HasCurrent();

  // Reads the build list and the assets, opens the store, the log and the input script,
  // and loads the first scene. False (with the reason logged) when it cannot start.
  bool Init(const EngineConfig& config);
  void Frame(double dt);

  // --- scenes
  // Scenes of the build (a scene file started with --scene that is not in the build plays
  // as an extra scene after them, and is not counted).
  int SceneCount() const;
  std::string ScenePath(int index) const;
  int ActiveSceneIndex() const { return activeIndex_; }
  std::string ActiveSceneName() const;
  // Replaces the current scene at the end of the frame.
  void LoadScene(int index);
  void LoadScene(const std::string& name);
  int SceneIndexOf(const std::string& name) const;

  World& Scene() { return *world_; }
  AssetDatabase& Assets() { return *assets_; }
  const EngineConfig& Config() const { return config_; }

  void AddSubsystem(std::unique_ptr<Subsystem> system);
  template <class T>
  T* FindSubsystem() const {
    for (const auto& s : subsystems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  // Extra sections of every snapshot line, next to "objects".
  void AddSnapshotSection(std::string key, std::function<Json()> section);

  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // A one-line snapshot of the loaded scene (the --snapshot format).
  Json Snapshot() const;

  // How long each stage of each frame takes, once started (--frame-times, or the browser's
  // frameTimes()); hosts that draw time their drawing through it too.
  FrameTimes& Timings() { return timings_; }

 private:
  void SwitchScene(int index);
  void WriteDueSnapshots();
  void HandleScriptedClick(const std::string& name);

  EngineConfig config_;
  std::vector<std::string> buildList_;
  std::unique_ptr<AssetDatabase> assets_;
  std::unique_ptr<World> world_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  std::vector<std::pair<std::string, std::function<Json()>>> snapshotSections_;
  InputScript script_;
  bool hasScript_ = false;
  FrameTimes timings_;
  int extraScenes_ = 0;
  int activeIndex_ = -1;
  int pendingIndex_ = -1;
  double physicsAccumulator_ = 0;
  size_t nextSnapshot_ = 0;
  bool quitRequested_ = false;
};

// The game's view of scene loading.
class SceneManager {
 public:
  static int SceneCount() { return Engine::Current().SceneCount(); }
  static std::string ScenePath(int index) { return Engine::Current().ScenePath(index); }
  static int ActiveSceneIndex() { return Engine::Current().ActiveSceneIndex(); }
  static std::string ActiveSceneName() { return Engine::Current().ActiveSceneName(); }
  static void LoadScene(int index) { Engine::Current().LoadScene(index); }
  static void LoadScene(const std::string& name) { Engine::Current().LoadScene(name); }
};

// Requests the game makes of its host; the window honours them.
class Application {
 public:
  enum class Orientation { Any, Portrait, Landscape };
  static void Quit() { Engine::Current().Quit(); }
  static void SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
  static int TargetFrameRate() { return State().targetFrameRate; }
  static void SetOrientation(Orientation o) { State().orientation = o; }
  static Orientation ScreenOrientation() { return State().orientation; }

 private:
  struct Requests {
    int targetFrameRate = -1;
    Orientation orientation = Orientation::Any;
  };
  static Requests& State() {
    static Requests r;
    return r;
  }
};

// Checks of level data beyond what the loader sees (registered by the game); run by
// --validate on every scene of the build.
using SceneValidator =
    std::function<void(const World& scene, const std::string& file, std::vector<LoadError>&)>;
void AddSceneValidator(SceneValidator validator);
// Runs every registered check on one loaded scene.
void ValidateScene(const World& scene, const std::string& file, std::vector<LoadError>& errors);
// Checks that also run when a scene starts in play: each problem is logged as an error then
// (a level that can never be finished says so at its start, not after an endless day). They
// run under --validate too.
void AddSceneStartCheck(SceneValidator check);
// The place of a scene file in the build being validated or played; -1 when it is not in it.
int BuildIndexOf(const std::string& file);
// Loads every scene of the build and every scene and template file under the assets folder;
// prints one line per problem to out and returns the number of problems.
int ValidateAssets(const std::string& assetsDir, FILE* out);
// Opens every scene of the build for one frame and stores the navigation mesh it builds in
// folder (which is emptied of older ones first), so that later runs read it instead of
// building it; prints what it stored to out. Returns the exit status: 0, or 1 when the
// engine reported an error (a mesh that could not be written, a broken scene).
int BakeNavigationMeshes(const std::string& assetsDir, const std::string& folder, FILE* out);

}  // namespace platform
