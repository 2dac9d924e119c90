/*
 * Runs small scenes and checks the exact order of component callbacks, the timing of destruction,
 * lookups by name, path and type, and the change tracking behind transforms, watched positions and
 * component lists. The lifecycle tests advance a TestEngine frame by frame while LifecycleRecorder
 * components add "Object.Step" lines to one shared Journal. A test notes the journal's size, acts,
 * and compares only the lines added since. Some tests compare the whole journal instead, so they
 * need it empty when their engine is built. Tests that need no frames use a bare World and call
 * FlushDestroyed themselves wherever a destruction has to take effect.
 */
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/TestSupport.h"
#include "platform/scene/Tween.h"

namespace platform {
namespace {

using testsupport::Journal;
using testsupport::JournalSince;
using testsupport::LifecycleRecorder;
using testsupport::TestEngine;
using Steps = std::vector<std::string>;

// A scene with a parent and a child, both noting their steps.
constexpr const char* kFamilyScene = R"({"objects": [
  {"name": "Parent", "components": {"LifecycleRecorder": {}},
   "children": [{"name": "Child", "components": {"LifecycleRecorder": {}}}]}
]})";

TEST(LifecycleTest, SceneObjectsWakeInHierarchyOrderAndStartBeforeTheirFirstUpdate) {
  // Loading the scene already wakes its objects: the four lines below are there before any frame
  // has run. The parent gets both Awake and OnEnable before the child gets either.
  TestEngine game(kFamilyScene);
  ASSERT_TRUE(game.started);
  EXPECT_EQ(Journal(), (Steps{"Parent.Awake", "Parent.OnEnable", "Child.Awake", "Child.OnEnable"}));

  size_t mark = Journal().size();
  // The first frame goes step by step, not object by object: both Starts come before either
  // Update, and both Updates before either LateUpdate.
  game.Frames(1);
  EXPECT_EQ(JournalSince(mark), (Steps{"Parent.Start", "Child.Start", "Parent.Update",
                                       "Child.Update", "Parent.LateUpdate", "Child.LateUpdate"}));

  // Start runs once only; later frames are Update then LateUpdate.
  mark = Journal().size();
  game.Frames(1);
  EXPECT_EQ(JournalSince(mark),
            (Steps{"Parent.Update", "Child.Update", "Parent.LateUpdate", "Child.LateUpdate"}));

  // Destruction: every OnDisable of the tree first, then every OnDestroy, at the frame's end.
  mark = Journal().size();
  // Destroy only files a request, so the journal stays as it was and the whole tree still takes
  // part in the next frame before it is taken apart.
  game.Scene().Destroy(*game.Scene().FindByPath("Parent"));
  EXPECT_TRUE(JournalSince(mark).empty());
  game.Frames(1);
  EXPECT_EQ(JournalSince(mark),
            (Steps{"Parent.Update", "Child.Update", "Parent.LateUpdate", "Child.LateUpdate",
                   "Parent.OnDisable", "Child.OnDisable", "Parent.OnDestroy", "Child.OnDestroy"}));
}

TEST(LifecycleTest, AComponentDisabledInTheSceneAwakesButStartsOnlyWhenFirstEnabled) {
  TestEngine game(R"({"objects": [
    {"name": "Sleeper", "components": {"LifecycleRecorder": {"enabled": false}}}
  ]})");
  EXPECT_EQ(Journal(), (Steps{"Sleeper.Awake"}));
  game.Frames(3);
  EXPECT_EQ(Journal(), (Steps{"Sleeper.Awake"}));

  auto* recorder = game.Scene().FindByPath("Sleeper")->GetComponent<LifecycleRecorder>();
  size_t mark = Journal().size();
  // OnEnable is called inside SetEnabled itself, while Start waits for the next frame. The mark is
  // not moved in between, so the second list repeats OnEnable.
  recorder->SetEnabled(true);
  EXPECT_EQ(JournalSince(mark), (Steps{"Sleeper.OnEnable"}));
  game.Frames(1);
  EXPECT_EQ(JournalSince(mark),
            (Steps{"Sleeper.OnEnable", "Sleeper.Start", "Sleeper.Update", "Sleeper.LateUpdate"}));

  // Disabled again and re-enabled: OnDisable and OnEnable, but neither Awake nor Start again.
  mark = Journal().size();
  // The frame between the two switches adds nothing, which is why the list holds a single Update
  // and LateUpdate pair although two frames run.
  recorder->SetEnabled(false);
  game.Frames(1);
  recorder->SetEnabled(true);
  game.Frames(1);
  EXPECT_EQ(JournalSince(mark), (Steps{"Sleeper.OnDisable", "Sleeper.OnEnable", "Sleeper.Update",
                                       "Sleeper.LateUpdate"}));
}

TEST(LifecycleTest, ADisabledComponentThatWasNeverEnabledGetsNoOnDisable) {
  TestEngine game(R"({"objects": [
    {"name": "Sleeper", "components": {"LifecycleRecorder": {"enabled": false}}}
  ]})");
  // OnDisable answers an earlier OnEnable, and there was none here. OnDestroy answers Awake, which
  // did run at loading although the component was disabled.
  game.Scene().Destroy(*game.Scene().FindByPath("Sleeper"));
  game.Frames(1);
  EXPECT_EQ(Journal(), (Steps{"Sleeper.Awake", "Sleeper.OnDestroy"}));
}

// Creates a noting object from its Update, once.
class Spawner : public Component {
  SALON_COMPONENT(Spawner)
 public:
  bool spawned = false;
  void Update() override {
    // Without this guard the second frame of the test would create another object and add its
    // lines to the journal.
    if (spawned) return;
    spawned = true;
    // This entry and the one after the creation bracket it, so the journal proves that Awake and
    // OnEnable run inside AddComponent and not later in the frame.
    Journal().push_back("spawn");
    Owner().GetWorld()->Create("Spawned")->AddComponent<LifecycleRecorder>();
    Journal().push_back("spawned");
  }
};

TEST(LifecycleTest, AnObjectCreatedDuringUpdateWakesAtOnceButRunsFromTheNextFrame) {
  TestEngine game;
  game.Scene().Create("Factory")->AddComponent<Spawner>();
  game.Frames(1);
  // The new object gets no Start in this frame, and therefore no Update or LateUpdate either,
  // although it was made before the LateUpdate pass.
  EXPECT_EQ(Journal(), (Steps{"spawn", "Spawned.Awake", "Spawned.OnEnable", "spawned"}));
  const size_t mark = Journal().size();
  game.Frames(1);
  EXPECT_EQ(JournalSince(mark), (Steps{"Spawned.Start", "Spawned.Update", "Spawned.LateUpdate"}));
}

// An object can be kept from waking either by itself or by an inactive parent.
struct InactiveCase {
  // Becomes the last part of the test's name, so it has to be unique among the cases and hold only
  // letters, digits or underscores.
  const char* how;
  // True switches off the object that carries the recorder, false switches off its parent.
  bool inactiveSelf;
};

class InactiveAtCreationTest : public ::testing::TestWithParam<InactiveCase> {};

TEST_P(InactiveAtCreationTest, WakesOnlyWhenActivatedAndStartsOnTheNextFrame) {
  TestEngine game;
  World& world = game.Scene();
  GameObject* parent = world.Create("Parent");
  GameObject* sleeper = world.Create("Sleeper", parent);
  GameObject* switched = GetParam().inactiveSelf ? sleeper : parent;
  // Must come before AddComponent: on an active object, adding the component would wake it at
  // once.
  switched->SetActive(false);
  sleeper->AddComponent<LifecycleRecorder>();
  game.Frames(2);
  EXPECT_TRUE(Journal().empty());
  // Holds in both cases, since an inactive parent makes the child inactive in the hierarchy even
  // when the child itself was never switched off.
  EXPECT_FALSE(sleeper->ActiveInHierarchy());

  switched->SetActive(true);
  // Waking happens inside SetActive, with no frame needed. Where the parent is switched, the call
  // has to reach down to the child's component.
  EXPECT_EQ(Journal(), (Steps{"Sleeper.Awake", "Sleeper.OnEnable"}));
  game.Frames(1);
  EXPECT_EQ(Journal(), (Steps{"Sleeper.Awake", "Sleeper.OnEnable", "Sleeper.Start",
                              "Sleeper.Update", "Sleeper.LateUpdate"}));

  // Deactivated: OnDisable and no more steps; back on: OnEnable, never a second Awake.
  const size_t mark = Journal().size();
  switched->SetActive(false);
  // A frame passes while the object is off and adds no lines. No frame follows the last switch, so
  // the list ends at OnEnable.
  game.Frames(1);
  switched->SetActive(true);
  EXPECT_EQ(JournalSince(mark), (Steps{"Sleeper.OnDisable", "Sleeper.OnEnable"}));
}

// The lambda turns each case's text into a name suffix, so failures are reported under Self or
// Parent instead of under 0 or 1.
INSTANTIATE_TEST_SUITE_P(Lifecycle, InactiveAtCreationTest,
                         ::testing::Values(InactiveCase{"Self", true},
                                           InactiveCase{"Parent", false}),
                         [](const auto& info) { return std::string(info.param.how); });

TEST(LifecycleTest, AnObjectInactiveInTheSceneFileWakesOnActivation) {
  TestEngine game(R"({"objects": [
    {"name": "Hidden", "active": false, "components": {"LifecycleRecorder": {}}}
  ]})");
  game.Frames(2);
  EXPECT_TRUE(Journal().empty());
  // Activation brings the Awake that loading left out, unlike a component that is merely disabled,
  // which gets its Awake at loading.
  game.Scene().FindByPath("Hidden")->SetActive(true);
  game.Frames(1);
  EXPECT_EQ(Journal(), (Steps{"Hidden.Awake", "Hidden.OnEnable", "Hidden.Start", "Hidden.Update",
                              "Hidden.LateUpdate"}));
}

TEST(LifecycleTest, AComponentAddedToAnInactiveObjectAndDestroyedUnwokenGetsNoOnDestroy) {
  TestEngine game;
  GameObject* hidden = game.Scene().Create("Hidden");
  hidden->SetActive(false);
  // Added while the object is inactive, the recorder never gets Awake. OnDestroy is owed only
  // after an Awake, so the journal stays empty even through the destruction.
  hidden->AddComponent<LifecycleRecorder>();
  game.Scene().Destroy(*hidden);
  game.Frames(1);
  EXPECT_TRUE(Journal().empty());
}

// Counts its own routine's wake-ups and makes a tween, so that destruction can be seen
// stopping both.
class Busy : public Component {
  SALON_COMPONENT(Busy)
 public:
  int ticks = 0;
  bool tweenCompleted = false;
  void Start() override {
    // The routine and the tween come into being only in the first frame, when Start runs. Tests
    // have to run a frame before they count either.
    StartRoutine(Tick());
    // The callback writes into this component through its captured pointer, so it must not run
    // once the component is gone.
    Tweens::Move(Owner(), Vec3(5, 0, 0), 1.0f).OnComplete([this] { tweenCompleted = true; });
  }

 private:
  Routine Tick() {
    // The loop never ends by itself, so a routine count that drops shows that the routine was
    // stopped from outside.
    while (true) {
      // The wait comes before the count, so ticks tells how often the routine was resumed and
      // leaves out its start.
      co_await NextFrame{};
      ++ticks;
    }
  }
};

TEST(DestroyTest, EmptiesReferencesAndStopsRoutinesAndTweensAtTheEndOfTheFrame) {
  TestEngine game;
  World& world = game.Scene();
  GameObject* doomed = world.Create("Doomed");
  GameObject* child = world.Create("Child", doomed);
  Busy* busy = doomed->AddComponent<Busy>();
  bool childTweenCompleted = false;
  Tweens::Scale(*child, 2.0f, 0.5f).OnComplete([&] { childTweenCompleted = true; });
  // Five frames take 5/60 of a second, enough for Start to have run but well short of the tweens'
  // 0.5 and 1 second.
  game.Frames(5);
  // These references can be tested after the destruction, when the plain pointers beside them must
  // no longer be followed.
  const Ref<GameObject> doomedRef = doomed, childRef = child;
  const Ref<Busy> busyRef = busy;
  ASSERT_EQ(world.Routines().Count(), 1u);
  // One is the child's scaling made above, the other the move made by Busy in its Start.
  ASSERT_EQ(world.Tweens().Count(), 2u);

  world.Destroy(*doomed);
  // Still there for the rest of the frame, only marked.
  EXPECT_TRUE(doomedRef);
  // Following the plain pointer is still allowed here, because the object lives until the end of
  // the next frame.
  EXPECT_TRUE(doomed->IsDestroyRequested());
  game.Frames(1);
  EXPECT_FALSE(doomedRef);
  // Only the parent was asked to go. The child goes with it, and so does the component.
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(busyRef);
  EXPECT_EQ(world.FindByPath("Doomed"), nullptr);
  EXPECT_EQ(world.Routines().Count(), 0u);
  // Tweens notice their target's end at their next pass, before anything of theirs runs.
  game.Frames(1);
  EXPECT_EQ(world.Tweens().Count(), 0u);

  game.Frames(60);  // long past both tweens' ends
  // Only the child's flag can be checked. The other one is a field of the destroyed Busy, while
  // this one is a local of the test and outlives the tween.
  EXPECT_FALSE(childTweenCompleted);
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST(DestroyTest, AReferenceToADestroyedObjectStaysEmptyWhenItsSlotIsReused) {
  World world;
  GameObject* first = world.Create("First");
  const Ref<GameObject> ref = first;
  world.Destroy(*first);
  // No engine runs frames here, so the pending destruction has to be carried out by hand before
  // the slot can be used again.
  world.FlushDestroyed(0);
  std::vector<GameObject*> later;
  for (int i = 0; i < 8; ++i) later.push_back(world.Create("Later"));  // one takes the slot
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.Get(), nullptr);
  // A reference whose object is gone compares equal to one that never pointed anywhere.
  EXPECT_TRUE(ref == Ref<GameObject>());
}

TEST(DestroyTest, DelayedDestructionWaitsForTheGameTime) {
  TestEngine game;
  World& world = game.Scene();
  GameObject* doomed = world.Create("Doomed");
  doomed->AddComponent<LifecycleRecorder>();
  const Ref<GameObject> ref = doomed;
  world.Destroy(*doomed, 0.5f);  // asked at t = 0
  game.Frames(29);               // t = 29/60 < 0.5
  EXPECT_TRUE(ref);
  // A delayed request does not mark the object while it waits, whereas a request without delay
  // marks it immediately.
  EXPECT_FALSE(doomed->IsDestroyRequested());
  game.Frames(1);  // t = 0.5
  EXPECT_FALSE(ref);
  EXPECT_EQ(Journal().back(), "Doomed.OnDestroy");
}

TEST(DestroyTest, DestroyingAComponentLeavesItsObjectAndStopsOnlyItsRoutines) {
  TestEngine game;
  World& world = game.Scene();
  GameObject* object = world.Create("Object");
  Busy* first = object->AddComponent<Busy>();
  // Two components of the same type on one object, so stopping routines by object or by type would
  // stop the wrong one as well.
  Busy* second = object->AddComponent<Busy>();
  game.Frames(2);
  ASSERT_EQ(world.Routines().Count(), 2u);
  const Ref<Busy> firstRef = first;
  // The component stays until the end of the next frame, as a destroyed object does, so the checks
  // follow one more frame.
  object->DestroyComponent(*first);
  game.Frames(1);
  EXPECT_FALSE(firstRef);
  EXPECT_EQ(object->GetComponents<Busy>(), std::vector<Busy*>{second});
  EXPECT_EQ(world.Routines().Count(), 1u);
  const int ticks = second->ticks;
  game.Frames(3);
  // Exactly one tick a frame: the surviving routine neither missed a frame nor was resumed twice
  // when its neighbour was removed.
  EXPECT_EQ(second->ticks, ticks + 3);
}

TEST(WorldTest, ASleepingComponentMissesItsFrameStepsAndWakesInItsPlace) {
  TestEngine game;
  World& world = game.Scene();
  // Creation order decides the order of the frame steps: First comes before Second, and must come
  // back to that place after sleeping instead of going to the end.
  auto* first = world.Create("First")->AddComponent<LifecycleRecorder>();
  world.Create("Second")->AddComponent<LifecycleRecorder>();
  game.Frames(1);
  first->SetSleeping(true);
  size_t from = Journal().size();
  game.Frames(1);
  EXPECT_EQ(JournalSince(from), (std::vector<std::string>{"Second.Update", "Second.LateUpdate"}));
  first->SetSleeping(false);
  from = Journal().size();
  game.Frames(1);
  EXPECT_EQ(JournalSince(from),
            (std::vector<std::string>{"First.Update", "Second.Update", "First.LateUpdate",
                                      "Second.LateUpdate"}));
}

// Does one thing in its first Update after being told, to the components after it.
class Stylist : public Component {
  SALON_COMPONENT(Stylist)
 public:
  std::function<void()> next;
  void Update() override {
    if (!next) return;
    // The action is moved out and the field cleared before the call. A moved-from std::function
    // may still hold something, so without the reset a later Update could run the action again.
    const std::function<void()> now = std::move(next);
    next = nullptr;
    now();
  }
};

// The frame steps remember who is due; what an Update changes must still show in the rest of
// the same pass, and every pass after it.
TEST(WorldTest, WhatAnUpdateChangesShowsInTheRestOfThePass) {
  using R = LifecycleRecorder;
  struct Case {
    // Names the case in failure messages.
    const char* what;
    // before: leaves B out of the frame steps, some frames ahead of the change.
    std::function<void(R&, R&)> before, change;
    // The first list is the frame in which the change happens, the second the frame after it.
    // Putting a component to sleep leaves no OnDisable in them, while disabling it does.
    Steps frame, after;
  };
  const Steps both = {"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"};
  const Case cases[] = {
      {"the next one put to sleep",
       nullptr,
       [](R&, R& b) { b.SetSleeping(true); },
       {"A.Update", "A.LateUpdate"},
       {"A.Update", "A.LateUpdate"}},
      {"a sleeping one woken", [](R&, R& b) { b.SetSleeping(true); },
       [](R&, R& b) { b.SetSleeping(false); }, both, both},
      {"the next one disabled",
       nullptr,
       [](R&, R& b) { b.SetEnabled(false); },
       {"B.OnDisable", "A.Update", "A.LateUpdate"},
       {"A.Update", "A.LateUpdate"}},
      {"a started one enabled again",
       [](R&, R& b) { b.SetEnabled(false); },
       [](R&, R& b) { b.SetEnabled(true); },
       {"B.OnEnable", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"},
       both},
      {"the next one destroyed",
       nullptr,
       [](R&, R& b) { b.Owner().GetWorld()->Destroy(b); },
       {"A.Update", "A.LateUpdate", "B.OnDisable", "B.OnDestroy"},
       {"A.Update", "A.LateUpdate"}},
      {"its object put away and taken out",
       nullptr,
       [](R& a, R&) {
         // Both switches happen inside one Update, before A's turn. A has to be back in the pass
         // in time, so it still gets its Update in this frame, and no second Start.
         a.Owner().SetActive(false);
         a.Owner().SetActive(true);
       },
       {"A.OnDisable", "A.OnEnable", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"},
       both},
      {"one made after it all",
       nullptr,
       [](R& a, R&) { a.Owner().GetWorld()->Create("C")->AddComponent<LifecycleRecorder>(); },
       {"C.Awake", "C.OnEnable", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"},
       {"C.Start", "A.Update", "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate",
        "C.LateUpdate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestEngine game;
    World& world = game.Scene();
    // Created first, so its Update runs before those of A and B and the change meets both before
    // their turn. It is no recorder, so its own steps leave no lines.
    auto* stylist = world.Create("Stylist")->AddComponent<Stylist>();
    auto* a = world.Create("A")->AddComponent<LifecycleRecorder>();
    auto* b = world.Create("B")->AddComponent<LifecycleRecorder>();
    // Lets A and B get their Start out of the way, so that a Start in the expected lists can only
    // come from an object made later.
    game.Frames(2);
    if (c.before) {
      c.before(*a, *b);
      // Taken after the preparation, so an OnDisable caused by it is not counted. The frame then
      // shows that B is really out of the steps before the change is made.
      const size_t from = Journal().size();
      game.Frames(1);
      EXPECT_EQ(JournalSince(from), (Steps{"A.Update", "A.LateUpdate"}));
    }
    // The action only runs inside the next frame, in the middle of the Update pass. Calling the
    // change directly here would test a change between frames instead.
    stylist->next = [&] { c.change(*a, *b); };
    size_t from = Journal().size();
    game.Frames(1);
    EXPECT_EQ(JournalSince(from), c.frame);
    from = Journal().size();
    game.Frames(1);
    // In the case that makes C, its Start leads the list although C comes last in the order,
    // because Starts run before the Updates.
    EXPECT_EQ(JournalSince(from), c.after);
  }
}

TEST(WorldTest, FindsByNameAndPathAndTypeInHierarchyOrder) {
  World world;
  GameObject* salon = world.Create("Salon");
  GameObject* chair = world.Create("Chair", salon);
  // A second Chair, one level deeper. FindByName has to return the other one, which comes earlier
  // in the hierarchy.
  GameObject* hiddenChair = world.Create("Chair", world.Create("Back", salon));
  // Switching off Back also hides the chair below it, so the recorder added next counts as
  // inactive although its own object was never switched off.
  hiddenChair->Parent()->SetActive(false);
  hiddenChair->AddComponent<LifecycleRecorder>();
  LifecycleRecorder* visible = world.Create("Mirror", salon)->AddComponent<LifecycleRecorder>();

  EXPECT_EQ(world.FindByName("Chair"), chair);
  EXPECT_EQ(world.FindByPath("Salon/Back/Chair"), hiddenChair);  // inactive ones too
  EXPECT_EQ(world.FindByPath("Salon/Nowhere"), nullptr);
  // Inactive objects are skipped by default. Otherwise the hidden chair's recorder, which comes
  // before the mirror in the hierarchy, would be found.
  EXPECT_EQ(world.FindFirstObjectOfType<LifecycleRecorder>(), visible);
  EXPECT_EQ(world.FindObjectsOfType<LifecycleRecorder>(true).size(), 2u);
  // The path starts below the object asked, so it leaves out the object's own name.
  EXPECT_EQ(salon->Find("Back/Chair"), hiddenChair);
  EXPECT_EQ(hiddenChair->Path(), "Salon/Back/Chair");
}

TEST(WorldTest, ReparentingKeepsTheWorldPoseUnlessToldNotTo) {
  World world;
  GameObject* shelf = world.Create("Shelf");
  shelf->SetLocalPosition(Vec3(10, 0, 0));
  shelf->SetLocalScale(Vec3(2));
  GameObject* bottle = world.Create("Bottle");
  bottle->SetLocalPosition(Vec3(12, 4, 0));

  // To stay in place the bottle gets new local values: (12 - 10) / 2 = 1 and 4 / 2 = 2 for the
  // position, and a local scale of one half, which the shelf's 2 brings back to 1.
  bottle->SetParent(shelf);
  EXPECT_EQ(bottle->Position(), Vec3(12, 4, 0));
  EXPECT_EQ(bottle->LocalPosition(), Vec3(1, 2, 0));
  EXPECT_EQ(bottle->LossyScale(), Vec3(1));

  // With false the local values stay and the world pose changes: the local (1, 2, 0) now counts
  // from the origin. The bottle also joins the end of the list of roots.
  bottle->SetParent(nullptr, false);
  EXPECT_EQ(bottle->Position(), Vec3(1, 2, 0));
  EXPECT_EQ(world.Roots().back(), bottle);

  shelf->SetParent(shelf);  // a loop is refused
  EXPECT_EQ(shelf->Parent(), nullptr);
}

// What is kept by transform version (a collider's placed shape) must see every move of an
// ancestor, also when the child's position was read in between without its world matrix.
TEST(WorldTest, AChildsTransformVersionMovesOnWithEveryMoveOfItsParent) {
  World world;
  GameObject* cart = world.Create("Cart");
  GameObject* basket = world.Create("Basket");
  basket->SetParent(cart, false);
  basket->SetLocalPosition(Vec3(1, 0, 0));

  uint64_t seen = basket->TransformVersion();
  for (const float x : {2.0f, 5.0f, 9.0f}) {
    cart->SetPosition(Vec3(x, 0, 0));
    // Reading the position here is part of the test: it must not use up the change that the
    // version has yet to show.
    EXPECT_EQ(basket->Position(), Vec3(x + 1, 0, 0));
    const uint64_t now = basket->TransformVersion();
    EXPECT_NE(now, seen) << "the move to " << x;
    seen = now;
  }
  EXPECT_EQ(basket->TransformVersion(), seen) << "nothing moved";
}

// The physics step checks every collider's version as it stands, without its matrix: any
// move since a TransformVersion must show, however many moves came in between unread.
TEST(WorldTest, TheVersionAsItStandsTellsEveryMoveSinceTheLastVersionAskedFor) {
  struct Case {
    const char* name;
    void (*move)(GameObject& room, GameObject& cart, GameObject& basket);
    // Whether the version must differ afterwards. A mere read must not move it, or unchanged
    // objects would be handled as moved.
    bool moved;
  };
  const Case cases[] = {
      {"nothing", [](GameObject&, GameObject&, GameObject&) {}, false},
      {"itself",
       [](GameObject&, GameObject&, GameObject& b) {
         b.SetLocalPosition({3, 0, 0});
       },
       true},
      {"its parent",
       [](GameObject&, GameObject& c, GameObject&) {
         c.SetPosition({4, 0, 0});
       },
       true},
      {"the top, twice unread",
       [](GameObject& r, GameObject&, GameObject&) {
         // Two changes two levels above the basket, with no read in between: the second must not
         // cancel or hide the first.
         r.SetLocalScale(Vec3(2));
         r.SetLocalEulerAngles({0, 90, 0});
       },
       true},
      {"itself, then its parent",
       [](GameObject&, GameObject& c, GameObject& b) {
         b.SetLocalRotation(FromEuler({0, 30, 0}));
         c.SetLocalPosition({0, 1, 0});
       },
       true},
      {"a new parent", [](GameObject& r, GameObject&, GameObject& b) { b.SetParent(&r, false); },
       true},
      {"its position read, nothing moved",
       [](GameObject&, GameObject&, GameObject& b) { (void)b.Position(); }, false},
  };
  for (const Case& c : cases) {
    World world;
    GameObject* room = world.Create("Room");
    GameObject* cart = world.Create("Cart", room);
    GameObject* basket = world.Create("Basket", cart);
    // An earlier move left unread, as a step finds most objects.
    room->SetPosition({1, 0, 0});
    // Asking for the full version takes in the room's move, so from here on only the case's own
    // change can make a difference.
    const uint64_t seen = basket->TransformVersion();
    EXPECT_EQ(basket->TransformVersionAsIs(), seen) << c.name;
    c.move(*room, *cart, *basket);
    // The version as it stands is read before anyone asks for the full one again, so it has to
    // reveal the change by itself.
    EXPECT_EQ(basket->TransformVersionAsIs() != seen, c.moved) << c.name;
    EXPECT_EQ(basket->TransformVersion(), basket->TransformVersionAsIs()) << c.name;
  }
}

// What is kept in step with a watched object's local position (a UI element's layout) hears
// of every write of the position or of the parent, once until it looks again, and of nothing
// else.
TEST(WorldTest, AWatchedObjectIsNotedOnceForAnyWriteOfItsPositionOrParent) {
  struct Case {
    const char* name;
    void (*change)(GameObject& shelf, GameObject& bottle);
    // A new parent counts even when the local position keeps its numbers, because those numbers
    // then mean another place.
    bool noted;
  };
  const Case cases[] = {
      {"nothing", [](GameObject&, GameObject&) {}, false},
      {"its local position",
       [](GameObject&, GameObject& b) {
         b.SetLocalPosition({1, 2, 3});
       },
       true},
      {"its position, twice",
       [](GameObject&, GameObject& b) {
         b.SetPosition({4, 0, 0});
         b.SetPosition({5, 0, 0});
       },
       true},
      {"a new parent, keeping its place", [](GameObject& s, GameObject& b) { b.SetParent(&s); },
       true},
      {"a new parent, as it stands", [](GameObject& s, GameObject& b) { b.SetParent(&s, false); },
       true},
      {"a turn and a new scale",
       [](GameObject&, GameObject& b) {
         b.SetLocalEulerAngles({0, 90, 0});
         b.SetLocalScale(Vec3(2));
       },
       false},
      {"its parent moved",
       [](GameObject& s, GameObject&) {
         // This moves the bottle in the world but leaves its local position alone, and only the
         // latter is watched.
         s.SetPosition({0, 7, 0});
       },
       false},
  };
  for (const Case& c : cases) {
    World world;
    GameObject* shelf = world.Create("Shelf");
    GameObject* bottle = world.Create("Bottle");
    GameObject* jar = world.Create("Jar");  // never watched
    bottle->WatchPosition();
    std::vector<std::string> noted;
    // Taking the moves also empties the list, so a second look straight afterwards must find
    // nothing.
    auto look = [&] {
      noted.clear();
      world.TakeWatchedMoves([&](GameObject& o) { noted.push_back(o.Name()); });
    };
    c.change(*shelf, *bottle);
    // A write to an unwatched object in the same round, which must not turn up beside the bottle.
    jar->SetLocalPosition({9, 9, 9});
    look();
    EXPECT_EQ(noted, c.noted ? std::vector<std::string>{"Bottle"} : std::vector<std::string>{})
        << c.name;
    look();
    EXPECT_TRUE(noted.empty()) << c.name << ": noted again with nothing new";
    // Watched again after each look.
    bottle->SetLocalPosition({0, 0, 1});
    look();
    EXPECT_EQ(noted, std::vector<std::string>{"Bottle"}) << c.name << ": the next write";
  }
}

// What is worked out from which components an object has (a UI element's neighbours) is
// kept while the count stands.
TEST(WorldTest, EveryChangeToAnObjectsComponentsMovesItsCountOn) {
  World world;
  GameObject* shelf = world.Create("Shelf");
  GameObject* bottle = world.Create("Bottle", shelf);
  uint32_t seen = shelf->ComponentChanges();
  // Compares with the count at the previous call and then remembers the new one, so each check
  // covers only what happened since the last.
  auto changed = [&] {
    const uint32_t now = shelf->ComponentChanges();
    const bool moved = now != seen;
    seen = now;
    return moved;
  };
  auto* recorder = shelf->AddComponent<LifecycleRecorder>();
  EXPECT_TRUE(changed()) << "added";
  // One removal moves the count twice: at the request, and again when the flush takes the
  // component away. A result kept between the two is therefore out of date after the flush.
  world.Destroy(*recorder);
  EXPECT_TRUE(changed()) << "asked to be destroyed";
  world.FlushDestroyed(0);
  EXPECT_TRUE(changed()) << "removed";
  bottle->AddComponent<LifecycleRecorder>();
  shelf->SetLocalPosition({1, 0, 0});
  world.FlushDestroyed(0);
  EXPECT_FALSE(changed()) << "a child's component, a move, nothing to remove";
}

TEST(WorldTest, AWatchedObjectDestroyedBeforeTheLookIsNotVisited) {
  World world;
  GameObject* bottle = world.Create("Bottle");
  bottle->WatchPosition();
  bottle->SetLocalPosition({1, 0, 0});
  world.Destroy(*bottle);
  // The bottle is already noted as moved when it is freed, so the note must go with it. Otherwise
  // the look would hand out an object that no longer exists.
  world.FlushDestroyed(0);
  int visits = 0;
  world.TakeWatchedMoves([&](GameObject&) { ++visits; });
  EXPECT_EQ(visits, 0);
}

TEST(WorldTest, AWorldRotationFollowsEveryTurnAboveItWhetherReadBetweenOrNot) {
  World world;
  GameObject* room = world.Create("Room");
  GameObject* chair = world.Create("Chair", room);
  GameObject* seat = world.Create("Seat", chair);
  chair->SetLocalEulerAngles(Vec3(0, 30, 0));
  seat->SetLocalEulerAngles(Vec3(10, 0, 0));
  // Works out the rotation anew from the local ones, outermost first, as a measure for the stored
  // result. It holds only while the seat hangs below the chair.
  auto expected = [&] {
    return glm::normalize(glm::normalize(room->LocalRotation() * chair->LocalRotation()) *
                          seat->LocalRotation());
  };
  // A quaternion and its negative mean the same rotation, so the size of the dot product is
  // compared with 1 and its sign ignored.
  auto near = [](const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)) > 1 - 1e-6f; };
  EXPECT_TRUE(near(seat->Rotation(), expected()));
  // Two turns with no read between, a turn of the parent after the seat was read, a turn of
  // the seat itself, a move to another parent.
  room->SetLocalEulerAngles(Vec3(0, 90, 0));
  // Replaces the turn before it instead of adding to it: the room ends at 45 degrees, not 135.
  room->SetLocalEulerAngles(Vec3(0, 45, 0));
  EXPECT_TRUE(near(seat->Rotation(), expected()));
  chair->SetLocalEulerAngles(Vec3(0, -60, 0));
  EXPECT_TRUE(near(seat->Rotation(), expected()));
  seat->SetLocalEulerAngles(Vec3(0, 0, 20));
  EXPECT_TRUE(near(seat->Rotation(), expected()));
  EXPECT_TRUE(near(seat->Forward(), expected() * Vec3(0, 0, 1)));
  const Quat before = seat->Rotation();
  seat->SetParent(room);  // keeps its world pose
  EXPECT_TRUE(near(seat->Rotation(), before));
  // With the room turned back to zero, nothing above the seat turns it any more, so its world
  // rotation must equal its local one. A leftover link to the chair would show here.
  room->SetLocalEulerAngles(Vec3(0, 0, 0));
  EXPECT_TRUE(near(seat->Rotation(), seat->LocalRotation()));
}

}  // namespace
}  // namespace platform
