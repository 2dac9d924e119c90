// The desktop window host: each iteration handles the window's events, runs one engine
// frame of the real time since the last (at most 0.1 s, so a stall never jumps the game),
// draws it, and shows it. Frames wait for the display (vsync) unless --no-vsync, when the
// game's target frame rate caps them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/app/Host.h"
#include "platform/app/HostOptions.h"
#include "platform/app/desktop/WindowGlfw.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/services/SoundDevice.h"

namespace platform {

void InitPlatform(int&, char**&) {}

int RunWindowHost(Engine& engine, const RunOptions& options) {
  HostOptions host;
  std::string error;
  if (!ParseHostOptions(options.extra, host, error)) {
    Log::FlushEcho();
    std::fprintf(stderr, "salon: %s\n", error.c_str());
    return 2;
  }
  WindowConfig config;
  if (host.width) config.width = host.width;
  if (host.height) config.height = host.height;
  config.fullscreen = host.fullscreen;
  config.vsync = host.vsync;
  Window window;
  if (!window.Open(config, error)) {
    Log::EngineError("window: " + error + " (use --headless to run without one)");
    return 1;
  }
  Renderer renderer;
  if (!renderer.Init(engine.Config().assetsDir)) return 1;
  const SoundDevice sound(options.sound);

  using Clock = std::chrono::steady_clock;
  ScreenshotRequest screenshot(host.screenshotFile, host.screenshotAt);
  Clock::time_point last = Clock::now();
  FrameTimes& timings = engine.Timings();
  timings.SetDrawn(true);
  while (!window.ShouldClose() && !engine.QuitRequested()) {
    if (options.maxTime >= 0 && Time::SinceStartupPrecise() + 1e-9 >= options.maxTime) break;
    window.PollEvents();
    const Clock::time_point now = Clock::now();
    const double dt = std::clamp(std::chrono::duration<double>(now - last).count(), 1e-4, 0.1);
    last = now;
    engine.Frame(dt);
    Log::FlushEcho();
    if (engine.QuitRequested()) break;
    const int width = window.FramebufferWidth(), height = window.FramebufferHeight();
    timings.BeginDraw();
    renderer.Render(engine.Scene(), 0, width, height);
    timings.EndDraw();
    if (screenshot.Due(Time::SinceStartupPrecise()))
      screenshot.Take(width, height, ReadFramebufferPixels(0, width, height));
    window.SwapBuffers();

    const int target = Application::TargetFrameRate();
    if (!host.vsync && target > 0) {
      // A cap, not a goal: a slow frame is never made up for.
      const auto frame =
          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
      std::this_thread::sleep_until(now + frame);
    }
  }
  return 0;
}

}  // namespace platform
