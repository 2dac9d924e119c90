/*
 * Drives a game from start to end: Init reads the settings, the assets and the build list and
 * enters the first scene, and Frame then takes the scene's world and the subsystems through one
 * fixed sequence of stages. A scene change asked for with LoadScene is only noted as an index, and
 * Frame acts on it as its last step. SwitchScene takes the old world down before it loads the new
 * one and tells the subsystems of both. Init must have succeeded before Frame or Snapshot, which
 * use the world and the assets unchecked. The file's lists of scene checks serve both play and
 * ValidateAssets, which reads the same data without an Engine.
 */
#include "platform/app/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/app/FeedbackSnapshot.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/base/Prefs.h"
#include "platform/base/Random.h"
#include "platform/base/Time.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/ShapeLibrary.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/services/Audio.h"
#include "platform/services/SoundFile.h"
#include "platform/ui/UiSystem.h"

namespace platform {

namespace {
// The engine constructed last; its destructor clears this again.
Engine* currentEngine = nullptr;

// A function-local static is built at its first use, so a check registered from another file's
// static initialiser still finds a live list.
std::vector<SceneValidator>& Validators() {
  static std::vector<SceneValidator> validators;
  return validators;
}
std::vector<SceneValidator>& StartChecks() {
  static std::vector<SceneValidator> checks;
  return checks;
}
// The build list of the assets --validate is reading.
std::vector<std::string>& ValidatedBuild() {
  static std::vector<std::string> build;
  return build;
}

// Names reference targets in snapshots: scene paths, "@Template/..." and "@asset".
class SnapshotWriter : public FieldWriter {
 public:
  explicit SnapshotWriter(const AssetDatabase& assets) : assets_(assets) {}
  Json RefName(const Object* target) override {
    if (!target) return nullptr;
    if (const auto* object = dynamic_cast<const GameObject*>(target)) return NameOf(*object);
    // A component goes by its owner's name, so the snapshot does not tell which component of the
    // object was meant.
    if (const auto* component = dynamic_cast<const Component*>(target))
      return NameOf(component->Owner());
    if (const auto* asset = dynamic_cast<const Asset*>(target)) return "@" + asset->Name();
    return nullptr;
  }

 private:
  Json NameOf(const GameObject& object) const {
    return object.IsPrototype() ? assets_.PrototypeName(object) : object.Path();
  }
  const AssetDatabase& assets_;
};

// Appends to scenes and stops at the first problem with one error. Entries before a bad one stay
// in the list: ["scenes/a.json", 3] returns false with scenes/a.json already added. On success
// there is at least one scene, since an empty list is refused.
bool ReadBuildList(const AssetDatabase& assets, std::vector<std::string>& scenes,
                   std::vector<LoadError>& errors) {
  std::string text;
  if (!Files::ReadText(assets.PathOf("build.json"), text)) {
    errors.push_back({"build.json", "-", "-", "cannot read the build list"});
    return false;
  }
  Json j;
  if (!SceneLoader::ParseJson(text, "build.json", j, errors)) return false;
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array() || j["scenes"].empty()) {
    errors.push_back({"build.json", "-", "scenes", "expected {\"scenes\": [\"scenes/...\", ...]}"});
    return false;
  }
  for (const Json& entry : j["scenes"]) {
    if (!entry.is_string()) {
      errors.push_back({"build.json", "-", "scenes", "each scene is a path text"});
      return false;
    }
    scenes.push_back(entry.get<std::string>());
  }
  return true;
}
}  // namespace

Engine::Engine() {
  currentEngine = this;
}

Engine::~Engine() {
  timings_.Finish();
  if (world_) {
    // The subsystems hear of the unloading while the world is still whole, and they outlive it.
    for (auto& system : subsystems_) system->OnSceneUnloading(*world_);
    world_.reset();
  }
  World::SetCurrent(nullptr);
  subsystems_.clear();
  Prefs::Flush();
  // An engine made after this one has taken the slot and must keep it.
  if (currentEngine == this) currentEngine = nullptr;
}

Engine& Engine::Current() {
  return *currentEngine;
}
bool Engine::HasCurrent() {
  return currentEngine != nullptr;
}

bool Engine::Init(const EngineConfig& config) {
  config_ = config;
  Time::Reset(config.physicsStep);
  Input::Reset();
  Random::Seed(config.seed);
  if (!config.logFile.empty() && !Log::OpenFile(config.logFile)) {
    Log::EngineError("cannot open the log file " + config.logFile);
    return false;
  }
  // Snapshot lines are appended as the run goes; a new run starts the file afresh, like the
  // log, so that two runs of the same replay leave the same file.
  if (!config.snapshotFile.empty()) {
    std::string error;
    if (!Files::WriteTextAtomic(config.snapshotFile, "", &error)) {
      Log::EngineError("snapshot: " + error);
      return false;
    }
  }
  if (!config.frameTimesFile.empty()) {
    std::string error;
    if (!timings_.Start(config.frameTimesFile, error)) {
      Log::EngineError("--frame-times: " + error);
      return false;
    }
  }
  if (!config.dataDir.empty()) Prefs::Open(config.dataDir);
  if (!config.inputFile.empty()) {
    std::string error;
    if (!script_.Load(config.inputFile, error)) {
      Log::EngineError(error);
      return false;
    }
    hasScript_ = true;
  }
  // Built-in systems, ahead of any the game adds.
  if (!FindSubsystem<PhysicsSystem>()) AddSubsystem(std::make_unique<PhysicsSystem>());
  // A system of the type that was added before Init stays, and no second one is made. There is no
  // world yet, so the systems added here first hear of a scene from SwitchScene.
  if (!FindSubsystem<UiSystem>()) AddSubsystem(std::make_unique<UiSystem>());
  if (!FindSubsystem<NavigationSystem>()) AddSubsystem(std::make_unique<NavigationSystem>());
  if (!config.navmeshDir.empty())
    FindSubsystem<NavigationSystem>()->UseBakedMeshes(config.navmeshDir, config.storeNavmesh);
  AddFeedbackSnapshotSection(*this);
  if (!Files::IsDirectory(config.assetsDir)) {
    Log::EngineError("the assets folder " + config.assetsDir + " does not exist");
    return false;
  }
  assets_ = std::make_unique<AssetDatabase>(config.assetsDir);
  Audio::SetAssetsRoot(config.assetsDir);
  std::vector<LoadError> errors;
  if (!ReadBuildList(*assets_, buildList_, errors)) {
    for (const LoadError& e : errors) Log::EngineError(e.Text());
    return false;
  }
  assets_->LoadLibraries(errors);
  // Problems in the libraries are logged but do not stop the start, unlike an unreadable build
  // list.
  for (const LoadError& e : errors) Log::EngineError(e.Text());

  int start = 0;
  if (config.startScene.size() > 5 &&
      config.startScene.compare(config.startScene.size() - 5, 5, ".json") == 0 &&
      SceneIndexOf(config.startScene) < 0) {
    // A scene file outside the build (test and tool scenes) plays as an extra scene.
    buildList_.push_back(config.startScene);
    // Kept out of SceneCount: with 3 scenes in the build, the extra one has index 3 and can be
    // loaded, while SceneCount still says 3.
    extraScenes_ = 1;
  }
  if (!config.startScene.empty()) {
    char* end = nullptr;
    const long index = std::strtol(config.startScene.c_str(), &end, 10);
    // Text that is a number to its last character is an index, anything else a name: "2" is the
    // third scene, "2b" is looked up. No start scene at all leaves index 0.
    start = (end && *end == '\0') ? static_cast<int>(index) : SceneIndexOf(config.startScene);
    if (start < 0 || start >= static_cast<int>(buildList_.size())) {
      Log::EngineError("no scene \"" + config.startScene + "\" in the build");
      return false;
    }
  }
  // A placeholder, so that SwitchScene finds a current world to take down as on any later switch.
  // The subsystems hear of its unloading without having heard of its loading.
  world_ = std::make_unique<World>(World::Kind::Scene, "none");
  World::SetCurrent(world_.get());
  SwitchScene(start);
  // SwitchScene returns nothing, but it moves activeIndex_ only when the scene has loaded, so the
  // comparison tells whether it did.
  return activeIndex_ == start;
}

int Engine::SceneCount() const {
  return static_cast<int>(buildList_.size()) - extraScenes_;
}

std::string Engine::ScenePath(int index) const {
  return index >= 0 && index < static_cast<int>(buildList_.size())
             ? buildList_[static_cast<size_t>(index)]
             : std::string();
}

std::string Engine::ActiveSceneName() const {
  return Files::Stem(ScenePath(activeIndex_));
}

// Takes a full path or the bare file name without its extension. The first match wins, so of two
// scenes with the same file name in different folders the bare name finds the earlier one.
int Engine::SceneIndexOf(const std::string& name) const {
  for (int i = 0; i < static_cast<int>(buildList_.size()); ++i)
    if (Files::Stem(buildList_[static_cast<size_t>(i)]) == name ||
        buildList_[static_cast<size_t>(i)] == name)
      return i;
  return -1;
}

// Only notes the request: the running frame finishes in the old scene, and of several requests in
// one frame the last counts. A refused index leaves an earlier request standing.
void Engine::LoadScene(int index) {
  if (index < 0 || index >= static_cast<int>(buildList_.size())) {
    Log::EngineError("cannot load scene " + std::to_string(index) + ": the build has " +
                     std::to_string(SceneCount()));
    return;
  }
  pendingIndex_ = index;
}

void Engine::LoadScene(const std::string& name) {
  const int index = SceneIndexOf(name);
  if (index < 0) {
    Log::EngineError("cannot load scene \"" + name + "\": not in the build");
    return;
  }
  pendingIndex_ = index;
}

void Engine::AddSubsystem(std::unique_ptr<Subsystem> system) {
  // A system that joins during a scene has missed SwitchScene's call, so it hears of the current
  // scene here.
  if (world_) system->OnSceneLoaded(*world_);
  subsystems_.push_back(std::move(system));
}

void Engine::AddSnapshotSection(std::string key, std::function<Json()> section) {
  snapshotSections_.emplace_back(std::move(key), std::move(section));
}

void Engine::SwitchScene(int index) {
  const std::string path = ScenePath(index);
  // The old scene goes first, with its routines and tweens; then the new one wakes.
  if (world_) {
    for (auto& system : subsystems_) system->OnSceneUnloading(*world_);
    // Cleared before the world is destroyed, so code that runs during the teardown finds no
    // current world.
    World::SetCurrent(nullptr);
    world_.reset();
  }
  // After the teardown, so that values stored during it are written out too.
  Prefs::Flush();
  // A new scene starts at the game's pace, whatever paused the last one.
  Time::SetTimeScale(1);
  world_ = std::make_unique<World>(World::Kind::Scene, Files::Stem(path));
  // Depends only on the run's seed and the scene's index, so entering a scene again repeats its
  // tween seed. Seed 42 and index 2 give 42 * 7919 + 2 + 1 = 332601.
  world_->Tweens().SetSeed(config_.seed * 7919u + static_cast<uint64_t>(index) + 1u);
  World::SetCurrent(world_.get());
  world_->BeginLoading();
  std::vector<LoadError> errors;
  SceneLoader loader(*assets_);
  const bool loaded = loader.LoadScene(path, *world_, errors);
  for (const LoadError& e : errors) Log::EngineError(e.Text());
  activeIndex_ = loaded ? index : activeIndex_;
  if (loaded) {
    std::vector<LoadError> problems;
    // What the start checks find is logged only; the scene plays all the same.
    for (const SceneValidator& check : StartChecks()) check(*world_, path, problems);
    for (const LoadError& e : problems) Log::EngineError(e.Text());
  }
  // Before EndLoading, so the subsystems know the scene before its loading is closed.
  for (auto& system : subsystems_) system->OnSceneLoaded(*world_);
  world_->EndLoading();
}

void Engine::HandleScriptedClick(const std::string& name) {
  GameObject* object = world_->FindByName(name);
  if (!object) {
    Log::EngineWarning("click: no active object named \"" + name + "\"");
    return;
  }
  // Held as Refs because a handler may destroy a component or change the object's list while the
  // click is still being delivered.
  std::vector<Ref<Component>> targets;
  for (const auto& c : object->Components()) targets.emplace_back(c.get());
  // Every component gets the press before any gets the release, and the release before the click.
  // Each is looked up and checked again before each call, so one that a handler disabled or
  // destroyed gets no further steps.
  for (auto step : {&Component::OnPointerDown, &Component::OnPointerUp, &Component::OnPointerClick})
    for (const Ref<Component>& target : targets)
      if (Component* c = target.Get(); c && c->IsActiveAndEnabled()) (c->*step)();
}

void Engine::Frame(double dt) {
  World& world = *world_;
  // 1. clock
  Time::BeginFrame(dt);
  const double now = Time::NowPrecise();
  const uint64_t frame = Time::FrameCount();
  const bool paused = Time::Paused();
  // Game time: at a time scale of 0.5 a frame of 0.02 s advances the game by 0.01 s, and a paused
  // one by nothing. Physics, Update and LateUpdate of the subsystems run on it; tweens get the
  // real dt as well.
  const double gameDt = paused ? 0.0 : dt * Time::TimeScale();
  timings_.BeginFrame(frame, now);
  // 2. input (scripts keep their own clock, which runs on through a pause)
  if (hasScript_)
    script_.Apply(Time::SinceStartupPrecise(),
                  [this](const std::string& name) { HandleScriptedClick(name); });
  for (auto& system : subsystems_) system->BeginFrame(world);
  timings_.EndStage(FrameStage::Input);
  // 3. start
  world.RunStarts();
  timings_.EndStage(FrameStage::Start);
  // 4. physics, at fixed steps
  physicsAccumulator_ += gameDt;
  const double step = config_.physicsStep;
  int steps = 0;
  // What is left below one step carries over: with a step of 0.02, an accumulated 0.05 runs two
  // steps and keeps 0.01. The 1e-9 lets a step run when rounding leaves the sum just short of it.
  // At most 8 steps run in a frame, so slow physics cannot pile up ever more work: 0.5 s runs 8
  // steps and the remaining 0.34 s is dropped.
  while (physicsAccumulator_ + 1e-9 >= step && steps < 8) {
    Time::SetInFixedStep(true);
    world.RunFixedUpdate();
    for (auto& system : subsystems_) system->PhysicsStep(world, static_cast<float>(step));
    Time::SetInFixedStep(false);
    physicsAccumulator_ -= step;
    ++steps;
  }
  if (steps == 8) physicsAccumulator_ = 0;  // a long stall: drop the backlog
  timings_.EndStage(FrameStage::Physics);
  // Once more, so that objects made during the fixed steps get their start before their first
  // update.
  world.RunStarts();
  timings_.EndStage(FrameStage::Start);
  // 5. update
  world.RunUpdate();
  for (auto& system : subsystems_) system->Update(world, static_cast<float>(gameDt));
  timings_.EndStage(FrameStage::Update);
  // 6. routines (a paused game's routines wait, even for a frame or a condition)
  if (!paused) world.Routines().Resume(now, frame);
  timings_.EndStage(FrameStage::Routines);
  // 7. tweens
  world.Tweens().Update(static_cast<float>(gameDt), frame, static_cast<float>(dt));
  timings_.EndStage(FrameStage::Tweens);
  // 8. late update
  world.RunLateUpdate();
  for (auto& system : subsystems_) system->LateUpdate(world, static_cast<float>(gameDt));
  timings_.EndStage(FrameStage::LateUpdate);
  // 9. destruction
  world.FlushDestroyed(now);
  timings_.EndStage(FrameStage::Destruction);
  // 10. sound
  Audio::Update(now);
  // 11. snapshots
  WriteDueSnapshots();
  Log::Flush();
  Input::EndFrame();
  // 12. scene switch
  if (pendingIndex_ >= 0) {
    // Taken and cleared before the switch: a LoadScene call made while the new scene wakes is then
    // kept for the end of the next frame instead of being wiped.
    const int index = pendingIndex_;
    pendingIndex_ = -1;
    SwitchScene(index);
  }
  timings_.EndLogic();
}

Json Engine::Snapshot() const {
  SnapshotWriter writer(*assets_);
  Json objects = Json::array();
  world_->ForEachObject([&](GameObject& object) {
    Json components = Json::object();
    for (const auto& component : object.Components()) {
      if (component->IsDestroyRequested()) continue;
      const TypeInfo* type = TypeRegistry::Get().Of(*component);
      if (!type) continue;
      Json fields = WriteFields(type->fields, type->constCast(component.get()), writer);
      fields["enabled"] = component->Enabled();
      // Keyed by type name, so of two components of the same type on one object the later one is
      // shown.
      components[type->name] = std::move(fields);
    }
    const Vec3 position = object.Position();
    const Vec3 scale = object.LocalScale();
    objects.push_back({{"id", object.InstanceId()},
                       {"path", object.Path()},
                       {"active", object.ActiveInHierarchy()},
                       {"position", {position.x, position.y, position.z}},
                       {"scale", {scale.x, scale.y, scale.z}},
                       {"components", std::move(components)}});
  });
  // Rounded to microseconds: 1.23456789 is written as 1.234568.
  Json line = {{"t", std::round(Time::NowPrecise() * 1e6) / 1e6},
               {"frame", Time::FrameCount()},
               {"scene", world_->Name()},
               {"objects", std::move(objects)}};
  // Runs after the built-in keys are set, so a section named like one of them, or like an earlier
  // section, replaces it.
  for (const auto& [key, section] : snapshotSections_) line[key] = section();
  return line;
}

void Engine::WriteDueSnapshots() {
  const auto& times = config_.snapshotTimes;
  if (config_.snapshotFile.empty()) return;
  const double now = Time::SinceStartupPrecise();
  bool due = false;
  // The times must ascend, since the cursor stops at the first one not yet reached. Times passed
  // within one frame share a single line: with 1.0 and 1.01 due and a frame at 1.02, both are used
  // up and one snapshot is written.
  while (nextSnapshot_ < times.size() && times[nextSnapshot_] <= now + 1e-6) {
    ++nextSnapshot_;
    due = true;
  }
  if (!due) return;
  std::string error;
  // An indent of -1 keeps the snapshot on one line, and the replace handler substitutes invalid
  // UTF-8 in names or texts, where the default would throw.
  if (!Files::AppendLine(config_.snapshotFile,
                         Snapshot().dump(-1, ' ', false, Json::error_handler_t::replace), &error))
    Log::EngineError("snapshot: " + error);
}

// Plays one frame of each scene in the build, each with an engine of its own that is gone before
// the next is made. Returns 1 if any engine error was logged, even when meshes were stored.
int BakeNavigationMeshes(const std::string& assetsDir, const std::string& folder, FILE* out) {
  if (!Files::CreateDirectories(folder)) {
    std::fprintf(out, "cannot make the folder %s\n", folder.c_str());
    return 1;
  }
  // Old meshes go first, so the count at the end covers only what this run stored.
  for (const std::string& stale : Files::List(folder, ".navmesh"))
    std::remove(Files::Join(folder, stale).c_str());
  Log::SetEchoToStderr(false);
  int scenes = 0;
  {
    AssetDatabase assets(assetsDir);
    std::vector<LoadError> errors;
    std::vector<std::string> build;
    ReadBuildList(assets, build, errors);
    scenes = static_cast<int>(build.size());
  }
  for (int index = 0; index < scenes; ++index) {
    Engine engine;
    EngineConfig config;
    config.assetsDir = assetsDir;
    // As a number, so Init takes the scene by its place in the build and not by a name that two
    // scenes could share.
    config.startScene = std::to_string(index);
    config.navmeshDir = folder;
    config.storeNavmesh = true;
    // The first frame builds the mesh, as it would in play.
    if (engine.Init(config)) engine.Frame(1.0 / 60.0);
  }
  Log::SetEchoToStderr(true);
  const size_t stored = Files::List(folder, ".navmesh").size();
  std::fprintf(out, "salon --bake-navmesh: %zu mesh%s for %d scenes in %s\n", stored,
               stored == 1 ? "" : "es", scenes, folder.c_str());
  return Log::EngineErrorCount() > 0 ? 1 : 0;
}

// These run only in ValidateScene; a check that should also run whenever a scene is entered in
// play belongs in AddSceneStartCheck.
void AddSceneValidator(SceneValidator validator) {
  Validators().push_back(std::move(validator));
}

void ValidateScene(const World& scene, const std::string& file, std::vector<LoadError>& errors) {
  for (const SceneValidator& validator : Validators()) validator(scene, file, errors);
  for (const SceneValidator& check : StartChecks()) check(scene, file, errors);
}

void AddSceneStartCheck(SceneValidator check) {
  StartChecks().push_back(std::move(check));
}

// While ValidateAssets runs, the list it read answers, by exact path. In play the current engine
// answers, which also accepts a bare file name.
int BuildIndexOf(const std::string& file) {
  const std::vector<std::string>& build = ValidatedBuild();
  if (!build.empty()) {
    const auto it = std::find(build.begin(), build.end(), file);
    return it == build.end() ? -1 : static_cast<int>(it - build.begin());
  }
  if (!Engine::HasCurrent()) return -1;
  const int index = Engine::Current().SceneIndexOf(file);
  // An extra start scene sits past the end of the build and so gives -1, like an unknown one.
  return index < Engine::Current().SceneCount() ? index : -1;
}

// Returns the number of problems, 0 for none. It goes on after a failure so that one run reports
// as much as possible; only a missing assets folder ends it at once.
int ValidateAssets(const std::string& assetsDir, FILE* out) {
  if (!Files::IsDirectory(assetsDir)) {
    std::fprintf(out, "%s: -: -: the assets folder does not exist\n", assetsDir.c_str());
    return 1;
  }
  AssetDatabase assets(assetsDir);
  std::vector<LoadError> errors;
  std::vector<std::string> build;
  ReadBuildList(assets, build, errors);
  // Set before the templates and scenes are read, so that checks calling BuildIndexOf get their
  // answers from this build.
  ValidatedBuild() = build;
  assets.LoadLibraries(errors);
  CheckSoundFiles(assetsDir, errors);
  ShapeLibrary shapes(assetsDir);
  shapes.Check(errors);
  // The templates are asked for only to collect their errors; the result is not used.
  for (const std::string& name : assets.TemplateNames()) assets.Template(name, errors);
  shapes.CheckNames(assets.Prototypes(), "templates", errors);
  // Every scene of the build, and every scene file under the assets folder.
  std::vector<std::string> scenes = build;
  for (const std::string& file : Files::List(assets.PathOf("scenes"), ".json")) {
    const std::string path = "scenes/" + file;
    if (std::find(scenes.begin(), scenes.end(), path) == scenes.end()) scenes.push_back(path);
  }
  for (const std::string& path : scenes) {
    World scene(World::Kind::Prototypes, Files::Stem(path));
    SceneLoader loader(assets);
    // A scene that did not load has its load errors listed already and skips the checks.
    if (!loader.LoadScene(path, scene, errors)) continue;
    ValidateScene(scene, path, errors);
    shapes.CheckNames(scene, path, errors);
  }
  // From here on BuildIndexOf asks the current engine again.
  ValidatedBuild().clear();
  for (const LoadError& e : errors) std::fprintf(out, "%s\n", e.Text().c_str());
  return static_cast<int>(errors.size());
}

}  // namespace platform
