// Loading a 500-object scene from its JSON file, as a scene switch does: read and parse the
// file, build the objects (100 copies of a three-object template and 200 plain objects,
// each with a component and its fields), resolve references and wake everything up. The
// asset database starts cold every time, so the template's own load is counted too.
// Target: under 20 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"

namespace {

using namespace platform;

constexpr int kCopies = 100;  // of a three-object template
constexpr int kPlain = 200;

// A component with the usual mix of fields, one of them a reference to another object.
class Fixture : public Component {
  SALON_COMPONENT(Fixture)
 public:
  int32_t price = 0;
  float speed = 0;
  Vec3 offset{0};
  std::string label;
  Ref<GameObject> next;
  template <class F>
  static void Declare(F& f) {
    f.Field("price", &Fixture::price);
    f.Field("speed", &Fixture::speed);
    f.Field("offset", &Fixture::offset);
    f.Field("label", &Fixture::label);
    f.Field("next", &Fixture::next);
  }
};

std::string SceneText() {
  std::string text = "{\"objects\": [\n";
  for (int i = 0; i < kCopies; ++i) {
    const std::string n = std::to_string(i);
    text += "{\"name\": \"Seat" + n + "\", \"template\": \"@Seat\", \"position\": [" + n +
            ", 0, 2], \"rotation\": [0, 90, 0]},\n";
  }
  for (int i = 0; i < kPlain; ++i) {
    const std::string n = std::to_string(i);
    const std::string next = "Prop" + std::to_string((i + 1) % kPlain);
    text += "{\"name\": \"Prop" + n + "\", \"position\": [" + n + ", 1, 0], \"scale\": 0.5, " +
            "\"components\": {\"Fixture\": {\"price\": " + n + ", \"speed\": 1.5, " +
            "\"offset\": [0, 0.25, 0], \"label\": \"prop " + n + "\", \"next\": \"" + next +
            "\"}}}" + (i + 1 < kPlain ? ",\n" : "\n");
  }
  return text + "]}\n";
}

void BM_LoadScene500(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  TypeRegistry::Get().Register<Fixture>();
  RegisterPlatformTypes();
  benchsupport::TempAssets assets;
  assets.Write("templates/Seat.json", R"({"name": "Seat",
    "components": {"Fixture": {"price": 30, "next": "./Cushion"}},
    "children": [{"name": "Cushion", "position": [0, 0.5, 0],
                  "components": {"Fixture": {"label": "soft"}}},
                 {"name": "Back", "position": [0, 1, -0.4], "scale": [1, 1.5, 0.2]}]})");
  assets.Write("scenes/Day.json", SceneText());
  size_t objects = 0, problems = 0;
  for (auto _ : state) {
    AssetDatabase database(assets.Path());
    auto world = std::make_unique<World>(World::Kind::Scene, "Day");
    std::vector<LoadError> errors;
    world->BeginLoading();
    SceneLoader loader(database);
    loader.LoadScene("scenes/Day.json", *world, errors);
    world->EndLoading();
    objects = world->ObjectCount();
    problems = errors.size();
    state.PauseTiming();  // unloading is not loading
    world.reset();
    state.ResumeTiming();
  }
  if (objects != 500 || problems != 0) state.SkipWithError("the scene is not as described");
  state.counters["objects"] = static_cast<double>(objects);
  Log::SetEchoToStderr(true);
}
BENCHMARK(BM_LoadScene500)->Unit(benchmark::kMillisecond);

}  // namespace
