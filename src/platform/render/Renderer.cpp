/*
 * Draws a World in two phases. Prepare reads the scene through the Gather methods into draw items,
 * see-through entries and canvas ranges, and Pack then lays out one instance array and the batches
 * that index it. Submit uploads that data and runs the passes in order: shadows, sky, opaque
 * meshes, outlines, see-through things far to near, and screen canvases last. The phases share the
 * Impl fields, so Submit draws whatever the latest Prepare left there. The mesh, outline, shadow
 * and particle programs may be built after the first frame, and until they are ready those parts
 * are left out.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/base/Screen.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/graphics/Sky.h"
#include "platform/render/MeshCache.h"
#include "platform/render/ParticleRenderer.h"
#include "platform/render/Shaders.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/Textures.h"
#include "platform/render/UiRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {
// 1024 texels keep the salon's soft shadows crisp at phone sizes for a quarter of the memory.
constexpr int kShadowMapSize = 1024;
// Shadows reach this far from the camera; beyond, the salon is out of the picture anyway.
constexpr float kShadowDistance = 60;
// How the light's numbers become brightness: a lit face shows about its material's colour,
// a face in shadow keeps well over half of it, so the salon stays bright and friendly.
constexpr float kAmbientScale = 0.92f;
constexpr float kDirectScale = 0.55f;

// What each mesh instance tells the shader (locations 3..11).
struct MeshInstance {
  // BindInstances hands these fields to GL as runs of four floats found by offsetof, so a change
  // of type or a new field has to be matched there and in the shaders.
  glm::mat4 model;
  Vec4 color;
  Vec4 uvTransform;   // offset, scale
  Vec4 surface;       // smoothness, lit, pattern, rim
  Vec4 patternColor;  // alpha 0: a shade of the colour
  Vec4 patternScale;  // repeats per unit (xy), outline width (z, outline pass only)
};

// One model part with its material already resolved. It stays on the CPU; MakeInstance copies out
// what the shader needs, while mesh and texture decide the batching. The mesh pointer is borrowed
// from the MeshCache.
struct DrawItem {
  const GpuMesh* mesh;
  GLuint texture;
  bool lit;
  bool castShadows;
  glm::mat4 model;
  Color color;
  Vec4 uvTransform;
  float smoothness;
  float pattern;
  float rim;
  Color patternColor;
  Vec2 patternScale;
  float outline;
  Color outlineColor;
};

// A run of count neighbouring entries in Impl::instances starting at first, drawn with one call.
// Outline and shadow batches leave texture at 0, as those passes bind no picture.
struct Batch {
  const GpuMesh* mesh;
  GLuint texture;
  uint32_t first;
  uint32_t count;
};

// Something drawn in the see-through pass, far to near.
struct SeeThrough {
  // The kind tells which of the fields below are filled: mesh, texture and instance for Mesh,
  // particles for Particles, canvas and onTop for Canvas.
  enum class Kind { Mesh, Particles, Canvas };
  SeeThrough(Kind k, float d) : kind(k), depth(d) {}
  Kind kind;
  float depth;
  const GpuMesh* mesh = nullptr;
  GLuint texture = 0;
  // Holds an index into items while gathering; Pack replaces it with an index into instances.
  uint32_t instance = 0;
  ParticleRange particles;
  UiRange canvas;
  bool onTop = false;  // a canvas drawn over the salon, not hidden behind it
};

struct ScreenCanvas {
  int sortingOrder;
  size_t order;
  UiRange range;
};

Vec3 ToVec3(const Color& c) {
  return {c.r, c.g, c.b};
}

Vec4 ToVec4(const Color& c) {
  return {c.r, c.g, c.b, c.a};
}

MeshInstance MakeInstance(const DrawItem& item) {
  return {item.model,
          ToVec4(item.color),
          item.uvTransform,
          Vec4(item.smoothness, item.lit ? 1.0f : 0.0f, item.pattern, item.rim),
          ToVec4(item.patternColor),
          Vec4(item.patternScale, 0, 0)};
}

// The same mesh drawn as its outline: flat in the outline colour, pushed out by its width.
MeshInstance MakeOutlineInstance(const DrawItem& item) {
  MeshInstance instance = MakeInstance(item);
  instance.color = ToVec4(item.outlineColor);
  // Goes into the z slot that MakeInstance leaves at 0.
  instance.patternScale.z = item.outline;
  return instance;
}
}  // namespace

struct Renderer::Impl {
  std::string root;
  // Stays false until Init has succeeded; until then Prepare and Submit do nothing beyond storing
  // the size and resetting the counters.
  bool ready = false;
  RendererOptions options;
  bool drawWhatIsReady = false;
  // laterBegun: the later programs have been started. laterReady: they have also all reported
  // success, so Ready3d need not ask again.
  bool laterBegun = false, laterReady = false;
  bool draw3d = true;  // this frame draws the salon's meshes, effects and shadows
  ShaderProgram meshProgram, outlineProgram, shadowProgram, skyProgram;
  std::unique_ptr<TextureCache> textures;
  std::unique_ptr<MeshCache> meshes;
  std::unique_ptr<TextRenderer> text;
  std::unique_ptr<UiRenderer> ui;
  ParticleRenderer particles;
  ShadowMap shadowMap;
  // Bound for the sky, whose triangle reads no vertex attributes.
  gl::VertexArray emptyVao;
  gl::Buffer instanceBuffer;
  Material fallbackMaterial{"Default"};

  // --- the frame being drawn (filled by Prepare)
  int width = 1, height = 1;
  bool hasCamera = false;
  glm::mat4 view{1}, projection{1}, viewProj{1};
  Vec3 eye{0}, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
  Color background{0.55f, 0.78f, 1.0f, 1};
  bool sky = false;
  Color skyTop, skyBottom;
  bool shadows = false;
  glm::mat4 lightViewProj{1};
  Vec3 lightDir{0, 1, 0};  // towards the light
  Vec3 lightColor{1, 1, 1}, skyAmbient{0.6f}, groundAmbient{0.45f};
  float shadowTexelWorld = 0.01f;
  // World box around the gathered mesh parts; meaningful only while sceneEmpty is false.
  Vec3 sceneMin{0}, sceneMax{0};
  bool sceneEmpty = true;

  std::vector<DrawItem> items;
  // Scratch list of item indices. Pack fills it once for the opaque and outline batches and again
  // for the shadow batches.
  std::vector<uint32_t> order;
  std::vector<MeshInstance> instances;
  std::vector<Batch> opaqueBatches, outlineBatches, shadowBatches;
  std::vector<SeeThrough> seeThrough;
  std::vector<ScreenCanvas> screenCanvases;
  RenderStats stats;

  void Gather(World& world);
  void GatherMeshes(World& world);
  void GatherEffects(World& world);
  void GatherCanvases(World& world);
  void Pack();
  void BindInstances(uint32_t first) const;
  void DrawShadows();
  void DrawSky();
  void DrawOpaque();
  void DrawOutlines();
  void DrawSeeThrough();
  void DrawOverlay();
  void SetMeshUniforms(ShaderProgram& program);

  // The programs firstFrameFirst leaves for after the first frame.
  std::array<std::pair<ShaderProgram*, const char*>, 4> LaterPrograms() {
    return {{{&meshProgram, "mesh"},
             {&outlineProgram, "outline"},
             {&shadowProgram, "shadow"},
             {&particles.Program(), "particle"}}};
  }
  void BeginLater();
  bool Ready3d();
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl type.
Renderer::~Renderer() = default;

bool Renderer::Init(const std::string& assetsRoot, const RendererOptions& options) {
  Impl& r = *impl_;
  r.root = assetsRoot;
  r.options = options;
  const bool all = !options.firstFrameFirst;
  // In the lines below the call stands before "&& ok", so one failure does not keep the later
  // steps from running.
  bool ok = true;
  // The particle program is left out here because particles.Init(all) builds it itself.
  if (all)
    for (auto [program, name] : r.LaterPrograms())
      if (program != &r.particles.Program()) ok = program->Build(*FindShaderSource(name)) && ok;
  ok = r.skyProgram.Build(*FindShaderSource("sky")) && ok;
  // With everything built up front there is nothing left to begin or wait for. If a build failed,
  // ready stays false and these flags are not consulted.
  r.laterBegun = r.laterReady = all;
  r.textures = std::make_unique<TextureCache>(assetsRoot);
  r.meshes = std::make_unique<MeshCache>(assetsRoot);
  r.text = std::make_unique<TextRenderer>(assetsRoot);
  // Takes references to the texture cache and the text renderer, so both have to exist first.
  r.ui = std::make_unique<UiRenderer>(*r.textures, *r.text);
  ok = r.ui->Init() && ok;
  ok = r.particles.Init(all) && ok;
  ok = r.shadowMap.Init(kShadowMapSize) && ok;
  r.emptyVao = gl::MakeVertexArray();
  r.instanceBuffer = gl::MakeBuffer();
  r.ready = ok;
  return ok;
}

void Renderer::SetDrawWhatIsReady(bool draw) {
  impl_->drawWhatIsReady = draw;
}

// Skips programs that were begun before, so none is started twice.
void Renderer::Impl::BeginLater() {
  for (auto [program, name] : LaterPrograms())
    if (!program->Begun()) program->Begin(*FindShaderSource(name));
  laterBegun = true;
}

// Tells whether this frame can draw meshes, effects and shadows. After a full success it answers
// at once; otherwise it starts the programs if need be and asks each for its state.
bool Renderer::Impl::Ready3d() {
  if (laterReady) return true;
  if (!laterBegun) {
    // The first frame goes without them; they are handed over once it is sent.
    if (drawWhatIsReady) return false;
    // Reached when the caller wants complete frames: the programs are begun now and finished just
    // below, within this same Prepare.
    BeginLater();
  }
  bool all = true;
  // The call comes before "&& all", so each program gets its Poll or Finish even after another has
  // answered false.
  for (auto [program, name] : LaterPrograms())
    all = (drawWhatIsReady ? program->Poll(options.driverAnswersEarly) : program->Finish()) && all;
  laterReady = all;
  return all;
}

const RenderStats& Renderer::Stats() const {
  return impl_->stats;
}

void Renderer::Render(World& world, unsigned framebuffer, int width, int height) {
  Prepare(world, width, height);
  Submit(framebuffer);
}

// Does the scene reading and sorting; the instance data it leaves is sent by Submit. The draw call
// count is still 0 afterwards, as the passes add to it.
void Renderer::Prepare(World& world, int width, int height) {
  Impl& r = *impl_;
  // A size of at least 1 keeps the aspect ratio in Gather from dividing by zero.
  r.width = std::max(1, width);
  r.height = std::max(1, height);
  r.stats = {};
  if (!r.ready) return;
  // Has to come before Gather, which skips meshes and effects when draw3d is false. Pack comes
  // last because it works on the gathered lists.
  r.draw3d = r.Ready3d();
  r.Gather(world);
  r.Pack();
}

void Renderer::Submit(unsigned framebuffer) {
  Impl& r = *impl_;
  if (!r.ready) return;
  // One buffer serves the opaque, outline, shadow and transparent mesh draws, so it is filled once
  // before the first pass.
  glBindBuffer(GL_ARRAY_BUFFER, r.instanceBuffer.Id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.instances.size() * sizeof(MeshInstance)),
               r.instances.empty() ? nullptr : r.instances.data(), GL_STREAM_DRAW);
  r.particles.Upload();
  r.ui->Upload();
  // Drawn ahead of the target because the mesh passes sample the finished shadow map. The
  // framebuffer and viewport are set after it for the same reason of order.
  if (r.shadows) r.DrawShadows();

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, r.width, r.height);
  // glClear obeys the scissor and the write masks, so these are reset first; a depth mask left off
  // would keep old depth values in place.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(r.background.r, r.background.g, r.background.b, 1);
  glClearDepthf(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Without a camera the frame is the background colour with the screen canvases on top.
  if (r.hasCamera) {
    if (r.sky) r.DrawSky();
    if (r.draw3d) {
      r.DrawOpaque();
      r.DrawOutlines();
    }
    // Runs even when draw3d is false: the list then holds just the canvases placed in the world.
    r.DrawSeeThrough();
  }
  r.DrawOverlay();
  glBindVertexArray(0);
  // Comes after the frame's last draw, when no batch is waiting to use a texture any more.
  r.textures->DropDeadSprites();
  // Reached with laterBegun false when Ready3d put the programs off; they are begun once this
  // frame's commands have been issued.
  if (!r.laterBegun) r.BeginLater();
}

// --- gather -----------------------------------------------------------------------------

void Renderer::Impl::Gather(World& world) {
  // The first enabled camera marked as main wins; others are ignored.
  Camera* camera = nullptr;
  for (Camera* c : world.FindObjectsOfType<Camera>())
    if (c->isMain && c->Enabled()) {
      camera = c;
      break;
    }
  hasCamera = camera != nullptr;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  if (camera) {
    const GameObject& o = camera->Owner();
    view = camera->View();
    projection = camera->Projection(aspect);
    viewProj = projection * view;
    eye = o.Position();
    // Unit length makes the dot products with forward true distances along the view, which the
    // depth sorting compares.
    forward = glm::normalize(o.Forward());
    right = glm::normalize(o.Right());
    up = glm::normalize(o.Up());
    background = camera->backgroundColor;
  }
  const Material* skyMaterial = nullptr;
  // Stops at the first source that has a material. If that material is not of the Sky kind, no sky
  // is drawn, even if a later source has one.
  for (const SkySource* source : world.FindObjectsOfType<SkySource>())
    if ((skyMaterial = source->SkyMaterial())) break;
  sky = skyMaterial && skyMaterial->shading == Material::Shading::Sky;
  if (sky) {
    skyTop = skyMaterial->skyTop;
    skyBottom = skyMaterial->skyBottom;
  }

  // One light is used, the first enabled one.
  const Light* light = nullptr;
  for (Light* l : world.FindObjectsOfType<Light>())
    if (l->Enabled()) {
      light = l;
      break;
    }
  // Without a light the salon is lit from above and a little from the front.
  const Vec3 travel = light ? light->Owner().Forward() : glm::normalize(Vec3(0.3f, -1, 0.5f));
  // Turned round: travel is the way the light goes, lightDir points back to where it comes from.
  lightDir = -glm::normalize(travel);
  // Without a light in the scene, a default-constructed Light supplies colour, intensity and
  // ambient.
  const Light fallback;
  const Light& l = light ? *light : fallback;
  // A white light of intensity 1 comes out as 0.55 in each channel.
  lightColor = ToVec3(l.color) * l.intensity * kDirectScale;
  skyAmbient = ToVec3(l.ambient) * kAmbientScale;
  // Light bounced off the warm floor: a little dimmer and warmer from below.
  groundAmbient = skyAmbient * Vec3(0.82f, 0.78f, 0.76f);

  items.clear();
  seeThrough.clear();
  screenCanvases.clear();
  sceneEmpty = true;
  particles.BeginFrame();
  ui->BeginFrame();
  // When this is skipped sceneEmpty stays true, which also switches shadows off below.
  if (hasCamera && draw3d) {
    GatherMeshes(world);
    GatherEffects(world);
  }
  // Canvases do not depend on the later programs, so the interface shows from the first frame on.
  GatherCanvases(world);

  shadows = hasCamera && light && light->shadows && !sceneEmpty;
  if (shadows) {
    lightViewProj =
        ShadowMap::FitLight(travel, view, projection, std::min(kShadowDistance, camera->farClip),
                            sceneMin, sceneMax, shadowMap.Size());
    // One shadow texel, in world units: the distance the lookup moves off the surface.
    const glm::mat4 inverse = glm::inverse(lightViewProj);
    // Clip space is 2 wide, so 2 / 1024 is one texel of a 1024 map. Taking both points back to the
    // world gives its size: a light view 40 units wide has texels of about 0.039.
    const Vec4 a = inverse * Vec4(0, 0, 0, 1), b = inverse * Vec4(2.0f / shadowMap.Size(), 0, 0, 1);
    shadowTexelWorld = glm::length(Vec3(b) / b.w - Vec3(a) / a.w);
  }
}

// Makes one DrawItem per model part of each enabled renderer, grows the scene box and notes the
// transparent parts for the sorted pass. A renderer whose mesh name gives no model is skipped.
void Renderer::Impl::GatherMeshes(World& world) {
  for (const MeshRenderer* renderer : world.FindObjectsOfType<MeshRenderer>()) {
    if (!renderer->Enabled()) continue;
    const GpuModel* model = meshes->Get(renderer->mesh);
    if (!model) continue;
    const glm::mat4 toWorld = renderer->Owner().LocalToWorld();
    const size_t slots = renderer->materials.size();
    for (size_t p = 0; p < model->parts.size(); ++p) {
      const GpuModelPart& part = model->parts[p];
      // Parts beyond the material list share its last entry: with 2 materials and 4 parts, the
      // parts use 0, 1, 1, 1. An empty list or an empty slot falls back to the default material.
      const Material* material =
          slots ? renderer->materials[std::min(p, slots - 1)].Get() : nullptr;
      if (!material) material = &fallbackMaterial;
      DrawItem item;
      item.mesh = part.mesh.get();
      // The material's picture goes before the model's own. With neither, the white texture stands
      // in, so the shader can sample in every case and the colour comes through unchanged.
      const std::string& picture = !material->texture.empty() ? material->texture : part.texture;
      item.texture = picture.empty() ? textures->White().id : textures->File(picture).id;
      item.lit = material->shading == Material::Shading::Lit ||
                 material->shading == Material::Shading::Transparent;
      item.model = toWorld;
      const Color& c = material->color;
      item.color = {c.r * part.baseColor.r, c.g * part.baseColor.g, c.b * part.baseColor.b,
                    c.a * part.baseColor.a};
      item.uvTransform = Vec4(material->textureOffset, material->textureScale);
      item.smoothness = std::clamp(material->smoothness, 0.0f, 1.0f);
      item.pattern = static_cast<float>(material->pattern);
      item.rim = material->rim;
      item.patternColor = material->patternColor;
      item.patternScale = material->patternScale;
      const bool transparent = material->shading == Material::Shading::Transparent;
      // Just lit, opaque parts get an outline; a negative width counts as none.
      item.outline = item.lit && !transparent ? std::max(0.0f, material->outline) : 0.0f;
      item.outlineColor = material->outlineColor;
      item.castShadows = renderer->castShadows && !transparent;

      // The world box of the mesh's box, for the shadow fit.
      const Vec3 centre = (part.mesh->BoundsMin() + part.mesh->BoundsMax()) * 0.5f;
      const Vec3 extent = (part.mesh->BoundsMax() - part.mesh->BoundsMin()) * 0.5f;
      const Vec3 worldCentre = Vec3(toWorld * Vec4(centre, 1));
      // The absolute matrix columns weighted by the half sizes give the half size of the turned
      // box. A unit cube turned 45 degrees about y reaches 0.707 * 0.5 + 0.707 * 0.5 = 0.707 along
      // x instead of 0.5.
      const glm::mat3 m(toWorld);
      const Vec3 worldExtent =
          glm::abs(m[0]) * extent.x + glm::abs(m[1]) * extent.y + glm::abs(m[2]) * extent.z;
      // The first part sets the box, so the zero defaults do not pull it towards the origin. Parts
      // that cast no shadow count too, as they can still receive one.
      if (sceneEmpty) {
        sceneMin = worldCentre - worldExtent;
        sceneMax = worldCentre + worldExtent;
        sceneEmpty = false;
      } else {
        sceneMin = glm::min(sceneMin, worldCentre - worldExtent);
        sceneMax = glm::max(sceneMax, worldCentre + worldExtent);
      }

      if (transparent) {
        // The whole part is sorted by the centre of its box, so large parts that cross each other
        // can blend in the wrong order.
        SeeThrough entry(SeeThrough::Kind::Mesh, glm::dot(worldCentre - eye, forward));
        entry.mesh = item.mesh;
        entry.texture = item.texture;
        entry.instance = static_cast<uint32_t>(items.size());  // an item index until packed
        seeThrough.push_back(entry);
      }
      // Transparent parts go into items as well. This has to follow the entry above, whose index
      // is the size of items before the push.
      items.push_back(item);
    }
  }
}

// An effect takes its place among the see-through things by its owner's position; its own
// particles are already sorted by Add.
void Renderer::Impl::GatherEffects(World& world) {
  for (const ParticleEffect* effect : world.FindObjectsOfType<ParticleEffect>()) {
    if (!effect->Enabled() || effect->Particles().empty()) continue;
    SeeThrough entry(SeeThrough::Kind::Particles,
                     glm::dot(effect->Owner().Position() - eye, forward));
    entry.particles = particles.Add(*effect, eye, forward);
    // Add leaves out particles without size or alpha, so an effect with live particles can still
    // give an empty range.
    if (entry.particles.count) seeThrough.push_back(entry);
  }
}

void Renderer::Impl::GatherCanvases(World& world) {
  size_t order = 0;
  for (const Canvas* canvas : world.FindObjectsOfType<Canvas>()) {
    if (!canvas->Enabled()) continue;
    // Canvases inside canvases are drawn with the outer one.
    const GameObject* parent = canvas->Owner().Parent();
    if (parent && parent->GetComponentInParent<Canvas>()) continue;
    // Screen canvases go to a list of their own, drawn last and without a camera; the others are
    // sorted in with the see-through things.
    if (canvas->IsScreenSpace()) {
      screenCanvases.push_back({canvas->sortingOrder, order++, ui->AddCanvas(*canvas)});
    } else if (hasCamera) {
      SeeThrough entry(SeeThrough::Kind::Canvas,
                       glm::dot(canvas->Owner().Position() - eye, forward));
      entry.canvas = ui->AddCanvas(*canvas);
      entry.onTop = canvas->drawOnTop;
      seeThrough.push_back(entry);
    }
    ++stats.canvases;
  }
  // Higher sorting orders on top; on a tie the later canvas in the hierarchy.
  std::stable_sort(
      screenCanvases.begin(), screenCanvases.end(),
      [](const ScreenCanvas& a, const ScreenCanvas& b) { return a.sortingOrder < b.sortingOrder; });
}

// Writes the instance array in four sections: opaque, outline, shadow casters, transparent. An
// opaque part with an outline and a shadow appears three times, because a batch needs its
// instances side by side and the sections are ordered differently.
void Renderer::Impl::Pack() {
  instances.clear();
  opaqueBatches.clear();
  shadowBatches.clear();
  // Opaque items by shape and picture, so each run is one instanced draw.
  order.clear();
  for (uint32_t i = 0; i < items.size(); ++i) order.push_back(i);
  // Relies on the mesh entries still holding item indices, so it has to run before the loop
  // further down that rewrites them.
  std::vector<bool> transparent(items.size(), false);
  for (const SeeThrough& entry : seeThrough)
    if (entry.kind == SeeThrough::Kind::Mesh) transparent[entry.instance] = true;
  order.erase(
      std::remove_if(order.begin(), order.end(), [&](uint32_t i) { return transparent[i]; }),
      order.end());
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    const DrawItem &x = items[a], &y = items[b];
    if (x.mesh != y.mesh) return x.mesh->DrawOrder() < y.mesh->DrawOrder();
    return x.texture < y.texture;
  });
  for (const uint32_t i : order) {
    const DrawItem& item = items[i];
    // A new batch starts when mesh or texture changes. Sorted items (A, 1), (A, 1), (A, 2) give
    // two batches: first 0 with count 2, and first 2 with count 1.
    if (opaqueBatches.empty() || opaqueBatches.back().mesh != item.mesh ||
        opaqueBatches.back().texture != item.texture)
      opaqueBatches.push_back(
          {item.mesh, item.texture, static_cast<uint32_t>(instances.size()), 0});
    ++opaqueBatches.back().count;
    instances.push_back(MakeInstance(item));
  }
  stats.opaqueBatches = static_cast<int>(opaqueBatches.size());
  stats.meshInstances = static_cast<int>(items.size());

  // Outlined items again, as their outline copies; the order above keeps each shape together.
  outlineBatches.clear();
  for (const uint32_t i : order) {
    const DrawItem& item = items[i];
    if (item.outline <= 0) continue;
    // Texture plays no part here, so copies of one mesh with different pictures share a single
    // outline batch.
    if (outlineBatches.empty() || outlineBatches.back().mesh != item.mesh)
      outlineBatches.push_back({item.mesh, 0, static_cast<uint32_t>(instances.size()), 0});
    ++outlineBatches.back().count;
    instances.push_back(MakeOutlineInstance(item));
  }

  if (shadows) {
    order.clear();
    for (uint32_t i = 0; i < items.size(); ++i)
      if (items[i].castShadows) order.push_back(i);
    // Sorted by mesh alone, as the shadow pass uses no textures and can merge more items into a
    // draw.
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
      return items[a].mesh->DrawOrder() < items[b].mesh->DrawOrder();
    });
    for (const uint32_t i : order) {
      const DrawItem& item = items[i];
      if (shadowBatches.empty() || shadowBatches.back().mesh != item.mesh)
        shadowBatches.push_back({item.mesh, 0, static_cast<uint32_t>(instances.size()), 0});
      ++shadowBatches.back().count;
      instances.push_back(MakeInstance(item));
    }
    stats.shadowCasters = static_cast<int>(order.size());
  }

  for (SeeThrough& entry : seeThrough) {
    if (entry.kind != SeeThrough::Kind::Mesh) continue;
    const uint32_t item = entry.instance;
    // From here on the entry points at its packed instance, which is what DrawSeeThrough passes to
    // BindInstances.
    entry.instance = static_cast<uint32_t>(instances.size());
    instances.push_back(MakeInstance(items[item]));
    ++stats.transparentItems;
  }
  // Farthest first, so nearer things blend over those behind them. At equal depth the gathering
  // order stays: meshes, effects, canvases.
  std::stable_sort(seeThrough.begin(), seeThrough.end(),
                   [](const SeeThrough& a, const SeeThrough& b) { return a.depth > b.depth; });
  stats.particles = static_cast<int>(particles.Count());
  stats.uiQuads = static_cast<int>(ui->QuadCount());
}

// --- submit -----------------------------------------------------------------------------

void Renderer::Impl::BindInstances(uint32_t first) const {
  // The pointers are stored in the bound vertex array, so the mesh has to be bound before this
  // call. The draw calls take no first instance, so it becomes a byte offset: a MeshInstance is
  // 144 bytes, and first = 10 starts at byte 1440.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.Id());
  const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
  const size_t base = static_cast<size_t>(first) * sizeof(MeshInstance);
  // An attribute holds at most four floats, so the matrix goes in as four columns at locations 3
  // to 6.
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(MeshInstance, model) +
                                                        column * sizeof(Vec4)));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(MeshInstance, color)));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(MeshInstance, uvTransform)));
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(MeshInstance, surface)));
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(MeshInstance, patternColor)));
  glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(MeshInstance, patternScale)));
}

void Renderer::Impl::DrawShadows() {
  shadowMap.Begin();
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Both sides cast, so thin single-sided parts still throw a shadow.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth a little away from the light, more on steep faces, so lit surfaces do
  // not shade themselves in stripes. It is switched off after the loop, as it would shift the
  // other passes too.
  glPolygonOffset(1.5f, 3.0f);
  shadowProgram.Use();
  shadowProgram.Set("uLightViewProj", lightViewProj);
  for (const Batch& batch : shadowBatches) {
    batch.mesh->Bind();
    BindInstances(batch.first);
    glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->IndexCount(), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.count));
    ++stats.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::Impl::DrawSky() {
  // The sky neither tests nor writes depth, so whatever is drawn afterwards covers it. The depth
  // mask is turned on again at the end for the meshes.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  skyProgram.Use();
  skyProgram.Set("uTop", ToVec3(skyTop));
  skyProgram.Set("uBottom", ToVec3(skyBottom));
  glBindVertexArray(emptyVao.Id());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  glDepthMask(GL_TRUE);
}

// Also makes the program current. Used by the opaque pass and by each transparent mesh.
void Renderer::Impl::SetMeshUniforms(ShaderProgram& program) {
  program.Use();
  program.Set("uViewProj", viewProj);
  program.Set("uLightViewProj", lightViewProj);
  program.Set("uLightDir", lightDir);
  program.Set("uLightColor", lightColor);
  program.Set("uSkyAmbient", skyAmbient);
  program.Set("uGroundAmbient", groundAmbient);
  program.Set("uCameraPos", eye);
  program.Set("uShadowsOn", shadows ? 1.0f : 0.0f);
  program.Set("uShadowTexel", Vec2(1.0f / static_cast<float>(shadowMap.Size())));
  // Moves the shadow lookup one and a half texels off the surface, which hides the map's coarse
  // steps. With shadows off the value may be from an earlier frame, and uShadowsOn is 0.
  program.Set("uShadowNormalOffset", shadowTexelWorld * 1.5f);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap.DepthTexture());
  // Back to unit 0, because the callers bind the mesh picture next and would otherwise replace the
  // shadow map.
  glActiveTexture(GL_TEXTURE0);
}

void Renderer::Impl::DrawOpaque() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Meshes are wound so their outside turns clockwise on screen in the left-handed view.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  SetMeshUniforms(meshProgram);
  // GL never generates the texture name 0, so the first real texture gets bound; after that,
  // neighbouring batches with the same picture skip the call.
  GLuint bound = 0;
  for (const Batch& batch : opaqueBatches) {
    if (batch.texture != bound) glBindTexture(GL_TEXTURE_2D, bound = batch.texture);
    batch.mesh->Bind();
    BindInstances(batch.first);
    glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->IndexCount(), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.count));
    ++stats.drawCalls;
  }
}

void Renderer::Impl::DrawOutlines() {
  if (outlineBatches.empty()) return;
  // The pushed-out copies show only their far side, behind the mesh itself.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  glFrontFace(GL_CW);
  // Depth testing and writing are still on from DrawOpaque, which Submit runs just before. Thus
  // the mesh covers the middle of its copy and a rim stays visible.
  outlineProgram.Use();
  outlineProgram.Set("uViewProj", viewProj);
  for (const Batch& batch : outlineBatches) {
    batch.mesh->Bind();
    BindInstances(batch.first);
    glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->IndexCount(), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.count));
    ++stats.drawCalls;
  }
  // DrawSeeThrough enables culling without choosing a side, so back faces have to be the culled
  // ones again.
  glCullFace(GL_BACK);
}

void Renderer::Impl::DrawSeeThrough() {
  if (seeThrough.empty()) return;
  glEnable(GL_BLEND);
  // Colour blends over; the target's alpha stays opaque for screenshots.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  // See-through things are hidden by opaque ones but do not hide each other; their order comes
  // from the sorting in Pack.
  glDepthMask(GL_FALSE);
  bool anyOnTop = false;
  for (const SeeThrough& entry : seeThrough) {
    // Put off to the second loop, which runs without the depth test.
    if (entry.onTop) {
      anyOnTop = true;
      continue;
    }
    switch (entry.kind) {
      case SeeThrough::Kind::Mesh:
        glEnable(GL_CULL_FACE);
        // Set again for each mesh, because particles or a canvas drawn in between use programs of
        // their own.
        SetMeshUniforms(meshProgram);
        glBindTexture(GL_TEXTURE_2D, entry.texture);
        entry.mesh->Bind();
        BindInstances(entry.instance);
        // Transparent parts are drawn singly: batching them by shape would break the far-to-near
        // order.
        glDrawElementsInstanced(GL_TRIANGLES, entry.mesh->IndexCount(), GL_UNSIGNED_INT, nullptr,
                                1);
        ++stats.drawCalls;
        break;
      case SeeThrough::Kind::Particles:
        glDisable(GL_CULL_FACE);
        particles.Draw(entry.particles, viewProj, right, up);
        ++stats.drawCalls;
        break;
      case SeeThrough::Kind::Canvas:
        glDisable(GL_CULL_FACE);
        ui->Draw(entry.canvas, viewProj);
        stats.drawCalls += static_cast<int>(entry.canvas.batchCount);
        break;
    }
  }
  if (anyOnTop) {
    // Bubbles and markers over everything in the salon, still far to near among themselves.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    for (const SeeThrough& entry : seeThrough) {
      if (!entry.onTop) continue;
      ui->Draw(entry.canvas, viewProj);
      stats.drawCalls += static_cast<int>(entry.canvas.batchCount);
    }
  }
  // Depth writes go back on for the passes that expect them.
  glDepthMask(GL_TRUE);
}

void Renderer::Impl::DrawOverlay() {
  if (screenCanvases.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Canvas units, bottom-left origin, over the whole target.
  const Vec2 canvas = Screen::CanvasSize();
  // The wide depth range keeps canvas parts that are moved or tilted in z from being clipped.
  const glm::mat4 ortho = glm::ortho(0.0f, canvas.x, 0.0f, canvas.y, -100000.0f, 100000.0f);
  // GatherCanvases has sorted the list upwards, so a canvas with a higher sorting order paints
  // over the earlier ones.
  for (const ScreenCanvas& c : screenCanvases) {
    ui->Draw(c.range, ortho);
    stats.drawCalls += static_cast<int>(c.range.batchCount);
  }
  glDisable(GL_BLEND);
}

}  // namespace platform
