// Renderer: draws one frame of the loaded scene with OpenGL 3.3 core / WebGL2.
//
// The frame, in order:
//   1. gather     renderers, particle effects and canvases of the scene; instances packed
//                 and sorted so that meshes sharing a shape, a picture and a shading draw
//                 as one instanced batch whatever their colours
//   2. shadows    the light's depth map, from the shadow casters
//   3. sky        the scene's sky material as a vertical gradient (else the camera's
//                 background colour)
//   4. opaque     lit and unlit meshes, by batch
//   5. see-through  transparent meshes, particle effects and world-space canvases, far to
//                 near
//   6. overlay    screen-space canvases by sortingOrder, in canvas units
// Needs its GL context current for every call, including the destructor.
#pragma once

#include <memory>
#include <string>

namespace platform {

class World;

struct RenderStats {
  int drawCalls = 0;
  int meshInstances = 0;
  int opaqueBatches = 0;
  int shadowCasters = 0;
  int transparentItems = 0;
  int particles = 0;
  int uiQuads = 0;
  int canvases = 0;
};

struct RendererOptions {
  // Init builds only the programs of an opening's first frame (sky and UI) and hands the
  // others to the driver after that frame, so that the first frame is on screen sooner.
  bool firstFrameFirst = false;
  // The driver tells whether a program is ready without waiting for it
  // (KHR_parallel_shader_compile).
  bool driverAnswersEarly = false;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Builds the shaders and GPU resources; false (with each failing shader reported as an
  // engine error) when the renderer cannot draw. assetsRoot is where pictures and models
  // are read from.
  bool Init(const std::string& assetsRoot, const RendererOptions& options = {});
  // With firstFrameFirst: while set, a frame leaves out the meshes, effects and shadows
  // whose programs are still compiling (an opening's models join a few frames late); else
  // a frame waits for every program it needs.
  void SetDrawWhatIsReady(bool draw);

  // Draws world into the frame buffer (0: the window's) of width x height pixels.
  void Render(World& world, unsigned framebuffer, int width, int height);
  // Render in two halves: Prepare gathers and packs everything on the CPU (it may upload a
  // picture or a mesh the first time one is seen); Submit issues the GL work.
  void Prepare(World& world, int width, int height);
  void Submit(unsigned framebuffer);

  const RenderStats& Stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
