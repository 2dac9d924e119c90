// The game's own day-10 frame: the shipped Level10 played by the bot to mid-day (every
// machine, table, customer, piece and bubble the bot brings about, in the day's look), then
// drawn at the reference 1080 x 1920 offscreen through surfaceless EGL. As in RenderBench,
// the CPU figure is the one that counts; run with Mesa's no-op driver to leave the software
// rasteriser out:
//   GALLIUM_NOOP=1 salon_bench --benchmark_filter=RenderDay
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "GameTypes.h"
#include "bot/AutoplaySystem.h"
#include "platform/app/Engine.h"
#include "platform/app/desktop/GlContextEgl.h"
#include "platform/base/Log.h"
#include "platform/base/Prefs.h"
#include "platform/base/Screen.h"
#include "platform/base/Time.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/scene/TypeRegistry.h"

namespace {

using namespace platform;

constexpr int kDayWidth = 1080, kDayHeight = 1920;

struct DayDrawing {
  HeadlessGlContext context;
  RenderTarget target;
  Renderer renderer;
  std::unique_ptr<Engine> engine;
  std::string error;
  bool ok = false;

  DayDrawing() {
    if (!context.Create(HeadlessGlContext::Api::OpenGl33Core, error)) return;
    if (!target.Create(kDayWidth, kDayHeight)) {
      error = "no offscreen target";
      return;
    }
    const std::string assets = std::string(SALON_SOURCE_DIR) + "/assets";
    if (!renderer.Init(assets)) {
      error = "the renderer does not start";
      return;
    }
    RegisterPlatformTypes();
    salon::RegisterGameTypes();
    Log::SetEchoToStderr(false);
    Screen::SetPixelSize(kDayWidth, kDayHeight);
    engine = std::make_unique<Engine>();
    engine->AddSubsystem(std::make_unique<salon::AutoplaySystem>(1, true));
    EngineConfig config;
    config.assetsDir = assets;
    config.startScene = "10";
    config.seed = 1;
    if (!engine->Init(config)) {
      error = "the day did not load";
      return;
    }
    // Day 10's own look: the saved level decides it.
    Prefs::SetInt("GameLevel", 10);
    engine->LoadScene("Level10");
    while (Time::NowPrecise() < 30 && !engine->QuitRequested()) engine->Frame(1.0 / 60.0);
    // One frame to make meshes, glyphs and pictures.
    renderer.Render(engine->Scene(), target.Framebuffer(), kDayWidth, kDayHeight);
    glFinish();
    ok = true;
  }
  static DayDrawing& Get() {
    static DayDrawing drawing;
    return drawing;
  }
};

void BM_RenderDay10(benchmark::State& state) {
  DayDrawing& d = DayDrawing::Get();
  if (!d.ok) return state.SkipWithError(d.error.c_str());
  for (auto _ : state) {
    d.renderer.Render(d.engine->Scene(), d.target.Framebuffer(), kDayWidth, kDayHeight);
    // The wait for the software rasteriser is not the game's CPU time: keep it out.
    state.PauseTiming();
    glFinish();
    state.ResumeTiming();
  }
  const RenderStats& s = d.renderer.Stats();
  state.counters["instances"] = s.meshInstances;
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["uiQuads"] = s.uiQuads;
  state.counters["particles"] = s.particles;
}
BENCHMARK(BM_RenderDay10)->Unit(benchmark::kMicrosecond);

}  // namespace
