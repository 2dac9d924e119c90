// One frame of the tween stage with a busy salon's worth of motion: 500 tweens of the kinds
// the game uses most, looping forever so every frame is the steady state.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/scene/Tween.h"
#include "platform/scene/World.h"

namespace {

using namespace platform;

constexpr int kTweensAlone = 500;
constexpr float kFrame = 1.0f / 60.0f;

void BM_TweenFrame500(benchmark::State& state) {
  World world;
  World::SetCurrent(&world);
  // Half the pieces sit under a parent, so world-space tweens pay for the hierarchy.
  GameObject* shelf = world.Create("shelf");
  shelf->SetLocalPosition(Vec3(0, 1, 0));
  float values[kTweensAlone / 5] = {};
  for (int i = 0; i < kTweensAlone; ++i) {
    GameObject* piece = world.Create("piece" + std::to_string(i), i % 2 ? shelf : nullptr);
    const float length = 0.5f + 0.01f * static_cast<float>(i % 50);
    TweenHandle tween;
    switch (i % 5) {
      case 0:
        tween = Tweens::Move(*piece, Vec3(1, 2, 3), length);
        break;
      case 1:
        tween = Tweens::Scale(*piece, 1.2f, length).SetEase(Ease::OutBack);
        break;
      case 2:
        tween = Tweens::Rotate(*piece, Vec3(0, 90, 0), length);
        break;
      case 3:
        tween = Tweens::Jump(*piece, Vec3(2, 0, 0), 1, 2, length);
        break;
      case 4: {
        float* value = &values[i / 5];
        tween = Tweens::Float(
            *piece, [value] { return *value; }, [value](float v) { *value = v; }, 1, length);
        break;
      }
    }
    tween.SetLoops(-1, LoopType::Yoyo);
  }
  uint64_t frame = 1;
  for (auto _ : state) {
    world.Tweens().Update(kFrame, frame++);
    benchmark::DoNotOptimize(values);
  }
  state.SetItemsProcessed(state.iterations() * kTweensAlone);
  World::SetCurrent(nullptr);
}
BENCHMARK(BM_TweenFrame500)->Unit(benchmark::kMicrosecond);

}  // namespace
