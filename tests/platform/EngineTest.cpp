/*
 * Drives whole engines frame by frame and checks what each frame does: the order of its stages,
 * the pace of physics steps, what a snapshot holds, when held-back preferences reach the disk, and
 * how a start without a build list fails. For the order test, components, a subsystem and a
 * snapshot section all append to one shared journal, and the test compares the entries added after
 * a mark. Scenes are given as JSON text to TestEngine, which must report that it started before
 * its scene is used.
 */
#include "platform/app/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/TestSupport.h"
#include "platform/base/Prefs.h"
#include "platform/base/Time.h"
#include "platform/scene/Tween.h"

namespace platform {
namespace {

using testsupport::Journal;
using testsupport::JournalSince;
using testsupport::LifecycleRecorder;
using testsupport::TempDir;
using testsupport::TestEngine;
using Steps = std::vector<std::string>;

// Appends to the same journal as LifecycleRecorder, so entries from both interleave in the order
// of the calls.
void Note(const std::string& what) {
  Journal().push_back(what);
}

// Touches every stage of the frame once, so that their order shows in the journal.
class Stager : public Component {
  SALON_COMPONENT(Stager)
 public:
  // The routine begins in the first frame and waits at NextFrame, so its note falls in the second
  // frame, the one the test examines.
  void Start() override { StartRoutine(AfterOneFrame()); }
  void FixedUpdate() override { Note("Stage.FixedUpdate"); }
  void Update() override { Note("Stage.Update"); }
  void LateUpdate() override {
    Note("Stage.LateUpdate");
    // Frame 1 only prepares: "Late" is made after that frame's start stage, so its Start shows in
    // frame 2. The other branch then runs in frame 2.
    if (Time::FrameCount() == 1) {
      Owner().GetWorld()->Create("Late")->AddComponent<LifecycleRecorder>();
      // Made after this frame's tween pass: it completes in the next one.
      Tweens::Float(
          Owner(), [] { return 0.0f; }, [](float) {}, 1, 0)
          .OnComplete([] { Note("tween"); });
    } else {
      // Both calls are requests that take effect later in the frame: the journal has
      // system.LateUpdate before Stage.OnDestroy, and the snapshot before the scene switch.
      Owner().GetWorld()->Destroy(Owner());
      Engine::Current().LoadScene(0);
    }
  }
  void OnPointerClick() override { Note("click"); }
  void OnDestroy() override { Note("Stage.OnDestroy"); }

 private:
  Routine AfterOneFrame() {
    co_await NextFrame{};
    Note("routine");
  }
};

// Notes the hooks of a subsystem, which run after the component hooks of the same stage.
class NotingSystem : public Subsystem {
 public:
  void OnSceneLoaded(World&) override { Note("system.OnSceneLoaded"); }
  void OnSceneUnloading(World&) override { Note("system.OnSceneUnloading"); }
  void PhysicsStep(World&, float dt) override { Note("system.PhysicsStep " + Log::Number(dt)); }
  void Update(World&, float) override { Note("system.Update"); }
  void LateUpdate(World&, float) override { Note("system.LateUpdate"); }
};

TEST(EngineTest, AFrameRunsItsStagesInTheDocumentedOrder) {
  TempDir dir;
  // The click at 0.03 and the snapshot at 0.035 both lie between the frame ending at 0.02 and the
  // one ending at 0.04, so both land in the second frame.
  dir.Write("input.txt", "0.03 click Stage\n");
  EngineConfig config;
  config.inputFile = dir.PathOf("input.txt");
  config.snapshotFile = dir.PathOf("snapshots.jsonl");
  config.snapshotTimes = {0.035};
  TestEngine game(R"({"objects": []})", config);
  ASSERT_TRUE(game.started);
  game.engine.AddSubsystem(std::make_unique<NotingSystem>());
  game.engine.AddSnapshotSection("probe", [] {
    Note("snapshot");
    return Json(1);
  });
  game.Scene().Create("Stage")->AddComponent<Stager>();

  game.Frames(1, 0.02);  // t = 0.02, one physics step a frame
  // Leaves out the first frame's entries and whatever was in the journal before them.
  const size_t mark = Journal().size();
  game.Frames(1, 0.02);  // t = 0.04
  EXPECT_EQ(JournalSince(mark), (Steps{
                                    "click",                    // input
                                    "Late.Start",               // start
                                    "Stage.FixedUpdate",        // physics
                                    "system.PhysicsStep 0.02",  //
                                    "Stage.Update",             // update
                                    "Late.Update",              //
                                    "system.Update",            //
                                    "routine",                  // routines
                                    "tween",                    // tweens
                                    "Stage.LateUpdate",         // late update
                                    "Late.LateUpdate",          //
                                    "system.LateUpdate",        //
                                    "Stage.OnDestroy",          // destruction
                                    "snapshot",                 // snapshots
                                    "system.OnSceneUnloading",  // scene switch
                                    "Late.OnDisable",           //
                                    "Late.OnDestroy",           //
                                    "system.OnSceneLoaded",     //
                                }));
  // The reloaded scene lists no objects, so a count of zero shows that neither Stage nor Late
  // survived the switch.
  EXPECT_EQ(game.Scene().ObjectCount(), 0u);
  EXPECT_EQ(game.engine.ActiveSceneName(), "Test");
}

// Counts physics steps and keeps the delta time each step saw.
class StepCounter : public Component {
  SALON_COMPONENT(StepCounter)
 public:
  int fixedSteps = 0;
  float fixedDelta = 0, frameDelta = 0;
  void FixedUpdate() override {
    ++fixedSteps;
    // The same call gives the fixed step here and the frame's length in Update, which is why the
    // two are kept apart.
    fixedDelta = Time::DeltaTime();
  }
  void Update() override { frameDelta = Time::DeltaTime(); }
};

TEST(EngineTest, PhysicsStepsKeepTheirOwnPaceAndDeltaTime) {
  TestEngine game;
  auto* counter = game.Scene().Create("Counter")->AddComponent<StepCounter>();
  // 60 frames of 1/60 s make 1 s, and 1 / 0.02 = 50, so at least ten of these frames run no
  // physics step.
  game.Frames(60);  // one second: 50 steps of 0.02 s
  EXPECT_EQ(counter->fixedSteps, 50);
  EXPECT_FLOAT_EQ(counter->fixedDelta, 0.02f);
  EXPECT_FLOAT_EQ(counter->frameDelta, 1.0f / 60);
  EXPECT_NEAR(Time::Now(), 1.0f, 1e-6);
  EXPECT_EQ(Time::FrameCount(), 60u);
}

// Reference fields as snapshots name them.
class SnapProbe : public Component {
  SALON_COMPONENT(SnapProbe)
 public:
  Ref<GameObject> target, prototype, gone;
  int32_t level = 0;
  // The names given here are the keys used in the scene's JSON and again in the snapshot.
  template <class F>
  static void Declare(F& f) {
    f.Field("target", &SnapProbe::target);
    f.Field("prototype", &SnapProbe::prototype);
    f.Field("gone", &SnapProbe::gone);
    f.Field("level", &SnapProbe::level);
  }
};

TEST(EngineTest, ASnapshotListsObjectsWithTheirFieldsAndNamesReferences) {
  // The scene names this component by a string, so the type is registered before the engine loads
  // the scene.
  TypeRegistry::Get().Register<SnapProbe>();
  TestEngine game(R"({"objects": [
    {"name": "Shelf", "position": [1, 2, 3], "children": [
      {"name": "Bottle", "active": false, "scale": 0.5},
      {"name": "Probe", "components": {"SnapProbe": {
        "target": "Shelf/Bottle", "prototype": "@Box", "gone": "Shelf/Bottle", "level": 4}}}
    ]}
  ]})",
                  {}, {{"templates/Box.json", R"({"name": "Box"})"}});
  ASSERT_TRUE(game.started);
  game.Frames(3);
  auto* probe = game.Scene().FindByPath("Shelf/Probe")->GetComponent<SnapProbe>();
  ASSERT_NE(probe, nullptr);
  // The reference was loaded as Shelf/Bottle; emptying it now makes the snapshot show null for it.
  probe->gone.Reset();

  const Json snapshot = game.engine.Snapshot();
  EXPECT_DOUBLE_EQ(snapshot["t"].get<double>(), 0.05);
  EXPECT_EQ(snapshot["frame"], 3);
  EXPECT_EQ(snapshot["scene"], "Test");
  const Json& objects = snapshot["objects"];
  // The list is flat with parents before children. It includes the inactive Bottle but not the Box
  // template.
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(objects[0]["path"], "Shelf");
  EXPECT_EQ(objects[0]["position"], Json::array({1, 2, 3}));
  EXPECT_EQ(objects[1]["path"], "Shelf/Bottle");
  EXPECT_EQ(objects[1]["active"], false);
  // Bottle gives no position of its own, so it sits at its parent's.
  EXPECT_EQ(objects[1]["position"], Json::array({1, 2, 3}));  // world position
  EXPECT_EQ(objects[1]["scale"], Json::array({0.5, 0.5, 0.5}));
  // The "@" marks a template, as against a path in the scene. "enabled" appears although Declare
  // does not list it.
  EXPECT_EQ(objects[2]["components"],
            Json::parse(R"({"SnapProbe": {"target": "Shelf/Bottle", "prototype": "@Box",
                                          "gone": null, "level": 4, "enabled": true}})"));
  EXPECT_LT(objects[0]["id"].get<uint64_t>(), objects[2]["id"].get<uint64_t>());
}

TEST(EngineTest, ChangesKeptBackFromTheStoreAreWrittenWhenTheSceneChangesAndAtTheEnd) {
  TempDir data;
  EngineConfig config;
  config.dataDir = data.Path();
  {
    // The inner block ends the engine's life while the data folder still exists, so the file can
    // be read afterwards.
    TestEngine game(R"({"objects": []})", config);
    ASSERT_TRUE(game.started);
    Prefs::SetIntSoon("seen", 1);
    game.Frames(2);
    EXPECT_FALSE(data.Exists("prefs.json"));
    game.engine.LoadScene(0);
    // LoadScene only asks for the switch; this frame carries it out, and the pending value is
    // written with it.
    game.Frames(1);
    EXPECT_NE(data.Read("prefs.json").find("\"seen\": 1"), std::string::npos);
    // No frame follows, so only the engine's shutdown can write this value.
    Prefs::SetIntSoon("seen", 2);
  }
  EXPECT_NE(data.Read("prefs.json").find("\"seen\": 2"), std::string::npos);
  // The store is reached through static calls and outlives the engine, so it is closed before its
  // folder goes.
  Prefs::Close();
}

TEST(EngineTest, InitFailsWithAReasonWhenTheBuildListIsMissing) {
  testsupport::LogCapture log;
  TempDir empty;
  // A bare Engine, since TestEngine would supply the assets that must be absent here.
  Engine engine;
  EngineConfig config;
  config.assetsDir = empty.Path();
  EXPECT_FALSE(engine.Init(config));
  EXPECT_TRUE(log.Has(Log::Level::Error, "build.json: -: -: cannot read the build list"));
}

}  // namespace
}  // namespace platform
