// A whole working day played by the bot in this process, from the loaded scene to the
// next-level button: the engine and the game without process start and scene load (which
// tools/day-speed.sh includes). Reports the day's game seconds, its frames, the wall time per
// frame and how much faster than real time it plays.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "GameTypes.h"
#include "bot/AutoplaySystem.h"
#include "platform/app/Engine.h"
#include "platform/app/Runner.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/scene/TypeRegistry.h"

namespace {

using namespace platform;

std::unique_ptr<Engine> StartDay(int level, uint64_t seed) {
  static const bool registered = [] {
    RegisterPlatformTypes();
    salon::RegisterGameTypes();
    return true;
  }();
  (void)registered;
  Log::SetEchoToStderr(false);
  auto engine = std::make_unique<Engine>();
  engine->AddSubsystem(std::make_unique<salon::AutoplaySystem>(1, true));
  EngineConfig config;
  config.assetsDir = std::string(SALON_SOURCE_DIR) + "/assets";
  // The meshes baked beside the build, read as a played day reads them (without them the
  // first frame would build the level's mesh inside the timing).
  config.navmeshDir = DefaultNavmeshDir();
  config.startScene = std::to_string(level);
  config.seed = seed;
  if (!engine->Init(config)) return nullptr;
  return engine;
}

void BM_PlayDay(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  double gameSeconds = 0;
  uint64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<Engine> engine = StartDay(level, 1);
    if (!engine) {
      state.SkipWithError("the day did not load");
      return;
    }
    state.ResumeTiming();
    // A stuck day ends at ten minutes of game time rather than never.
    while (!engine->QuitRequested() && Time::NowPrecise() < 600) engine->Frame(1.0 / 60.0);
    gameSeconds += Time::NowPrecise();
    frames += Time::FrameCount();
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  // Game seconds per wall second, and the wall time of one frame.
  state.counters["speed"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["frame_time"] = benchmark::Counter(
      static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayDay)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
