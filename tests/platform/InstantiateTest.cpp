// Template copies: every component and field is copied, and references inside the copied
// tree point into the copy while references to anything outside are kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/TestSupport.h"
#include "platform/scene/SceneEvent.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/World.h"

namespace platform {
namespace {

// A small component to be copied, referred to and called. Its size can be set from a file, and
// Open can be called by name through a SceneEvent.
class CopyLid : public Component {
  SALON_COMPONENT(CopyLid)
 public:
  int32_t size = 0;
  void Open() { ++opened; }
  // Left out of Declare: it only counts the calls, to show which copy was reached.
  int opened = 0;
  template <class F>
  static void Declare(F& f) {
    // The declared name is the key used in the JSON below, and the method's name is the second
    // half of "CopyLid.Open".
    f.Field("size", &CopyLid::size);
    f.Method("Open", &CopyLid::Open);
  }
};

// Holds a reference of each kind a copy must redirect: to an object, to a component, in a list and
// inside an event's call. The plain weight shows that ordinary values come along as well.
class CopyLinker : public Component {
  SALON_COMPONENT(CopyLinker)
 public:
  Ref<GameObject> self, inner, outside, prototype;
  Ref<CopyLid> lid;
  std::vector<Ref<GameObject>> list;
  SceneEvent onOpen;
  float weight = 0;
  // What Awake saw: the copy's fields must be in place before it wakes.
  std::string innerSeenInAwake;

  template <class F>
  static void Declare(F& f) {
    f.Field("self", &CopyLinker::self);
    f.Field("inner", &CopyLinker::inner);
    f.Field("outside", &CopyLinker::outside);
    f.Field("prototype", &CopyLinker::prototype);
    f.Field("lid", &CopyLinker::lid);
    f.Field("list", &CopyLinker::list);
    f.Field("onOpen", &CopyLinker::onOpen);
    f.Field("weight", &CopyLinker::weight);
  }
  // Notes the path at the moment of waking. "nothing" would mean that Awake ran before the
  // references were filled in.
  void Awake() override { innerSeenInAwake = inner ? inner->Path() : "nothing"; }
};

class InstantiateTest : public ::testing::Test {
 protected:
  InstantiateTest() {
    // Runs again for each test of the fixture, so registering the same type more than once must be
    // allowed.
    TypeRegistry::Get().Register<CopyLid>();
    TypeRegistry::Get().Register<CopyLinker>();
  }
};

TEST_F(InstantiateTest, InnerReferencesPointIntoTheCopyAndOuterOnesStay) {
  // Objects in a Prototypes world serve as patterns to copy, and their components are not woken.
  World prototypes(World::Kind::Prototypes, "templates");
  World scene;
  GameObject* counter = scene.Create("Counter");

  GameObject* box = prototypes.Create("Box");
  GameObject* lidObject = prototypes.Create("Lid", box);
  lidObject->SetLocalPosition(Vec3(0, 0.5f, 0));
  // The lid is switched off, and its component disabled below, so that a copy which fell back to
  // the defaults would show.
  lidObject->SetActive(false);
  CopyLid* lid = lidObject->AddComponent<CopyLid>();
  lid->size = 3;
  lid->SetEnabled(false);
  auto* linker = box->AddComponent<CopyLinker>();
  linker->self = box;
  linker->inner = lidObject;
  linker->lid = lid;
  linker->outside = counter;
  // Inner, outer and root objects are mixed, so each entry must be decided on its own and keep its
  // place.
  linker->list = {lidObject, counter, box};
  linker->onOpen.calls = {SceneCall{lidObject, "CopyLid.Open"}};
  linker->weight = 2.5f;

  GameObject* copy = scene.Instantiate(*box);
  ASSERT_NE(copy, box);
  GameObject* copiedLid = copy->Find("Lid");
  ASSERT_NE(copiedLid, nullptr);
  ASSERT_NE(copiedLid, lidObject);
  auto* copiedLinker = copy->GetComponent<CopyLinker>();
  ASSERT_NE(copiedLinker, nullptr);
  ASSERT_NE(copiedLinker, linker);

  // The root is part of the copied tree too, so a reference to the box itself becomes one to the
  // copy.
  EXPECT_EQ(copiedLinker->self, copy);
  EXPECT_EQ(copiedLinker->inner, copiedLid);
  EXPECT_EQ(copiedLinker->lid, copiedLid->GetComponent<CopyLid>());
  // The counter is outside the box, and the copy goes on pointing at the very same object.
  EXPECT_EQ(copiedLinker->outside, counter);
  EXPECT_EQ(copiedLinker->list, (std::vector<Ref<GameObject>>{copiedLid, counter, copy}));
  ASSERT_EQ(copiedLinker->onOpen.calls.size(), 1u);
  EXPECT_EQ(copiedLinker->onOpen.calls[0].object, copiedLid);
  EXPECT_EQ(copiedLinker->weight, 2.5f);
  EXPECT_EQ(copiedLinker->innerSeenInAwake, "Box/Lid");

  // Plain values, pose, activation and enabled flags come along; the original is untouched.
  EXPECT_EQ(copiedLid->GetComponent<CopyLid>()->size, 3);
  EXPECT_FALSE(copiedLid->GetComponent<CopyLid>()->Enabled());
  EXPECT_FALSE(copiedLid->ActiveSelf());
  EXPECT_EQ(copiedLid->LocalPosition(), Vec3(0, 0.5f, 0));
  // Redirecting must happen in the copy alone; the prototype still points at its own lid.
  EXPECT_EQ(linker->inner, lidObject);
  EXPECT_EQ(linker->self, box);
  EXPECT_EQ(copy->GetWorld(), &scene);
  EXPECT_EQ(copiedLid->GetWorld(), &scene);

  // A scene binding of the copy calls the copy's component.
  copiedLid->SetActive(true);
  // The lid's object is active by now but its component is still disabled, and the call reaches it
  // all the same.
  copiedLinker->onOpen.Invoke();
  EXPECT_EQ(copiedLid->GetComponent<CopyLid>()->opened, 1);
  EXPECT_EQ(lid->opened, 0);
}

TEST_F(InstantiateTest, ACopyOfASceneObjectKeepsReferencesToItsSiblings) {
  World scene;
  GameObject* shelf = scene.Create("Shelf");
  GameObject* bottle = scene.Create("Bottle", shelf);
  GameObject* mirror = scene.Create("Mirror");
  auto* linker = bottle->AddComponent<CopyLinker>();
  linker->self = bottle;
  linker->outside = mirror;
  linker->inner = shelf;  // the parent is outside a copy of the bottle

  // Copies only the bottle and hangs the copy under the shelf. "Inside" means the bottle's own
  // subtree, so its parent and its sibling objects count as outside.
  GameObject* copy = scene.Instantiate(*bottle, shelf);
  auto* copied = copy->GetComponent<CopyLinker>();
  EXPECT_EQ(copy->Parent(), shelf);
  EXPECT_EQ(copied->self, copy);
  EXPECT_EQ(copied->outside, mirror);
  EXPECT_EQ(copied->inner, shelf);
  // The bottle and its copy.
  EXPECT_EQ(shelf->ChildCount(), 2u);
}

TEST_F(InstantiateTest, TemplateFilesResolveDotPathsAndCopiesInScenesAreRemapped) {
  testsupport::TempDir assetsDir;
  // Paths in a template start from its own root: "." is the Station, and "./Tray" and "Tray" are
  // the same child. "lid" names an object too, but its field is a component reference, so it
  // resolves to the CopyLid on the Tray. "@Comb" names another template.
  assetsDir.Write("templates/Station.json", R"({
    "name": "Station",
    "components": {"CopyLinker": {"self": ".", "inner": "./Tray", "lid": "Tray",
                                  "prototype": "@Comb", "weight": 4}},
    "children": [{"name": "Tray", "components": {"CopyLid": {"size": 7}}}]
  })");
  assetsDir.Write("templates/Comb.json", R"({"name": "Comb"})");
  // Left sets a field of the template's root component and points it at a scene object. Right
  // reaches a child through "overrides", keyed by the child's path.
  assetsDir.Write("scenes/Shop.json", R"({"objects": [
    {"name": "Counter"},
    {"name": "Left", "template": "@Station", "position": [-2, 0, 0],
     "components": {"CopyLinker": {"outside": "Counter"}}},
    {"name": "Right", "template": "@Station", "position": [2, 0, 0],
     "overrides": {"Tray": {"components": {"CopyLid": {"size": 9}}}}}
  ]})");
  AssetDatabase assets(assetsDir.Path());
  World scene;
  scene.BeginLoading();
  std::vector<LoadError> errors;
  SceneLoader loader(assets);
  ASSERT_TRUE(loader.LoadScene("scenes/Shop.json", scene, errors));
  scene.EndLoading();
  // A loading error fails the test with its own text, which tells more than the comparisons that
  // would fail after it.
  for (const LoadError& e : errors) ADD_FAILURE() << e.Text();

  GameObject* prototype = assets.Template("Station", errors);
  // The copies are compared with this pointer, so asking for a template must give the one shared
  // prototype and not a new one at each call.
  GameObject* comb = assets.Template("Comb", errors);
  for (const char* name : {"Left", "Right"}) {
    SCOPED_TRACE(name);
    GameObject* station = scene.FindByPath(name);
    ASSERT_NE(station, nullptr);
    auto* linker = station->GetComponent<CopyLinker>();
    ASSERT_NE(linker, nullptr);
    EXPECT_EQ(linker->self, station);
    EXPECT_EQ(linker->inner, station->Find("Tray"));
    EXPECT_EQ(linker->lid, station->Find("Tray")->GetComponent<CopyLid>());
    EXPECT_EQ(linker->prototype, comb);  // a template lies outside every copy
    EXPECT_EQ(linker->weight, 4);
    // The path starts with "Left" or "Right" and not "Station", so the copy already had its scene
    // name when it woke.
    EXPECT_EQ(linker->innerSeenInAwake, std::string(name) + "/Tray");
  }
  EXPECT_EQ(scene.FindByPath("Left")->GetComponent<CopyLinker>()->outside,
            scene.FindByPath("Counter"));
  // Only Left was given an outside object. Finding it here as well would mean that Left's data had
  // leaked into the template.
  EXPECT_FALSE(scene.FindByPath("Right")->GetComponent<CopyLinker>()->outside);
  EXPECT_EQ(scene.FindByPath("Left/Tray")->GetComponent<CopyLid>()->size, 7);
  // Right's override replaces 7 with 9 in its own Tray, while Left and the template keep 7.
  EXPECT_EQ(scene.FindByPath("Right/Tray")->GetComponent<CopyLid>()->size, 9);
  EXPECT_EQ(prototype->Find("Tray")->GetComponent<CopyLid>()->size, 7);
  EXPECT_EQ(scene.FindByPath("Right")->LocalPosition(), Vec3(2, 0, 0));
  // Names an object inside a template by the template's "@" name and the path below its root.
  EXPECT_EQ(assets.PrototypeName(*prototype->Find("Tray")), "@Station/Tray");
}

// Notes where its object stands when it wakes.
class CopyPlacement : public Component {
  SALON_COMPONENT(CopyPlacement)
 public:
  // Starts at a place that is not used in the test, so a component that never woke can be told
  // from one that woke at the origin.
  Vec3 positionInAwake{-1};
  void Awake() override { positionInAwake = Owner().Position(); }
};

TEST_F(InstantiateTest, APlacedCopyAlreadyStandsInPlaceWhenItWakes) {
  TypeRegistry::Get().Register<CopyPlacement>();
  World prototypes(World::Kind::Prototypes);
  World scene;
  GameObject* box = prototypes.Create("Box");
  box->AddComponent<CopyPlacement>();
  // The place is given with the call because Awake runs within it: a position set afterwards would
  // come too late for Awake to see.
  GameObject* copy = scene.Instantiate(*box, Vec3(3, 0, 1), FromEuler(Vec3(0, 90, 0)));
  EXPECT_EQ(copy->Position(), Vec3(3, 0, 1));
  EXPECT_EQ(copy->GetComponent<CopyPlacement>()->positionInAwake, Vec3(3, 0, 1));
  EXPECT_EQ(box->GetComponent<CopyPlacement>()->positionInAwake, Vec3(-1));  // never woken
}

}  // namespace
}  // namespace platform
