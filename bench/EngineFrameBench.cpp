// One whole engine frame of a busy day: 1,000 active objects that each update, 500 tweens
// in motion and 200 routines waiting. The engine runs the frame exactly as the game does
// (every stage, the built-in systems included); target: under 100 µs on one core.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "platform/app/Engine.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Tween.h"

namespace {

using namespace platform;

constexpr int kStations = 10;
constexpr int kObjectsPerStation = 100;  // 1,000 objects in all
constexpr int kTweens = 500;
constexpr int kRoutines = 200;

// A piece riding a belt: reads the frame time, moves its object and wraps round at the end.
class Ride : public Component {
  SALON_COMPONENT(Ride)
 public:
  float speed = 1;
  void Update() override {
    Vec3 position = Owner().LocalPosition();
    position.x += speed * Time::DeltaTime();
    if (position.x > 10) position.x -= 10;
    Owner().SetLocalPosition(position);
  }
};

// Waits the way the game's routines mostly do: half for a time far off, half for a
// condition checked every frame.
class Waiter : public Component {
  SALON_COMPONENT(Waiter)
 public:
  bool ready = false;
  Routine WaitForTime() {
    while (true) co_await WaitSeconds{1e6f};
  }
  Routine WaitForFlag() {
    while (true) co_await WaitUntil{[this] { return ready; }};
  }
};

void BM_EngineFrame(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  benchsupport::TempAssets assets;
  assets.Write("build.json", R"({"scenes": ["scenes/Empty.json"]})");
  assets.Write("scenes/Empty.json", R"({"objects": []})");
  Engine engine;
  EngineConfig config;
  config.assetsDir = assets.Path();
  if (!engine.Init(config)) {
    state.SkipWithError("the engine did not start");
    return;
  }
  World& world = engine.Scene();
  int made = 0;
  for (int s = 0; s < kStations; ++s) {
    GameObject* station = world.Create("Station" + std::to_string(s));
    station->SetLocalPosition(Vec3(static_cast<float>(s) * 2, 0, 0));
    for (int i = 0; i < kObjectsPerStation; ++i, ++made) {
      GameObject* piece = world.Create("Piece" + std::to_string(i), station);
      piece->AddComponent<Ride>()->speed = 1 + static_cast<float>(made % 7) * 0.1f;
      if (made < kTweens) {
        TweenHandle tween = made % 2 ? Tweens::LocalMove(*piece, Vec3(0, 1, 0), 0.75f)
                                     : Tweens::Scale(*piece, 1.2f, 0.5f).SetEase(Ease::OutBack);
        tween.SetLoops(-1, LoopType::Yoyo);
      }
      if (made < kRoutines) {
        auto* waiter = piece->AddComponent<Waiter>();
        waiter->StartRoutine(made % 2 ? waiter->WaitForFlag() : waiter->WaitForTime());
      }
    }
  }
  engine.Frame(1.0 / 60);  // Start for everything: the steady state begins next frame
  if (world.Tweens().Count() != kTweens || world.Routines().Count() != kRoutines) {
    state.SkipWithError("the scene is not as described");
    return;
  }
  for (auto _ : state) engine.Frame(1.0 / 60);
  state.counters["objects"] = static_cast<double>(world.ObjectCount() - kStations);
  state.counters["tweens"] = static_cast<double>(world.Tweens().Count());
  state.counters["routines"] = static_cast<double>(world.Routines().Count());
  Log::SetEchoToStderr(true);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
