// One drawn frame of a level-sized salon: 3 tables, 4 dye machines, 10 customers and the room
// (about 300 mesh renderers), 50 UI elements (the HUD and the wish bubbles) and 200 particles,
// at the reference 1080 x 1920, offscreen through surfaceless EGL.
//
// The CPU cost is what the game pays on a phone; software GL's own drawing is not. So:
//   BM_RenderPrepare    gathering the scene, packing instances, building the UI (no GL)
//   BM_RenderSubmit     Prepare plus issuing every GL call, without waiting for the GPU
//   BM_RenderFinished   the whole frame with glFinish, software rasterising included
// Mesa's llvmpipe shades vertices on the calling thread, which makes BM_RenderSubmit mostly
// the software GPU's work. For the game's own CPU time run with Mesa's no-op driver, which
// keeps the GL front end and drops the drawing:
//   GALLIUM_NOOP=1 salon_bench --benchmark_filter=Render
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/desktop/GlContextEgl.h"
#include "platform/base/Screen.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/graphics/Sprite.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using namespace platform;

// Times the renderer at three depths on a salon scene assembled in code. The first call to
// Drawing::Get sets up GL, the offscreen target and the renderer, builds a Salon and draws one
// warm-up frame; the benchmarks share that object and stop with its error if a step failed. The
// Salon constructor places the furniture, people, HUD and sparkles through the helpers Part, Ui
// and Label, which also keep the counts that Report publishes. The benchmarks do not step the
// world between draws, so they measure one standing scene.
constexpr int kWidth = 1080, kHeight = 1920;

// Owns the world and the sprites and materials its components point to, so it has to outlive every
// draw of Scene().
class Salon {
 public:
  Salon() {
    World::SetCurrent(&world_);
    // Set before Hud calls FitToScreen, and equal to the size of the target that Drawing creates.
    Screen::SetPixelSize(kWidth, kHeight);
    circle_.shape = "circle";
    rounded_.shape = "roundedRect";
    ring_.shape = "ring";

    GameObject* camera = world_.Create("Main Camera");
    camera->SetPosition({0, 15, -10.5f});
    camera->SetEulerAngles({56, 0, 0});
    camera->AddComponent<Camera>()->fieldOfView = 42;
    // Owner() leads from the new light back to its object, so one expression both adds the light
    // and turns it.
    world_.Create("Sun")->AddComponent<Light>()->Owner().SetEulerAngles({55, -35, 0});

    Room();
    // Tables stand at x -4, 0 and 4.
    for (int i = 0; i < 3; ++i) Table({-4.0f + 4.0f * static_cast<float>(i), 0, 8});
    for (int i = 0; i < 4; ++i) Machine({-4.5f + 3.0f * static_cast<float>(i), 0, 2.5f});
    // Customers spread from x -5 to 4.9 while i % 3 staggers them over z 5, 6 and 7, so they do
    // not form one straight row.
    for (int i = 0; i < 10; ++i)
      Customer({-5.0f + 1.1f * static_cast<float>(i), 0, 5.0f + static_cast<float>(i % 3)});
    Hud();
    // Four bursts of 50 give the 200 particles.
    for (int i = 0; i < 4; ++i) Sparkles({-3.0f + 2.0f * static_cast<float>(i), 1.5f, 3});
  }

  World& Scene() { return world_; }
  int Renderers() const { return renderers_; }
  int UiElements() const { return uiElements_; }

 private:
  // Makes a new material on each call, with no lookup by name: ten customers get ten separate
  // "Shirt" materials, and "Hair" names both the belt pieces' pink and the customers' brown. The
  // whole scene ends up with 66 materials. The returned pointer is borrowed; materials_ keeps
  // ownership.
  Material* Paint(const std::string& name, Color color, float smoothness = 0.3f) {
    materials_.push_back(std::make_unique<Material>(name));
    materials_.back()->color = color;
    materials_.back()->smoothness = smoothness;
    return materials_.back().get();
  }
  // Position and scale are relative to the parent, and the mesh name doubles as the object's name.
  // Mesh parts must be made here to be included in renderers_. The object is returned so that a
  // caller can add a rotation.
  GameObject* Part(GameObject* parent, const char* mesh, Material* material, Vec3 position,
                   Vec3 scale) {
    GameObject* o = world_.Create(mesh, parent);
    o->SetLocalPosition(position);
    o->SetLocalScale(scale);
    auto* renderer = o->AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->materials = {material};
    ++renderers_;
    return o;
  }
  // Adds one image element and counts it. The sprite is only borrowed, and the returned object
  // lets callers reach the Image to set a fill method.
  GameObject* Ui(GameObject* parent, Vec2 position, Vec2 size, Sprite* sprite, Color color) {
    GameObject* o = world_.Create("ui", parent);
    auto* rect = o->AddComponent<RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    auto* image = o->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    ++uiElements_;
    return o;
  }
  // The box is 600 wide whatever the text, and half as tall again as the font: size 80 gives a
  // height of 120. Labels count as UI elements just as images do.
  void Label(GameObject* parent, Vec2 position, const char* text, float size) {
    GameObject* o = world_.Create("label", parent);
    auto* rect = o->AddComponent<RectTransform>();
    rect->SetSizeDelta({600, size * 1.5f});
    rect->SetAnchoredPosition(position);
    auto* label = o->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->outline = {0.2f, 0.1f, 0.3f, 1};
    ++uiElements_;
  }

  // Adds 55 mesh renderers: the floor, three walls and the belt, then 14 rollers, 16 meshes for
  // the hair pieces and 20 coins.
  void Room() {
    GameObject* room = world_.Create("Room");
    Material* floor = Paint("Floor", {0.96f, 0.9f, 0.94f, 1}, 0.2f);
    Material* wall = Paint("Wall", {1, 0.96f, 0.94f, 1});
    Part(room, "plane", floor, {0, 0, 4}, {14, 1, 22});
    Part(room, "box", wall, {0, 2, 15}, {14, 4, 0.4f});
    Part(room, "box", wall, {-7, 2, 4}, {0.4f, 4, 22});
    Part(room, "box", wall, {7, 2, 4}, {0.4f, 4, 22});
    Material* belt = Paint("Belt", {0.3f, 0.3f, 0.35f, 1});
    Material* roller = Paint("Roller", {0.8f, 0.8f, 0.85f, 1}, 0.8f);
    Part(room, "box", belt, {-6, 0.4f, 4}, {1.2f, 0.2f, 14});
    // Rollers sit one unit apart along the belt's z axis; the 90 degree turn about z lays each
    // cylinder across the belt, where its 1.1 length fits the 1.2 width.
    for (int i = 0; i < 14; ++i)
      Part(room, "cylinder", roller, {-6, 0.25f, -3 + static_cast<float>(i)}, {0.3f, 1.1f, 0.3f})
          ->SetLocalEulerAngles({0, 0, 90});
    Material* hair = Paint("Hair", {0.9f, 0.5f, 0.7f, 1});
    // Each piece is an object without a mesh that carries two parts, so the scene also has
    // renderers nested one level deeper. The pieces run from z -2 to 9.2.
    for (int i = 0; i < 8; ++i) {
      GameObject* piece = world_.Create("Piece", room);
      piece->SetLocalPosition({-6, 0.7f, -2 + 1.6f * static_cast<float>(i)});
      Part(piece, "sphere", hair, {0, 0, 0}, {0.5f, 0.35f, 0.5f});
      Part(piece, "torus", hair, {0, -0.1f, 0}, {0.6f, 0.6f, 0.6f});
    }
    Material* coin = Paint("Coin", {1, 0.8f, 0.2f, 1}, 0.7f);
    // Four stacks of five: i % 4 picks the stack and i / 4 the layer. Coin 6 lands in the third
    // stack, second layer, at x 4.6 and y 0.05; the layer step equals the coin's thickness.
    for (int i = 0; i < 20; ++i)
      Part(room, "cylinder", coin,
           {4 + 0.3f * static_cast<float>(i % 4), 0.05f * static_cast<float>(i / 4), -2},
           {0.25f, 0.05f, 0.25f});
  }

  // Adds 13 mesh renderers and four materials per table, 39 renderers for the three.
  void Table(Vec3 at) {
    GameObject* table = world_.Create("Table");
    table->SetLocalPosition(at);
    Material* wood = Paint("Wood", {0.88f, 0.65f, 0.48f, 1});
    Material* chrome = Paint("Chrome", {0.85f, 0.87f, 0.91f, 1}, 0.8f);
    Material* mirror = Paint("Mirror", {0.75f, 0.9f, 1, 1}, 0.9f);
    Material* seat = Paint("Seat", {0.6f, 0.4f, 0.9f, 1});
    Part(table, "roundedBox", wood, {0, 0.9f, 1}, {2, 0.15f, 0.8f});
    // Both signs of x with both z values give four legs; a leg 0.9 tall centred at 0.45 stands on
    // the floor.
    for (float x : {-0.9f, 0.9f})
      for (float z : {0.7f, 1.3f})
        Part(table, "cylinder", chrome, {x, 0.45f, z}, {0.08f, 0.9f, 0.08f});
    Part(table, "box", wood, {0, 2, 1.4f}, {1.6f, 1.8f, 0.1f});
    // The frame's front face lies at z 1.4 - 0.05 = 1.35, so the mirror at 1.34 sits just in front
    // of it and is not buried in the box.
    Part(table, "quad", mirror, {0, 2, 1.34f}, {1.4f, 1.6f, 1});
    Part(table, "roundedBox", seat, {0, 0.6f, 0}, {0.9f, 0.2f, 0.9f});
    Part(table, "roundedBox", seat, {0, 1.1f, -0.4f}, {0.9f, 0.9f, 0.15f});
    Part(table, "cylinder", chrome, {0, 0.3f, 0}, {0.12f, 0.5f, 0.12f});
    Part(table, "cylinder", chrome, {0, 0.03f, 0}, {0.7f, 0.06f, 0.7f});
    // The turn about x lays the capsule's long y axis along z, making an armrest beside the seat.
    Part(table, "capsule", seat, {-0.5f, 0.8f, 0}, {0.2f, 0.9f, 0.2f})
        ->SetLocalEulerAngles({90, 0, 0});
    Part(table, "capsule", seat, {0.5f, 0.8f, 0}, {0.2f, 0.9f, 0.2f})
        ->SetLocalEulerAngles({90, 0, 0});
  }

  // Adds ten mesh renderers and two UI elements per machine, 40 and 8 for the four.
  void Machine(Vec3 at) {
    GameObject* machine = world_.Create("Machine");
    machine->SetLocalPosition(at);
    Material* body = Paint("Body", {0.95f, 0.95f, 1, 1});
    Material* dye = Paint("Dye", {0.3f, 0.8f, 0.6f, 1}, 0.5f);
    Part(machine, "roundedBox", body, {0, 0.8f, 0}, {1.4f, 1.6f, 1});
    Part(machine, "box", dye, {0, 1.7f, 0}, {1.2f, 0.2f, 0.8f});
    Part(machine, "cone", dye, {0, 1.3f, -0.6f}, {0.3f, 0.4f, 0.3f});
    // The body's front face is at z -0.5; a panel 0.02 thick centred at -0.51 rests on it and
    // stays visible.
    Part(machine, "box", dye, {-0.4f, 0.8f, -0.51f}, {0.3f, 0.6f, 0.02f});
    Part(machine, "box", dye, {0.4f, 0.8f, -0.51f}, {0.3f, 0.6f, 0.02f});
    Part(machine, "cylinder", dye, {0, 2.2f, 0.2f}, {0.5f, 0.8f, 0.5f});
    Part(machine, "sphere", body, {0, 2.65f, 0.2f}, {0.5f, 0.3f, 0.5f});
    Part(machine, "torus", body, {0, 2.6f, 0.2f}, {0.6f, 0.6f, 0.6f});
    Part(machine, "box", body, {-0.5f, 0.05f, 0}, {0.3f, 0.1f, 1});
    Part(machine, "box", body, {0.5f, 0.05f, 0}, {0.3f, 0.1f, 1});
    // The paint display: spray picture, background and countdown bar.
    GameObject* display = world_.Create("Display", machine);
    display->SetLocalPosition({0, 3.2f, 0});
    display->SetLocalEulerAngles({50, 0, 0});
    // Brings layout units down to world size: the 120 unit panel becomes 1.2 units wide.
    display->SetLocalScale({0.01f, 0.01f, 0.01f});
    display->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
    display->AddComponent<RectTransform>()->SetSizeDelta({120, 120});
    Ui(display, {0, 0}, {120, 120}, &rounded_, {0.2f, 0.2f, 0.3f, 0.8f});
    Ui(display, {0, 0}, {80, 80}, &circle_, {0.3f, 0.8f, 0.6f, 1})
        ->GetComponent<Image>()
        ->fillMethod = Image::FillMethod::Vertical;
  }

  // Adds 13 mesh renderers, three UI elements and four materials. Ten customers make 130 of the
  // scene's 264 renderers, so a change here moves the figures more than one to any other prop.
  void Customer(Vec3 at) {
    GameObject* customer = world_.Create("Customer");
    customer->SetLocalPosition(at);
    Material* shirt = Paint("Shirt", {0.4f, 0.6f, 1, 1});
    Material* skin = Paint("Skin", {1, 0.8f, 0.65f, 1});
    Material* hair = Paint("Hair", {0.5f, 0.3f, 0.2f, 1});
    Material* dark = Paint("Eyes", {0.1f, 0.1f, 0.15f, 1});
    Part(customer, "capsule", shirt, {0, 0.9f, 0}, {0.9f, 1.0f, 0.9f});
    Part(customer, "sphere", skin, {0, 1.7f, 0}, {0.55f, 0.55f, 0.55f});
    Part(customer, "sphere", hair, {0, 1.85f, 0.05f}, {0.6f, 0.4f, 0.6f});
    Part(customer, "torus", hair, {0, 1.78f, 0.05f}, {0.7f, 0.7f, 0.7f});
    // Eyes and mouth lie at negative z, the side that faces the camera.
    Part(customer, "sphere", dark, {-0.1f, 1.72f, -0.25f}, {0.08f, 0.08f, 0.08f});
    Part(customer, "sphere", dark, {0.1f, 1.72f, -0.25f}, {0.08f, 0.08f, 0.08f});
    Part(customer, "torus", dark, {0, 1.6f, -0.26f}, {0.12f, 0.12f, 0.12f})
        ->SetLocalEulerAngles({90, 0, 0});
    Part(customer, "capsule", shirt, {-0.5f, 1.0f, 0}, {0.25f, 0.7f, 0.25f});
    Part(customer, "capsule", shirt, {0.5f, 1.0f, 0}, {0.25f, 0.7f, 0.25f});
    Part(customer, "capsule", dark, {-0.2f, 0.3f, 0}, {0.28f, 0.6f, 0.28f});
    Part(customer, "capsule", dark, {0.2f, 0.3f, 0}, {0.28f, 0.6f, 0.28f});
    Part(customer, "sphere", dark, {-0.2f, 0.05f, -0.05f}, {0.25f, 0.12f, 0.35f});
    Part(customer, "sphere", dark, {0.2f, 0.05f, -0.05f}, {0.25f, 0.12f, 0.35f});
    // The wish bubble: a round bubble, the wished style's picture, the patience ring.
    GameObject* bubble = world_.Create("Wish", customer);
    bubble->SetLocalPosition({0, 2.6f, 0});
    // The same 56 degree pitch as the camera, so the bubble faces the view squarely.
    bubble->SetLocalEulerAngles({56, 0, 0});
    bubble->SetLocalScale({0.01f, 0.01f, 0.01f});
    bubble->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
    bubble->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
    Ui(bubble, {0, 0}, {100, 100}, &circle_, {1, 1, 1, 1});
    Ui(bubble, {0, 0}, {60, 60}, &rounded_, {0.9f, 0.5f, 0.7f, 1});
    auto* patience =
        Ui(bubble, {0, 0}, {96, 96}, &ring_, {0.4f, 0.9f, 0.6f, 1})->GetComponent<Image>();
    patience->fillMethod = Image::FillMethod::Radial360;
    // A partial radial fill: 0.6 of a full turn is 216 degrees.
    patience->fillAmount = 0.6f;
  }

  // Adds 11 images and five labels; with 8 from the machines and 30 from the customers the scene
  // has 54 UI elements.
  void Hud() {
    GameObject* hud = world_.Create("HUD");
    hud->AddComponent<Canvas>()->FitToScreen();
    hud->AddComponent<RectTransform>();
    GameObject* top = Ui(hud, {0, 860}, {1000, 150}, &rounded_, {0.3f, 0.2f, 0.4f, 0.5f});
    Label(top, {0, 0}, "DAY 1", 80);
    Label(top, {-300, 0}, "SCORE: 0", 44);
    Ui(hud, {-440, 700}, {110, 110}, &circle_, {1, 1, 1, 1});
    Ui(hud, {-440, 700}, {70, 70}, &ring_, {0.5f, 0.4f, 1, 1});
    Ui(hud, {440, 700}, {110, 110}, &circle_, {0.5f, 0.4f, 1, 1});
    Label(hud, {440, 700}, "SET", 40);
    Ui(hud, {300, 560}, {260, 90}, &rounded_, {1, 1, 1, 0.9f});
    Label(hud, {320, 560}, "1250", 56);
    Ui(hud, {-400, -800}, {140, 140}, &circle_, {1, 1, 1, 0.8f});
    Ui(hud, {400, -800}, {140, 140}, &circle_, {1, 1, 1, 0.8f});
    Ui(hud, {0, -600}, {300, 300}, &circle_, {1, 1, 1, 0.3f});
    Ui(hud, {40, -580}, {120, 120}, &circle_, {1, 1, 1, 0.8f});
    // The dark track and the green bar below share one position and size; only the bar gets a fill
    // method.
    Ui(hud, {0, 400}, {600, 40}, &rounded_, {0, 0, 0, 0.3f});
    Ui(hud, {0, 400}, {600, 40}, &rounded_, {0.4f, 0.9f, 0.5f, 1})
        ->GetComponent<Image>()
        ->fillMethod = Image::FillMethod::Horizontal;
    Label(hud, {0, -300}, "TAP TO START", 72);
  }

  void Sparkles(Vec3 at) {
    GameObject* o = world_.Create("Sparkles");
    o->SetPosition(at);
    auto* effect = o->AddComponent<ParticleEffect>();
    effect->burstCount = 50;
    effect->shapeRadius = 0.6f;
    effect->startSize = 0.15f;
    effect->startColor = {1, 0.4f, 0.7f, 1};
    // Started last, once the burst count, radius, size and colour are in place.
    effect->Play();
  }

  World world_;
  // Images are given the addresses of these members, so a Salon must stay where it was built;
  // Drawing holds it by unique_ptr for that.
  Sprite circle_{"circle"}, rounded_{"rounded"}, ring_{"ring"};
  // Held by pointer so that growth of the vector moves the pointers and not the materials that
  // renderers already refer to.
  std::vector<std::unique_ptr<Material>> materials_;
  int renderers_ = 0;
  int uiElements_ = 0;
};

// The GL context, the target and the renderer, made once for every benchmark.
struct Drawing {
  // Declared first and so destroyed last: the context is still there while the renderer and the
  // target are torn down.
  HeadlessGlContext context;
  RenderTarget target;
  Renderer renderer;
  std::unique_ptr<Salon> salon;
  std::string error;
  // Turns true only after the warm-up frame; until then salon may be null and error says what
  // failed.
  bool ok = false;

  // The order matters: the target and the renderer need a GL context to work with. Each failed
  // step returns early, leaving ok false and salon null.
  Drawing() {
    if (!context.Create(HeadlessGlContext::Api::OpenGl33Core, error)) return;
    if (!target.Create(kWidth, kHeight)) {
      error = "no offscreen target";
      return;
    }
    // The path is joined by the compiler, so SALON_SOURCE_DIR has to be a string literal.
    if (!renderer.Init(SALON_SOURCE_DIR "/assets")) {
      error = "the renderer does not start";
      return;
    }
    salon = std::make_unique<Salon>();
    // One frame to make meshes, glyphs and pictures.
    renderer.Render(salon->Scene(), target.Framebuffer(), kWidth, kHeight);
    // Waits for the warm-up drawing to end, so none of it runs on into the first benchmark's
    // timing.
    glFinish();
    ok = true;
  }
  static Drawing& Get() {
    // Built on the first call, so runs that filter these benchmarks out pay nothing for it. A
    // failed setup is kept too: later benchmarks report the same error without another try.
    static Drawing drawing;
    return drawing;
  }
};

// Renderers and uiElements come from the scene's own counts, the rest from the renderer's
// statistics, so the two sides can be compared. Plain counters are reported as they stand, not
// divided by time or iterations.
void Report(benchmark::State& state, const Drawing& d) {
  const RenderStats& s = d.renderer.Stats();
  state.counters["renderers"] = d.salon->Renderers();
  state.counters["instances"] = s.meshInstances;
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["uiElements"] = d.salon->UiElements();
  state.counters["uiQuads"] = s.uiQuads;
  state.counters["particles"] = s.particles;
}

void BM_RenderPrepare(benchmark::State& state) {
  Drawing& d = Drawing::Get();
  // The return is needed as well as the skip: after a failed setup d.salon is null, and the code
  // past the loop would still use it.
  if (!d.ok) return state.SkipWithError(d.error.c_str());
  for (auto _ : state) d.renderer.Prepare(d.salon->Scene(), kWidth, kHeight);
  // The loop prepares frames without drawing them. This single submit comes after the timing has
  // ended, so Report reads its figures after a complete frame at no cost to the result.
  d.renderer.Submit(d.target.Framebuffer());
  glFinish();
  Report(state, d);
}
BENCHMARK(BM_RenderPrepare)->Unit(benchmark::kMicrosecond);

void BM_RenderSubmit(benchmark::State& state) {
  Drawing& d = Drawing::Get();
  if (!d.ok) return state.SkipWithError(d.error.c_str());
  for (auto _ : state) {
    d.renderer.Render(d.salon->Scene(), d.target.Framebuffer(), kWidth, kHeight);
    // The wait for the software rasteriser is not the game's CPU time: keep it out.
    state.PauseTiming();
    // Still needed although untimed: it empties the GL queue, so work left from one frame cannot
    // slow the timed calls of the next.
    glFinish();
    state.ResumeTiming();
  }
  Report(state, d);
}
BENCHMARK(BM_RenderSubmit)->Unit(benchmark::kMicrosecond);

void BM_RenderFinished(benchmark::State& state) {
  Drawing& d = Drawing::Get();
  if (!d.ok) return state.SkipWithError(d.error.c_str());
  for (auto _ : state) {
    d.renderer.Render(d.salon->Scene(), d.target.Framebuffer(), kWidth, kHeight);
    // Inside the timing here, unlike in BM_RenderSubmit, so the result includes the drawing
    // itself.
    glFinish();
  }
  Report(state, d);
}
BENCHMARK(BM_RenderFinished)->Unit(benchmark::kMillisecond);

}  // namespace
