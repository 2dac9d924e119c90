/*
 * Exercises scene loading end to end: a test writes JSON scenes, templates and asset libraries
 * into a temporary folder, loads them into a real world, then compares objects, component fields
 * and error lines with literal expectations. A probe component with many kinds of declared field
 * is the target, so one load covers number, colour, enum, list, reference and event reading.
 * Library files have to be on disk before the load starts, because the load helper reads them
 * first and the scene second. Problems from both stages gather in one list, in the order they are
 * found. A load can succeed and still report problems, so the tests look at the list as well as
 * the returned bool.
 */
#include "platform/scene/SceneLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/TestSupport.h"
#include "platform/scene/Pulse.h"
#include "platform/scene/SceneEvent.h"
#include "platform/scene/TypeRegistry.h"

namespace platform {
namespace {

enum class Shade { Natural, Copper, Violet };
// Gives the first and last enumerators as the accepted range, here 0 to 2. Scenes write the enum
// as a number, so 2 reads as Violet while 42 is refused with "not one of 0..2". A new enumerator
// after Violet needs this line and that expected text changed together.
SALON_ENUM_RANGE_FREE(Shade, Natural, Violet)

// An asset kind of the tests' own, read from the asset library folder test-dyes/.
class TestDye : public Asset {
 public:
  // This word appears in the loader's messages, as in "no dye named" and "unknown field of a dye",
  // so changing it changes the expected lines below.
  static constexpr const char* kKind = "dye";
  using Asset::Asset;
  const char* Kind() const override { return kKind; }
  Color colour;
  template <class F>
  static void Declare(F& f) {
    // The string is the JSON key. A key that is not declared here, such as "glow" in the library
    // test, is reported as an unknown field.
    f.Field("colour", &TestDye::colour);
  }
};

// Element type of a list field: a plain struct, neither component nor asset, that becomes readable
// by having its own Declare. An entry written as {} keeps the defaults given here.
struct LoadSeat {
  Vec3 place{0};
  bool taken = false;
  template <class F>
  static void Declare(F& f) {
    f.Field("place", &LoadSeat::place);
    f.Field("taken", &LoadSeat::taken);
  }
};

// One field of each kind a scene file can set.
class LoadProbe : public Component {
  SALON_COMPONENT(LoadProbe)
 public:
  bool flag = false;
  int32_t count = 0;
  float speed = 0;
  std::string label;
  Vec3 offset{0};
  Color tint;
  Shade shade = Shade::Natural;
  std::vector<int32_t> prices;
  std::vector<LoadSeat> seats;
  Ref<GameObject> target;
  std::vector<Ref<GameObject>> marks;
  Ref<LoadProbe> partner;
  Ref<TestDye> dye;
  // Holds two separate lists: calls, filled from the scene file, and listeners, added by code.
  SceneEvent onTap;
  // Left out of Declare, so a scene cannot set it; only Ping changes it, which makes it a count of
  // the calls that really arrived.
  int pings = 0;
  void Ping() { ++pings; }

  // Ties JSON keys to members. The visitor type is a template parameter, so the same list can
  // serve any reader that offers Field and Method. A member added above stays unknown to scene
  // files until it is listed here.
  template <class F>
  static void Declare(F& f) {
    f.Field("flag", &LoadProbe::flag);
    f.Field("count", &LoadProbe::count);
    f.Field("speed", &LoadProbe::speed);
    f.Field("label", &LoadProbe::label);
    f.Field("offset", &LoadProbe::offset);
    f.Field("tint", &LoadProbe::tint);
    f.Field("shade", &LoadProbe::shade);
    f.Field("prices", &LoadProbe::prices);
    f.Field("seats", &LoadProbe::seats);
    f.Field("target", &LoadProbe::target);
    f.Field("marks", &LoadProbe::marks);
    f.Field("partner", &LoadProbe::partner);
    f.Field("dye", &LoadProbe::dye);
    f.Field("onTap", &LoadProbe::onTap);
    // Makes the method bindable from a scene as "LoadProbe.Ping". A name not declared this way,
    // such as "LoadProbe.Ring", produces an error line instead of a call.
    f.Method("Ping", &LoadProbe::Ping);
  }
};

// The test framework builds a new fixture for each test, so folder, database, world and error list
// start fresh. The type registrations are reached through static calls and run again with each
// fixture, so registering a type repeatedly has to be accepted.
class SceneLoaderTest : public ::testing::Test {
 protected:
  SceneLoaderTest() {
    TypeRegistry::Get().Register<LoadProbe>();
    // The folder is relative to the asset root. The registration has to precede LoadLibraries,
    // which Load calls later, or the dye files would have no type to be read as.
    AssetDatabase::RegisterType<TestDye>("test-dyes");
    RegisterPlatformTypes();
  }

  // Loads text as scenes/Test.json; the world is left loaded (awake) for inspection.
  bool Load(const std::string& text) {
    // Templates and dyes a test needs must already be written when this helper is called, since
    // the libraries are read right after the scene file is saved. Their problems therefore come
    // before the scene's in errors.
    assetsDir.Write("scenes/Test.json", text);
    assets.LoadLibraries(errors);
    // Loading runs between BeginLoading and EndLoading. The result is kept in a variable so that
    // EndLoading also runs after a failed load, leaving the world fit to inspect either way.
    world.BeginLoading();
    SceneLoader loader(assets);
    const bool loaded = loader.LoadScene("scenes/Test.json", world, errors);
    world.EndLoading();
    return loaded;
  }
  // Flattens the errors to text in their original order, so one comparison checks wording, count
  // and sequence, and a mismatch prints readable lines.
  std::vector<std::string> ErrorLines() const {
    std::vector<std::string> lines;
    for (const LoadError& e : errors) lines.push_back(e.Text());
    return lines;
  }

  // Declaration order matters. The folder must exist before the database takes its path, and
  // destruction runs in reverse: the world goes first, while the assets its components refer to
  // still exist, and the folder goes last.
  testsupport::TempDir assetsDir;
  AssetDatabase assets{assetsDir.Path()};
  World world;
  std::vector<LoadError> errors;
};

TEST_F(SceneLoaderTest, ReadsEveryKindOfFieldAndThePose) {
  // Chair refers to Mirror, which comes later in the file, so references can only be resolved
  // after the objects have been created.
  ASSERT_TRUE(Load(R"({"objects": [
    {"name": "Salon", "children": [
      {"name": "Chair", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
       "components": {"LoadProbe": {
         "flag": true, "count": -4, "speed": 1.5, "label": "window seat",
         "offset": [0.5, 0, -1], "tint": "#ff800040", "shade": 2, "prices": [10, 20],
         "seats": [{"place": [1, 0, 0], "taken": true}, {}],
         "target": "Salon/Mirror", "partner": "Salon/Mirror"}}},
      {"name": "Mirror", "active": false, "scale": [1, 2, 3],
       "components": {"LoadProbe": {"enabled": false, "tint": [0, 0.5, 1]}}}
    ]}
  ]})"));
  EXPECT_EQ(ErrorLines(), std::vector<std::string>{});

  GameObject* chair = world.FindByPath("Salon/Chair");
  // Mirror is inactive, and the path lookup still has to find it.
  GameObject* mirror = world.FindByPath("Salon/Mirror");
  ASSERT_NE(chair, nullptr);
  ASSERT_NE(mirror, nullptr);
  EXPECT_EQ(chair->LocalPosition(), Vec3(1, 2, 3));
  EXPECT_NEAR(chair->LocalEulerAngles().y, 90, 1e-3);
  // A single number for scale applies to all three axes: 2 becomes (2, 2, 2), whereas Mirror's
  // array sets each axis by itself.
  EXPECT_EQ(chair->LocalScale(), Vec3(2));
  EXPECT_EQ(mirror->LocalScale(), Vec3(1, 2, 3));
  EXPECT_FALSE(mirror->ActiveSelf());

  const LoadProbe& probe = *chair->GetComponent<LoadProbe>();
  EXPECT_TRUE(probe.flag);
  EXPECT_EQ(probe.count, -4);
  EXPECT_EQ(probe.speed, 1.5f);
  EXPECT_EQ(probe.label, "window seat");
  EXPECT_EQ(probe.offset, Vec3(0.5f, 0, -1));
  // Hex pairs are divided by 255: ff gives 1, 80 gives 128/255, 00 gives 0, and the fourth pair,
  // 40, gives an alpha of 64/255.
  EXPECT_EQ(probe.tint, (Color{1, 128 / 255.0f, 0, 64 / 255.0f}));
  EXPECT_EQ(probe.shade, Shade::Violet);
  EXPECT_EQ(probe.prices, (std::vector<int32_t>{10, 20}));
  ASSERT_EQ(probe.seats.size(), 2u);
  EXPECT_EQ(probe.seats[0].place, Vec3(1, 0, 0));
  EXPECT_TRUE(probe.seats[0].taken);
  EXPECT_FALSE(probe.seats[1].taken);
  // Both fields hold the same path "Salon/Mirror". The field's type decides the result: the object
  // itself here, its LoadProbe on the next line.
  EXPECT_EQ(probe.target, mirror);
  EXPECT_EQ(probe.partner, mirror->GetComponent<LoadProbe>());
  EXPECT_FALSE(mirror->GetComponent<LoadProbe>()->Enabled());
  // A colour may also be an array of numbers. With three of them, alpha is 1.
  EXPECT_EQ(mirror->GetComponent<LoadProbe>()->tint, (Color{0, 0.5f, 1, 1}));
}

// Each broken scene and the one line it must produce: file, object path, field, problem.
struct BrokenCase {
  // Used as the generated test's name, so it must be unique in the table and contain only letters,
  // digits or underscores.
  const char* what;
  const char* scene;
  const char* line;
};

// The parameter interface is mixed in separately because the fixture already derives from the
// framework's Test class.
class BrokenSceneTest : public SceneLoaderTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSceneTest, NamesTheFileObjectAndField) {
  Load(GetParam().scene);
  // Comparing with a one-element list also fails when a mistake sets off further messages, so each
  // case proves that one error gives one line.
  EXPECT_EQ(ErrorLines(), std::vector<std::string>{GetParam().line});
}

// A part that does not apply is printed as "-": a nameless object has no path, and malformed JSON
// has neither path nor field. JSON positions count from 1. In MalformedJson, the second line has
// two spaces, then the brace in column 3, the comma in 19 and the unexpected brace in 20;
// TruncatedJson stops after column 18, so the end is reported at 19. For arrays, the message
// quotes the offending element, as with 1e39 in [2800, 1e39, 0]. That number exceeds what a float
// can hold, yet gets the same range message as 1e30, which fits.
INSTANTIATE_TEST_SUITE_P(
    SceneLoader, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{"UnknownComponent",
                   R"({"objects": [{"name": "Salon", "children": [
                        {"name": "Chair", "components": {"Sofa": {}}}]}]})",
                   "scenes/Test.json: Salon/Chair: Sofa: unknown component type"},
        BrokenCase{"UnknownField",
                   R"({"objects": [{"name": "Chair", "components": {"Pulse": {"speeed": 1}}}]})",
                   "scenes/Test.json: Chair: Pulse.speeed: unknown field"},
        BrokenCase{"WrongTypeNumber",
                   R"({"objects": [{"name": "Chair",
                        "components": {"Pulse": {"interval": "soon"}}}]})",
                   "scenes/Test.json: Chair: Pulse.interval: expected a number"},
        BrokenCase{
            "WrongTypeWhole",
            R"({"objects": [{"name": "Chair", "components": {"LoadProbe": {"count": 1.5}}}]})",
            "scenes/Test.json: Chair: LoadProbe.count: expected a whole number"},
        BrokenCase{"WrongTypeVector",
                   R"({"objects": [{"name": "Chair",
                        "components": {"LoadProbe": {"offset": [1, 2]}}}]})",
                   "scenes/Test.json: Chair: LoadProbe.offset: expected an array of 3 numbers"},
        BrokenCase{"WrongTypeInList",
                   R"({"objects": [{"name": "Chair",
                        "components": {"LoadProbe": {"prices": [1, "two"]}}}]})",
                   "scenes/Test.json: Chair: LoadProbe.prices: expected a whole number"},
        BrokenCase{"WrongColour",
                   R"({"objects": [{"name": "Chair",
                        "components": {"LoadProbe": {"tint": "#12"}}}]})",
                   "scenes/Test.json: Chair: LoadProbe.tint: expected a colour \"#rrggbb\" or "
                   "\"#rrggbbaa\""},
        BrokenCase{"DanglingReference",
                   R"({"objects": [{"name": "Salon", "children": [
                        {"name": "Chair", "components": {"LoadProbe": {"target": "Salon/Sink"}}}]}]})",
                   "scenes/Test.json: Salon/Chair: LoadProbe.target: \"Salon/Sink\" does not name "
                   "an object of this file"},
        BrokenCase{"ReferenceWithoutTheComponent",
                   R"({"objects": [{"name": "Sink"},
                        {"name": "Chair", "components": {"LoadProbe": {"partner": "Sink"}}}]})",
                   "scenes/Test.json: Chair: LoadProbe.partner: \"Sink\" has no LoadProbe"},
        BrokenCase{"BindingToAnUnknownMethod",
                   R"({"objects": [{"name": "Bell", "components": {"LoadProbe": {
                        "onTap": [{"object": "Bell", "method": "LoadProbe.Ring"}]}}}]})",
                   "scenes/Test.json: Bell: LoadProbe.onTap: LoadProbe has no method \"Ring\" that "
                   "the scene can call"},
        BrokenCase{"BindingToAnUnknownType",
                   R"({"objects": [{"name": "Bell", "components": {"LoadProbe": {
                        "onTap": [{"object": "Bell", "method": "Gong.Ring"}]}}}]})",
                   "scenes/Test.json: Bell: LoadProbe.onTap: unknown component type \"Gong\" in "
                   "Gong.Ring"},
        BrokenCase{"BindingToAnObjectWithoutTheComponent",
                   R"({"objects": [{"name": "Sink"}, {"name": "Bell", "components": {"LoadProbe": {
                        "onTap": [{"object": "Sink", "method": "LoadProbe.Ping"}]}}}]})",
                   "scenes/Test.json: Bell: LoadProbe.onTap: \"Sink\" has no LoadProbe"},
        BrokenCase{"UnknownTemplate", R"({"objects": [{"name": "Chair", "template": "@Throne"}]})",
                   "scenes/Test.json: Chair: template: no template named \"Throne\""},
        BrokenCase{"UnknownKey", R"({"objects": [{"name": "Chair", "colour": 1}]})",
                   "scenes/Test.json: Chair: colour: unknown key"},
        BrokenCase{"WrongPose", R"({"objects": [{"name": "Chair", "position": [1, 2]}]})",
                   "scenes/Test.json: Chair: position: expected an array of 3 numbers"},
        BrokenCase{"NoName", R"({"objects": [{"position": [1, 2, 3]}]})",
                   "scenes/Test.json: -: name: an object needs a name"},
        BrokenCase{"NotAScene", R"({"things": []})",
                   "scenes/Test.json: -: objects: a scene file is {\"objects\": [...]}"},
        BrokenCase{"MalformedJson", "{\"objects\": [\n  {\"name\": \"Chair\",}\n]}",
                   "scenes/Test.json: -: -: malformed JSON at line 2, column 20: unexpected '}'; "
                   "expected string literal"},
        BrokenCase{"EnumOutOfRange",
                   R"({"objects": [{"name": "Chair",
                        "components": {"LoadProbe": {"shade": 42}}}]})",
                   "scenes/Test.json: Chair: LoadProbe.shade: value 42 is not one of 0..2"},
        BrokenCase{"NumberBeyondTheFloats",
                   R"({"objects": [{"name": "Chair",
                        "components": {"LoadProbe": {"speed": 1e39}}}]})",
                   "scenes/Test.json: Chair: LoadProbe.speed: number 1e+39 is out of range "
                   "(-1000000 to 1000000)"},
        BrokenCase{"NumberTooLargeForTheWorld",
                   R"({"objects": [{"name": "Chair",
                        "components": {"LoadProbe": {"offset": [0, -2147483648, 0]}}}]})",
                   "scenes/Test.json: Chair: LoadProbe.offset: number -2147483648 is out of range "
                   "(-1000000 to 1000000)"},
        BrokenCase{"ColourBeyondTheFloats",
                   R"({"objects": [{"name": "Chair",
                        "components": {"LoadProbe": {"tint": [1e39, 0, 0]}}}]})",
                   "scenes/Test.json: Chair: LoadProbe.tint: number 1e+39 is out of range "
                   "(-1000000 to 1000000)"},
        BrokenCase{"ScaleBeyondTheWorld", R"({"objects": [{"name": "Floor", "scale": 1e30}]})",
                   "scenes/Test.json: Floor: scale: number 1e+30 is out of range (-1000000 to "
                   "1000000)"},
        BrokenCase{"PositionBeyondTheFloats",
                   R"({"objects": [{"name": "Chair", "position": [2800, 1e39, 0]}]})",
                   "scenes/Test.json: Chair: position: number 1e+39 is out of range (-1000000 to "
                   "1000000)"},
        BrokenCase{"TruncatedJson", "{\"objects\": [\n  {\"name\": \"Chair\"",
                   "scenes/Test.json: -: -: malformed JSON at line 2, column 19: unexpected end of "
                   "input; expected '}'"}),
    [](const auto& info) { return std::string(info.param.what); });

// Checks recovery at two levels: a bad field does not stop the next field of its component, and an
// unknown component does not stop the next component of its object.
TEST_F(SceneLoaderTest, AProblemLeavesTheDefaultAndTheRestOfTheSceneLoads) {
  Load(R"({"objects": [
    {"name": "Chair", "components": {"LoadProbe": {"count": "many", "speed": 2}}},
    {"name": "Sofa", "components": {"Sofa": {}, "LoadProbe": {"flag": true}}}
  ]})");
  EXPECT_EQ(errors.size(), 2u);
  const LoadProbe* chair = world.FindByPath("Chair")->GetComponent<LoadProbe>();
  EXPECT_EQ(chair->count, 0);
  EXPECT_EQ(chair->speed, 2);
  EXPECT_TRUE(world.FindByPath("Sofa")->GetComponent<LoadProbe>()->flag);
}

TEST_F(SceneLoaderTest, AnInvalidValueLeavesTheEarlierOne) {
  // Supplies valid first values. The reference "." names the template's own root, which in the
  // loaded scene is Chair, as the checks on target and marks show.
  assetsDir.Write("templates/Probe.json", R"({"name": "Probe", "components": {"LoadProbe": {
      "speed": 2, "offset": [1, 1, 1], "shade": 1, "prices": [5], "target": ".",
      "marks": ["."]}}})");
  // The template's copy reads every field a second time, wrongly: each keeps its first value.
  Load(R"({"objects": [{"name": "Sink"}, {"name": "Chair", "template": "@Probe",
    "overrides": {".": {"position": [1e39, 0, 0], "components": {"LoadProbe": {
      "speed": 1e39, "offset": [1, "x", 1], "shade": 7, "prices": [6, "seven"], "target": 5,
      "marks": ["Sink", 5]}}}}}]})");
  // One error for each bad override: position, speed, offset, shade, prices, target and marks.
  EXPECT_EQ(errors.size(), 7u);
  GameObject* chair = world.FindByPath("Chair");
  ASSERT_NE(chair, nullptr);
  const LoadProbe& probe = *chair->GetComponent<LoadProbe>();
  // The template sets no position, so the value that survives is the default, zero.
  EXPECT_EQ(chair->LocalPosition(), Vec3(0));
  EXPECT_EQ(probe.speed, 2);
  EXPECT_EQ(probe.offset, Vec3(1));
  EXPECT_EQ(probe.shade, Shade::Copper);
  // The list is accepted or refused as a whole: 6 is valid, but "seven" spoils the reading, so
  // neither [6] nor [5, 6] may appear.
  EXPECT_EQ(probe.prices, std::vector<int32_t>{5});
  EXPECT_EQ(probe.target, chair);
  ASSERT_EQ(probe.marks.size(), 1u);
  // The same holds for references: "Sink" exists, but the 5 beside it discards the new list, and
  // the template's entry must still resolve.
  EXPECT_EQ(probe.marks[0], chair);
}

// The second reading of a list replaces the first: references deferred into the first
// list's storage must never be written once that storage is gone.
TEST_F(SceneLoaderTest, AListReadTwiceResolvesIntoTheLastReading) {
  // The marks are read three times with different lengths: one entry from the template, two from
  // the instance's components, five from the overrides. The growth from two to five is what would
  // expose a reference still aimed at an earlier list's storage.
  assetsDir.Write("templates/Probe.json", R"({"name": "Probe", "children": [
      {"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"}, {"name": "E"}],
    "components": {"LoadProbe": {"marks": ["./A"]}}})");
  // Success is expected although one binding is wrong: an unresolved target is reported without
  // failing the load.
  ASSERT_TRUE(Load(R"({"objects": [{"name": "Chair", "template": "@Probe",
    "components": {"LoadProbe": {"marks": ["Chair/A", "Chair/B"],
      "seats": [{"place": [1, 0, 0]}], "onTap": [{"object": "Chair", "method": "LoadProbe.Ping"}]}},
    "overrides": {".": {"components": {"LoadProbe": {
      "marks": ["Chair/E", "Chair/D", "Chair/C", "Chair/B", "Chair/A"],
      "seats": [{}, {}, {}], "onTap": [{"object": "Chair", "method": "LoadProbe.Ping"},
        {"object": "Chair", "method": "LoadProbe.Ping"}, {"object": "Chair/A", "method": "LoadProbe.Ping"}]}}}}}]})"));
  EXPECT_EQ(ErrorLines(),
            std::vector<std::string>{"scenes/Test.json: Chair: LoadProbe.onTap: \"Chair/A\" has no "
                                     "LoadProbe"});
  GameObject* chair = world.FindByPath("Chair");
  ASSERT_NE(chair, nullptr);
  const LoadProbe& probe = *chair->GetComponent<LoadProbe>();
  ASSERT_EQ(probe.marks.size(), 5u);
  // The reverse of the children's order, so a leftover from an earlier reading shows up: index 0
  // would hold A instead of E.
  const char* const expected[] = {"E", "D", "C", "B", "A"};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(probe.marks[i], chair->Find(expected[i])) << i;
  // Three seats, not four: the last reading replaces the earlier single entry and does not append
  // to it.
  EXPECT_EQ(probe.seats.size(), 3u);
  ASSERT_EQ(probe.onTap.calls.size(), 3u);
  EXPECT_EQ(probe.onTap.calls[0].object, chair);
  // A binding whose target lacks the component keeps its place in the list with an empty object,
  // so the positions of the other calls do not shift.
  EXPECT_FALSE(probe.onTap.calls[2].object);
}

// Builds 20000 nested objects, far past the limit of 256. The levels beyond it must be dropped
// with a single message, not one per level.
TEST_F(SceneLoaderTest, NestingTooDeepIsCutWithOneLine) {
  std::string scene = R"({"objects": [)";
  const int depth = 20000;
  for (int i = 0; i < depth; ++i) scene += R"({"name": "a", "children": [)";
  // Each pass closes the children array and the object opened by one pass above; the line after
  // the loop closes the outer array and the document.
  for (int i = 0; i < depth; ++i) scene += "]}";
  scene += "]}";
  ASSERT_TRUE(Load(scene));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].message, "objects nest deeper than 256 levels");
  int levels = 0;
  // Follows the first child down from the root object, which counts as level 1, so the deepest
  // object kept is level 256.
  for (GameObject* at = world.FindByPath("a"); at;
       at = at->Children().empty() ? nullptr : at->Children()[0])
    ++levels;
  EXPECT_EQ(levels, 256);
}

TEST_F(SceneLoaderTest, SceneBindingsCallTheNamedMethodThenTheCodesHandlers) {
  ASSERT_TRUE(Load(R"({"objects": [
    {"name": "Bell", "components": {"LoadProbe": {
      "onTap": [{"object": "Counter", "method": "LoadProbe.Ping"},
                {"object": "Counter", "method": "LoadProbe.Ping"}]}}},
    {"name": "Counter", "components": {"LoadProbe": {}}}
  ]})"));
  EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
  LoadProbe* bell = world.FindByPath("Bell")->GetComponent<LoadProbe>();
  LoadProbe* counter = world.FindByPath("Counter")->GetComponent<LoadProbe>();
  // Starts at -1 so that a handler that never ran can be told from one that ran before the pings,
  // which would have stored 0.
  int pingsSeenByCode = -1;
  // The lambda refers to local variables, while the event belongs to a component that outlives
  // this test body. The event must therefore not be invoked after the body ends.
  bell->onTap.listeners.Add([&] { pingsSeenByCode = counter->pings; });
  bell->onTap.Invoke();
  // The same binding is listed twice and must run twice; duplicates are not merged. The handler
  // also seeing 2 proves that both scene calls finished before it ran.
  EXPECT_EQ(counter->pings, 2);
  EXPECT_EQ(pingsSeenByCode, 2);
}

TEST_F(SceneLoaderTest, AssetReferencesFindTheLibrarysAssetsByName) {
  // Ember's bad field is met while the libraries load, so its line comes first in the expected
  // errors, ahead of those from the scene.
  assetsDir.Write("test-dyes/warm.json", R"({
    "Copper": {"colour": "#b87333"},
    "Ember": {"glow": 1}
  })");
  // Three outcomes for one field: a known name, an unknown name, and text without the leading "@",
  // which is refused before any lookup by name and gets its own message.
  Load(R"({"objects": [
    {"name": "Chair", "components": {"LoadProbe": {"dye": "@Copper"}}},
    {"name": "Sofa", "components": {"LoadProbe": {"dye": "@Teal"}}},
    {"name": "Stool", "components": {"LoadProbe": {"dye": "Chair"}}}
  ]})");
  EXPECT_EQ(ErrorLines(),
            (std::vector<std::string>{
                "test-dyes/warm.json: Ember: glow: unknown field of a dye",
                "scenes/Test.json: Sofa: LoadProbe.dye: no dye named \"Teal\"",
                "scenes/Test.json: Stool: LoadProbe.dye: expected an asset reference \"@name\", "
                "got \"Chair\""}));
  TestDye* copper = assets.Find<TestDye>("Copper");
  ASSERT_NE(copper, nullptr);
  EXPECT_EQ(copper->colour, (Color{0xb8 / 255.0f, 0x73 / 255.0f, 0x33 / 255.0f, 1}));
  // Compares identity, not colour: the component must refer to the same asset object that the
  // database returns.
  EXPECT_EQ(world.FindByPath("Chair")->GetComponent<LoadProbe>()->dye, copper);
  EXPECT_FALSE(world.FindByPath("Sofa")->GetComponent<LoadProbe>()->dye);
}

TEST_F(SceneLoaderTest, ProblemsInsideATemplateNameTheTemplateFile) {
  assetsDir.Write("templates/Dryer.json", R"({"name": "Dryer", "children": [
    {"name": "Hood", "components": {"Pulse": {"strength": [1]}}}
  ]})");
  // The override key "Fan" is a path below the template's root, so the root's own name is not part
  // of it.
  Load(R"({"objects": [{"name": "Dryer1", "template": "@Dryer",
                        "overrides": {"Fan": {"active": false}}}]})");
  // A fault in the template's text is reported with the template's file and the path inside it,
  // Dryer/Hood, not the instance name Dryer1. The failed override is written in the scene, so that
  // line names the scene file and Dryer1.
  EXPECT_EQ(ErrorLines(),
            (std::vector<std::string>{
                "templates/Dryer.json: Dryer/Hood: Pulse.strength: expected a number",
                "scenes/Test.json: Dryer1: overrides: the template has no object \"Fan\""}));
}

TEST_F(SceneLoaderTest, ATemplateThatContainsItselfIsReported) {
  // The cycle is one step long: Loop's child Again asks for Loop again, so expanding it without a
  // check would never end.
  assetsDir.Write("templates/Loop.json",
                  R"({"name": "Loop", "children": [{"name": "Again", "template": "@Loop"}]})");
  Load(R"({"objects": [{"name": "Start", "template": "@Loop"}]})");
  // Guards the access to errors[0] below. Only the first line is compared, so further messages
  // about the same cycle are allowed.
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].Text(), "templates/Loop.json: -: -: the template contains a copy of itself");
}

}  // namespace
}  // namespace platform
