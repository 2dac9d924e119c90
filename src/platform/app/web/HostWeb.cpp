// The browser host: the page's canvas with a WebGL2 context, and the browser's frame
// callback (requestAnimationFrame) in place of a loop. Each callback runs one engine frame of
// the real time since the last (at most 0.1 s, so a stall never jumps the game) and draws
// it, unless the page is paused (hidden, out of focus or turned sideways: HostBridge.js
// decides). The canvas fills the page at the device's pixel ratio, capped at 2.
//
// For tests and tools the page reads the game through the functions at the end
// (window.salon in HostBridge.js).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/app/Host.h"
#include "platform/app/web/WebInput.h"
#include "platform/base/Log.h"
#include "platform/base/Prefs.h"
#include "platform/base/Screen.h"
#include "platform/base/Time.h"
#include "platform/navigation/NavigationProbe.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/render/Renderer.h"
#include "platform/services/Audio.h"
#include "platform/services/SoundDevice.h"

namespace platform {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kMaxPixelRatio = 2;

// The bodies are JavaScript.
// clang-format off
EM_JS(int, PagePaused, (), { return Module.salonPaused ? 1 : 0; });
EM_JS(void, PageFirstFrame, (), {
  if (Module.onFirstFrame) Module.onFirstFrame();
});
EM_JS(void, PageMark, (const char* name), { performance.mark(UTF8ToString(name)); });
EM_JS(void, PageFailed, (const char* message), {
  if (Module.onFailure) Module.onFailure(UTF8ToString(message));
});
// clang-format on

// The game's own work per frame (the engine's frame and the renderer's gathering, the GL
// calls left out), summed since the last reset.
struct FrameCost {
  double totalMs = 0;
  double maxMs = 0;
  int frames = 0;
};

class WebHost {
 public:
  WebHost(Engine& engine, const RunOptions& options) : engine_(engine), options_(options) {}

  bool Start() {
    PageMark("salon-engine");
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    // Smoothed edges cost little where pixels are large; at a ratio of 2 the pixels are fine
    // enough by themselves.
    attributes.antialias = emscripten_get_device_pixel_ratio() < 1.5 ? EM_TRUE : EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    // The renderer needs nothing beyond WebGL2 itself; asking for every extension the
    // browser has would cost a good part of the start.
    attributes.enableExtensionsByDefault = EM_FALSE;
    // Sized before the context exists, so that its frame buffer is made once.
    Resize();
    context_ = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context_ <= 0) {
      Log::EngineError("this browser cannot draw with WebGL2");
      PageFailed(
          "This browser cannot draw the game: it needs WebGL2, which is missing or switched off.");
      return false;
    }
    emscripten_webgl_make_context_current(context_);
    // The first frame is drawn with the sky's and the UI's programs only; the others
    // compile behind it (in the driver's own threads where it can say when they are done).
    RendererOptions rendering;
    rendering.firstFrameFirst = true;
    rendering.driverAnswersEarly =
        emscripten_webgl_enable_extension(context_, "KHR_parallel_shader_compile") == EM_TRUE;
    renderer_ = std::make_unique<Renderer>();
    if (!renderer_->Init(engine_.Config().assetsDir, rendering)) {
      PageFailed("The game's pictures could not be prepared.");
      return false;
    }
    PageMark("salon-renderer");
    input_.Attach(kCanvas);
    // Opened now, heard from the player's first touch or click (WebInput unlocks it).
    sound_ = std::make_unique<SoundDevice>(options_.sound);
    // ?frame-times=1: the page has no file to write, so the rows stay in memory for
    // window.salon.frameTimes().
    if (!engine_.Config().frameTimesFile.empty()) {
      std::string error;
      engine_.Timings().Start("", error);
      engine_.Timings().SetDrawn(true);
    }
    last_ = emscripten_get_now() / 1000.0 - 1.0 / 60.0;
    return true;
  }

  void Tick() {
    const double now = emscripten_get_now() / 1000.0;
    if (PagePaused()) {
      if (!paused_) input_.ReleaseAll();
      paused_ = true;
      last_ = now;
      return;
    }
    paused_ = false;
    if (options_.maxTime >= 0 && Time::SinceStartupPrecise() + 1e-9 >= options_.maxTime) {
      emscripten_cancel_main_loop();
      return;
    }
    Resize();
    const double dt = std::clamp(now - last_, 1e-4, 0.1);
    last_ = now;
    const double begin = emscripten_get_now();
    engine_.Frame(dt);
    Log::FlushEcho();
    if (engine_.QuitRequested()) {
      emscripten_cancel_main_loop();
      return;
    }
    if (!drawn_) PageMark("salon-frame");
    engine_.Timings().BeginDraw();
    // The build's first scene, the game's opening, may show its models a few frames late;
    // a day never does.
    renderer_->SetDrawWhatIsReady(engine_.ActiveSceneIndex() == 0);
    renderer_->Prepare(engine_.Scene(), width_, height_);
    const double cost = emscripten_get_now() - begin;
    cost_.totalMs += cost;
    cost_.maxMs = std::max(cost_.maxMs, cost);
    ++cost_.frames;
    if (!drawn_) PageMark("salon-prepared");
    renderer_->Submit(0);
    engine_.Timings().EndDraw();
    input_.AfterFrame();
    if (!drawn_) {
      drawn_ = true;
      PageFirstFrame();
    }
  }

  FrameCost& Cost() { return cost_; }

 private:
  // The canvas's backing pixels follow its size on the page (rotation, resizing).
  void Resize() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    if (width != width_ || height != height_) {
      width_ = width;
      height_ = height;
      emscripten_set_canvas_element_size(kCanvas, width, height);
      Screen::SetPixelSize(width, height);
    }
    input_.SetPixelRatio(cssWidth > 0 ? static_cast<double>(width) / cssWidth : ratio);
  }

  Engine& engine_;
  const RunOptions& options_;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  std::unique_ptr<Renderer> renderer_;
  WebInput input_;
  std::unique_ptr<SoundDevice> sound_;
  int width_ = 0, height_ = 0;
  double last_ = 0;
  bool paused_ = false;
  bool drawn_ = false;
  FrameCost cost_;
};

WebHost* host = nullptr;

}  // namespace

int RunWindowHost(Engine& engine, const RunOptions& options) {
  static std::unique_ptr<WebHost> running;
  running = std::make_unique<WebHost>(engine, options);
  if (!running->Start()) return 1;
  host = running.get();
  // Never returns: the browser calls Tick once per displayed frame from now on. The engine
  // and the options, on the stack of main, stay as they are.
  emscripten_set_main_loop([] { host->Tick(); }, 0, 1);
  return 0;
}

// The page has no headless runs of its own: --headless plays in the page all the same.
int RunHeadlessHost(Engine& engine, const RunOptions& options) {
  return RunWindowHost(engine, options);
}

}  // namespace platform

// --- read by the page (HostBridge.js) -----------------------------------------------------

extern "C" {

// The current frame's snapshot, one JSON line in the --snapshot format.
EMSCRIPTEN_KEEPALIVE const char* salon_snapshot() {
  static std::string line;
  line = platform::Engine::HasCurrent() ? platform::Engine::Current().Snapshot().dump() : "null";
  return line.c_str();
}

// The store's values as JSON.
EMSCRIPTEN_KEEPALIVE const char* salon_prefs() {
  static std::string text;
  text = platform::Prefs::Text();
  return text.c_str();
}

// Writes the store's changes kept back for the next write (Prefs::SetIntSoon).
EMSCRIPTEN_KEEPALIVE void salon_flush_prefs() {
  platform::Prefs::Flush();
}

// The navigation probe (NavigationProbe.h) of the loaded scene's mesh as JSON, or "null"
// while the mesh is not built yet.
EMSCRIPTEN_KEEPALIVE const char* salon_navigation_probe() {
  static std::string json;
  json = "null";
  if (!platform::Engine::HasCurrent()) return json.c_str();
  platform::Engine& engine = platform::Engine::Current();
  auto* navigation = engine.FindSubsystem<platform::NavigationSystem>();
  if (navigation && navigation->Backend().HasMesh())
    json = platform::NavigationProbeJson(platform::ProbeNavigation(
        navigation->Backend(), platform::NavigationSystem::CollectInput(engine.Scene())));
  return json.c_str();
}

// Whether the music loop plays (muted or without a device it does not).
EMSCRIPTEN_KEEPALIVE int salon_music_playing() {
  return platform::Audio::MusicPlaying() ? 1 : 0;
}

// The time of each stage of every frame so far (the latest ten minutes), as the CSV text of
// --frame-times; only the header unless the page was opened with ?frame-times=1.
EMSCRIPTEN_KEEPALIVE const char* salon_frame_times() {
  static std::string csv;
  csv = platform::Engine::HasCurrent() ? platform::Engine::Current().Timings().Csv() : "";
  return csv.c_str();
}

// The game's own work per frame since the last reset: out[0] frames, out[1] mean ms,
// out[2] longest ms. reset starts a new count.
EMSCRIPTEN_KEEPALIVE void salon_frame_cost(double* out, int reset) {
  if (!platform::host) {
    out[0] = out[1] = out[2] = 0;
    return;
  }
  platform::FrameCost& cost = platform::host->Cost();
  out[0] = cost.frames;
  out[1] = cost.frames ? cost.totalMs / cost.frames : 0;
  out[2] = cost.maxMs;
  if (reset) cost = {};
}
}
