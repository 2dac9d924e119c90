// Navigation: building the mesh of a salon day (the floor, the belt and the tables cut out of
// it) happens when the day's scene loads and whenever an obstacle is switched on or off;
// target: under 50 ms. One crowd step with a full queue of walking customers runs every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "GameTypes.h"
#include "platform/app/Engine.h"
#include "platform/base/Log.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/TypeRegistry.h"

namespace {

using namespace platform;

// The salon test scenes: one table and the belt; three tables.
const char* const kScenes[] = {"scenes/tests/CustomerSalon.json",
                               "scenes/tests/CustomerTables.json"};

std::unique_ptr<Engine> StartScene(const std::string& scene) {
  static const bool registered = [] {
    RegisterPlatformTypes();
    salon::RegisterGameTypes();
    return true;
  }();
  (void)registered;
  Log::SetEchoToStderr(false);
  auto engine = std::make_unique<Engine>();
  EngineConfig config;
  config.assetsDir = std::string(SALON_SOURCE_DIR) + "/assets";
  config.startScene = scene;
  if (!engine->Init(config)) return nullptr;
  return engine;
}

void BM_BuildDayMesh(benchmark::State& state) {
  const std::unique_ptr<Engine> engine = StartScene(kScenes[state.range(0)]);
  if (!engine) {
    state.SkipWithError("the scene did not load");
    return;
  }
  const NavMeshBuildInput input = NavigationSystem::CollectInput(engine->Scene());
  const std::unique_ptr<NavigationBackend> backend = CreateNavigationBackend();
  std::string error;
  for (auto _ : state) {
    if (!backend->Build(input, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(backend->HasMesh());
  }
  state.counters["obstacles"] = static_cast<double>(input.obstacles.size());
}
BENCHMARK(BM_BuildDayMesh)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void BM_CrowdStep(benchmark::State& state) {
  const std::unique_ptr<Engine> engine = StartScene(kScenes[0]);
  if (!engine) {
    state.SkipWithError("the scene did not load");
    return;
  }
  const NavMeshBuildInput input = NavigationSystem::CollectInput(engine->Scene());
  const std::unique_ptr<NavigationBackend> backend = CreateNavigationBackend();
  std::string error;
  if (!backend->Build(input, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Customers walking from the door across the salon and back.
  const int agents = static_cast<int>(state.range(0));
  std::vector<int> ids;
  for (int i = 0; i < agents; ++i) {
    ids.push_back(backend->AddAgent(Vec3(-6 + 0.8f * static_cast<float>(i % 8), 0, -6), {}));
    backend->SetTarget(ids.back(), Vec3(-4.5f, 0, 10 - static_cast<float>(i % 4)));
  }
  int frame = 0;
  for (auto _ : state) {
    backend->Update(1.0f / 60.0f);
    if (++frame % 600 == 0)
      for (size_t i = 0; i < ids.size(); ++i)
        backend->SetTarget(ids[i], frame % 1200 ? Vec3(-6, 0, -6) : Vec3(-4.5f, 0, 10));
  }
}
BENCHMARK(BM_CrowdStep)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
