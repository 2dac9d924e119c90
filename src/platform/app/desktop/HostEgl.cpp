// The desktop headless host: the plain headless loop, or with --render every frame drawn
// offscreen through surfaceless EGL (no display server needed); a run that asks for a
// screenshot draws from the screenshot's frame on.
#include <cstdio>

#include "platform/app/Host.h"
#include "platform/app/HostOptions.h"
#include "platform/app/desktop/GlContextEgl.h"
#include "platform/base/Log.h"
#include "platform/base/Screen.h"
#include "platform/base/Time.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"

namespace platform {

int RunHeadlessHost(Engine& engine, const RunOptions& options) {
  HostOptions host;
  std::string error;
  if (!ParseHostOptions(options.extra, host, error)) {
    Log::FlushEcho();
    std::fprintf(stderr, "salon: %s\n", error.c_str());
    return 2;
  }
  if (!host.render) {
    if (!host.screenshotFile.empty())
      Log::EngineWarning("--screenshot needs --render in a headless run; no picture is taken");
    RunHeadless(engine, options);
    return 0;
  }
  const int width = host.width ? host.width : static_cast<int>(kReferenceWidth);
  const int height = host.height ? host.height : static_cast<int>(kReferenceHeight);
  Screen::SetPixelSize(width, height);

  HeadlessGlContext context;
  if (!context.Create(HeadlessGlContext::Api::OpenGl33Core, error)) {
    Log::EngineError("--render: " + error);
    return 1;
  }
  // Frames nobody looks at are drawn plainly; the screenshot's frame is drawn again
  // multisampled, with smooth edges as in the window.
  RenderTarget target, smooth;
  if (!target.Create(width, height, 1) ||
      (!host.screenshotFile.empty() && !smooth.Create(width, height, 4))) {
    Log::EngineError("--render: cannot make a " + std::to_string(width) + "x" +
                     std::to_string(height) + " offscreen picture");
    return 1;
  }
  Renderer renderer;
  if (!renderer.Init(engine.Config().assetsDir)) return 1;

  ScreenshotRequest screenshot(host.screenshotFile, host.screenshotAt);
  // Drawing changes nothing in the game, so a run that waits for its picture draws nothing
  // before it, and one that only wants the picture draws only that frame.
  const bool onlyThePicture = !host.screenshotFile.empty() && options.maxTime < 0;
  FrameTimes& timings = engine.Timings();
  timings.SetDrawn(!onlyThePicture);
  while (!engine.QuitRequested()) {
    if (options.maxTime >= 0 && Time::SinceStartupPrecise() + 1e-9 >= options.maxTime) break;
    engine.Frame(options.dt);
    timings.BeginDraw();
    if (screenshot.Due(Time::SinceStartupPrecise())) {
      renderer.Render(engine.Scene(), smooth.Framebuffer(), width, height);
      screenshot.Take(width, height, smooth.ReadPixels());
      timings.EndDraw();
      // A run that only wants its picture ends with it.
      if (options.maxTime < 0) break;
      continue;
    }
    if (host.screenshotFile.empty() || screenshot.Taken())
      renderer.Render(engine.Scene(), target.Framebuffer(), width, height);
    timings.EndDraw();
  }
  return 0;
}

}  // namespace platform
