// The renderer, drawing small scenes offscreen (surfaceless EGL) and probing pixels: the
// floor's colour where the floor is, the label where the label is. No golden pictures: the
// probes ask only what a player would see. Without an EGL device the tests skip.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/app/Host.h"
#include "platform/app/desktop/GlContextEgl.h"
#include "platform/base/Log.h"
#include "platform/base/Prefs.h"
#include "platform/base/Screen.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/graphics/Sky.h"
#include "platform/graphics/Sprite.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shaders.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TestSupport.h"

namespace platform {
namespace {

// The target picture and Screen's pixel size both take these values. They have to agree, because
// probes are given in canvas units and turned into pixels through Screen, not through the
// picture's own size.
constexpr int kWidth = 540, kHeight = 960;
const std::string kAssets = std::string(SALON_SOURCE_DIR) + "/tests/platform/render";

struct Rgb {
  int r, g, b;
};

// Compares channel by channel, and a difference equal to the tolerance still passes: with 40, reds
// of 100 and 140 are near and 100 and 141 are not. One channel out of range is enough to fail.
bool Near(const Rgb& a, const Rgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}
Rgb FromColor(const Color& c) {
  return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
          static_cast<int>(c.b * 255 + 0.5f)};
}
// Lets a failed expectation print the colour it found. It sits in the same namespace as Rgb so
// that argument-dependent lookup finds it from the test macros.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A picture read back from the renderer, looked at in canvas units.
struct Picture {
  // Four bytes a pixel, row after row without padding, with row 0 at the top of the screen.
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;

  // Points outside the picture read the nearest edge pixel, so a probe that misses gives a wrong
  // colour and not a read past the buffer. The picture must be at least 1 x 1, since std::clamp
  // needs its upper bound no lower than its lower one.
  Rgb AtPixel(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // The index is worked out in size_t, four bytes to a pixel: (10, 2) in a picture 540 wide is
    // (2 * 540 + 10) * 4 = 4360. Alpha, the fourth byte, is left out of the result.
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  // Uses the Screen size in force at the moment of the call, so a picture has to be probed while
  // Screen still has the size it was drawn at. The casts drop the fraction and pick the pixel that
  // holds the point.
  Rgb AtCanvas(const Vec2& canvas) const {
    const Vec2 p = Screen::CanvasToPixels(canvas);
    return AtPixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  // Pixels inside a canvas rectangle that pass the test.
  template <class Test>
  int CountIn(const Rect& rect, Test test) const {
    // Canvas y grows upwards and pixel rows grow downwards, so the rectangle's lower corner lands
    // on the larger row. The loop therefore orders the two y values with min and max, while x
    // keeps its direction.
    const Vec2 a = Screen::CanvasToPixels(rect.min), b = Screen::CanvasToPixels(rect.Max());
    // The far row and column are left out, so rectangles that touch do not count a pixel twice. A
    // rectangle reaching past the picture counts edge pixels again and again, because AtPixel
    // clamps; keep the rectangles on screen.
    int count = 0;
    for (int y = static_cast<int>(std::min(a.y, b.y)); y < static_cast<int>(std::max(a.y, b.y));
         ++y)
      for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x)
        count += test(AtPixel(x, y));
    return count;
  }
};

// A current OpenGL 3.3 core context, or a skipped test.
class GlTest : public ::testing::Test {
 protected:
  // The skip macro returns from this function alone. A derived SetUp that calls it has to look at
  // IsSkipped before it touches OpenGL.
  void SetUp() override {
    std::string error;
    if (!context_.Create(HeadlessGlContext::Api::OpenGl33Core, error))
      GTEST_SKIP() << "no EGL device for offscreen drawing: " << error;
  }
  // As a member of the base class it is destroyed after the members of derived fixtures, so the
  // context outlives the render target and the renderer made in it.
  HeadlessGlContext context_;
};

// The small render scene (floor, box, ball, a label and a round badge) loaded in an engine.
class RenderSceneTest : public GlTest {
 protected:
  // The screen size is set before the engine starts, so the first layout already uses the test's
  // size. The target and the renderer come last and need the context that the base class made
  // current.
  void SetUp() override {
    GlTest::SetUp();
    // Without this return a skipped test would go on to create its target and renderer with no
    // context.
    if (IsSkipped()) return;
    RegisterPlatformTypes();
    Log::SetEchoToStderr(false);
    Screen::SetPixelSize(kWidth, kHeight);
    EngineConfig config;
    config.assetsDir = kAssets;
    config.dataDir = data_.Path();
    engine_ = std::make_unique<Engine>();
    ASSERT_TRUE(engine_->Init(config));
    for (int i = 0; i < 3; ++i) engine_->Frame(1.0 / 60.0);  // the UI lays itself out
    ASSERT_TRUE(target_.Create(kWidth, kHeight));
    ASSERT_TRUE(renderer_.Init(kAssets));
  }
  // GoogleTest calls this after a skipped or failed SetUp as well, when engine_ may still be null;
  // resetting an empty pointer does nothing. The engine goes before Prefs is closed, and the log
  // echo and screen size are put back because they are global and would carry over into the next
  // test in the process.
  void TearDown() override {
    engine_.reset();
    Prefs::Close();
    Log::SetEchoToStderr(true);
    Screen::SetPixelSize(static_cast<int>(kReferenceWidth), static_cast<int>(kReferenceHeight));
  }

  // Renders the scene as it stands, without running an engine frame. A test can change a component
  // or a material and draw again, and no game time passes between the two pictures. The pixels are
  // held by value, so an earlier picture stays valid after a later Draw.
  Picture Draw() {
    renderer_.Render(engine_->Scene(), target_.Framebuffer(), kWidth, kHeight);
    return {target_.ReadPixels(), kWidth, kHeight};
  }
  World& Scene() { return engine_->Scene(); }
  // The projected point is in canvas units with the depth in z; the conversion to Vec2 drops the
  // depth, which leaves what AtCanvas takes.
  Vec2 OnScreen(const Vec3& world) const { return Vec2(Camera::Main()->WorldToScreenPoint(world)); }
  // Hands out the engine's own material, not a copy, so a change made through the reference shows
  // in the next Draw. The engine is made anew for each test, so the change ends with it.
  Material& MaterialNamed(const std::string& name) {
    Material* material = engine_->Assets().Find<Material>(name);
    EXPECT_NE(material, nullptr) << name;
    return *material;
  }

  // Declared before the engine so that it is destroyed after it: the folder is still there for as
  // long as the engine may use it as its data folder.
  testsupport::TempDir data_;
  std::unique_ptr<Engine> engine_;
  RenderTarget target_;
  Renderer renderer_;
};

TEST_F(RenderSceneTest, TheFloorShowsItsColourWhereTheFloorIs) {
  const Picture picture = Draw();
  // A spot on the floor beside the box and nearer the camera, which looks from the negative z
  // side.
  const Rgb floor = picture.AtCanvas(OnScreen({-1.2f, 0, -3}));
  const Rgb material = FromColor(MaterialNamed("Floor").color);
  // Light changes the material's colour on its way to the screen, hence a tolerance of 40 and no
  // exact match.
  EXPECT_TRUE(Near(floor, material, 40)) << "floor " << floor << ", material " << material;
}

TEST_F(RenderSceneTest, TheBoxShowsItsColourOverTheFloor) {
  const Picture picture = Draw();
  const Rgb box = picture.AtCanvas(OnScreen({0, 0.75f, 0}));
  const Rgb material = FromColor(MaterialNamed("Box").color);
  EXPECT_TRUE(Near(box, material, 70)) << "box " << box << ", material " << material;
  // A tolerance of 70 would also let a washed-out grey through for some colours. Asking for red at
  // least 61 above green makes sure that the hue itself is there.
  EXPECT_GT(box.r, box.g + 60) << box;
}

TEST_F(RenderSceneTest, TheLabelIsDrawnInsideItsRectangleOverTheScene) {
  const Picture picture = Draw();
  const GameObject* label = Scene().FindByName("Label");
  ASSERT_NE(label, nullptr);
  const Rect rect = label->GetComponent<RectTransform>()->ScreenRect();
  // The high cut-off counts the solid inside of the letters and leaves out the blended pixels at
  // their edges.
  const auto white = [](const Rgb& c) { return c.r > 235 && c.g > 235 && c.b > 235; };
  // The outline colour is (90, 58, 122), so with 30 either way red may lie in 60..120, green in
  // 28..88 and blue in 92..152. That range cannot overlap with the white test above.
  const auto outline = [](const Rgb& c) { return Near(c, {0x5a, 0x3a, 0x7a}, 30); };
  EXPECT_GT(picture.CountIn(rect, white), 400) << "the letters' fill";
  EXPECT_GT(picture.CountIn(rect, outline), 200) << "the letters' outline";
  // Nothing of the label spills far outside its rectangle.
  const Rect below{{rect.min.x, rect.min.y - 200}, {rect.size.x, 150}};
  // The strip runs from 200 to 50 canvas units under the label's lower edge. The gap of 50 allows
  // for an outline or a descender that hangs a little out of the rectangle.
  EXPECT_EQ(picture.CountIn(below, white), 0);
}

// The browser's start: the first frame is drawn with the sky's and the UI's programs only.
// Drawing what is ready, it leaves the models out until their programs are built; made to
// wait, it builds them and shows the whole scene at once. From the second frame on the
// scene is complete either way.
TEST_F(RenderSceneTest, FirstFrameFirstLeavesTheModelsOutOfTheFirstFrameOnlyWhenAllowed) {
  // The probe places are worked out once, since neither the camera nor the scene changes between
  // the cases.
  const Vec2 box = OnScreen({0, 0.75f, 0});
  const Rgb boxColour = FromColor(MaterialNamed("Box").color);
  const Rect label = Scene().FindByName("Label")->GetComponent<RectTransform>()->ScreenRect();
  const auto white = [](const Rgb& c) { return c.r > 235 && c.g > 235 && c.b > 235; };
  struct Case {
    bool drawWhatIsReady;
    bool modelsInTheFirstFrame;
  };
  // Each case pairs the setting with whether the models must be in the first picture: drawing what
  // is ready leaves them out, waiting has them in.
  for (const Case& c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.drawWhatIsReady ? "drawing what is ready" : "waiting");
    // A fresh renderer for each case, because having drawn a first frame is part of the renderer's
    // state. The fixture's renderer_ was set up without firstFrameFirst and takes no part here.
    Renderer renderer;
    RendererOptions options;
    options.firstFrameFirst = true;
    ASSERT_TRUE(renderer.Init(kAssets, options));
    renderer.SetDrawWhatIsReady(c.drawWhatIsReady);
    // Does what the fixture's Draw does, but with the local renderer; calling Draw here would test
    // the wrong one.
    const auto draw = [&] {
      renderer.Render(Scene(), target_.Framebuffer(), kWidth, kHeight);
      return Picture{target_.ReadPixels(), kWidth, kHeight};
    };
    const Picture first = draw();
    // Both checks compare two truth values, so they fail in either direction: when the models are
    // missing though the renderer waited, and when they are present though it was told not to
    // wait.
    EXPECT_EQ(renderer.Stats().meshInstances > 0, c.modelsInTheFirstFrame);
    EXPECT_EQ(Near(first.AtCanvas(box), boxColour, 70), c.modelsInTheFirstFrame)
        << first.AtCanvas(box);
    EXPECT_GT(first.CountIn(label, white), 400) << "the label, in the first frame already";
    const Picture second = draw();
    // The statistics are those of the latest Render, so they have to be read after the second draw
    // and before another one.
    EXPECT_GT(renderer.Stats().meshInstances, 0);
    EXPECT_TRUE(Near(second.AtCanvas(box), boxColour, 70)) << second.AtCanvas(box);
  }
}

TEST_F(RenderSceneTest, LettersFirstSeenInALaterFrameAreDrawnToo) {
  GameObject* label = Scene().FindByName("Label");
  const Rect rect = label->GetComponent<RectTransform>()->ScreenRect();
  const auto white = [](const Rgb& c) { return c.r > 235 && c.g > 235 && c.b > 235; };
  // This draw is needed for more than its count: it puts the label's first letters into the atlas,
  // so that the new ones below have to be added to an atlas already in use.
  const int before = Draw().CountIn(rect, white);
  EXPECT_GT(before, 400);
  // Glyphs the atlas has not made yet, placed after the first ones.
  label->GetComponent<Text>()->text = "QWXZ";
  // The rectangle read before the change still serves, and the text is drawn without an engine
  // frame in between.
  EXPECT_GT(Draw().CountIn(rect, white), 400) << "the new letters are in the picture";
}

TEST_F(RenderSceneTest, TheBadgeIsARoundShapeNotItsRectangle) {
  const Picture picture = Draw();
  const Rect rect = Scene().FindByName("Badge")->GetComponent<RectTransform>()->ScreenRect();
  // The badge's yellow is (255, 195, 0).
  const Rgb yellow{0xff, 0xc3, 0x00};
  EXPECT_TRUE(Near(picture.AtCanvas(rect.Center()), yellow, 8)) << picture.AtCanvas(rect.Center());
  // The probe lies 8 units in from both sides, inside the rectangle. For a circle that fills the
  // rectangle this is outside the shape once the badge is wider than about 55 units: the corner is
  // then more than 8 * 1.414 = 11.3 units away from the circle.
  EXPECT_FALSE(Near(picture.AtCanvas(rect.min + Vec2(8, 8)), yellow, 60)) << "a corner";
}

TEST_F(RenderSceneTest, TheSkyMaterialIsAGradientBehindEverything) {
  Picture picture = Draw();
  // With no Sky component in the scene the empty part of the picture is the camera's plain
  // background colour, so a tolerance of 3 is enough.
  const Rgb background = FromColor(Camera::Main()->backgroundColor);
  EXPECT_TRUE(Near(picture.AtPixel(kWidth / 2, 1), background, 3))
      << picture.AtPixel(kWidth / 2, 1);

  Material& sky = MaterialNamed("Sky");
  // The component only points at the material, which stays with the engine's assets.
  Scene().Create("Sky")->AddComponent<Sky>()->material = &sky;
  picture = Draw();
  const Rgb top = picture.AtPixel(kWidth / 2, 0);
  // The topmost row is where the gradient starts, so it must be almost exactly skyTop.
  EXPECT_TRUE(Near(top, FromColor(sky.skyTop), 4)) << top;
  // Lower down, the gradient has moved towards the bottom colour.
  const Rgb lower = picture.AtPixel(kWidth / 2, kHeight / 5);
  // Row 960 / 5 = 192 is still above the scene, so the probe sees sky. Red is the channel that
  // rises towards the bottom colour, and a rise of more than 10 tells a gradient from a flat fill.
  EXPECT_GT(lower.r, top.r + 10) << lower;
}

TEST_F(RenderSceneTest, TheBoxCastsAShadowOnTheFloor) {
  const Picture lit = Draw();
  // The flag is the one thing that changes between the two pictures, and no frame runs in between,
  // so whatever differs comes from the shadow.
  Scene().FindByName("Sun")->GetComponent<Light>()->shadows = false;
  const Picture unshadowed = Draw();
  int darker = 0, brighter = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Rgb a = lit.AtPixel(x, y), b = unshadowed.AtPixel(x, y);
      // Positive where the shadow took light away. A pixel of (200, 180, 160) without shadows and
      // (150, 135, 120) with them gives 540 - 405 = 135, which counts as darker.
      const int difference = (b.r + b.g + b.b) - (a.r + a.g + a.b);
      darker += difference > 30;
      brighter += difference < -6;
    }
  // One hundredth of the picture is 540 * 960 / 100 = 5184 pixels.
  EXPECT_GT(darker, kWidth * kHeight / 100) << "a shadow of some size";
  // A few pixels may come out brighter by more than 6 in the sum of their channels, but fewer than
  // 50 of the 518400.
  EXPECT_LT(brighter, 50) << "shadows only darken";
}

TEST_F(RenderSceneTest, ParticlesAndWorldSpaceCanvasesDrawInTheSalon) {
  // A burst of big red particles to the left, a magenta wish bubble to the right.
  GameObject* sparks = Scene().Create("Sparks");
  sparks->SetPosition({-1.5f, 1, -2});
  auto* effect = sparks->AddComponent<ParticleEffect>();
  effect->startColor = {1, 0, 0, 1};
  effect->startSize = 0.6f;
  // Without speed the 20 particles stay where they were born, so the probe at the object's
  // position meets the whole burst.
  effect->startSpeed = 0;
  effect->burstCount = 20;
  // No engine frame follows before Draw, so the burst has to exist as soon as Play returns.
  effect->Play();

  GameObject* bubble = Scene().Create("Bubble");
  bubble->SetPosition({1.5f, 1.5f, -2});
  bubble->SetEulerAngles({35, 0, 0});  // facing the camera
  // Canvas units become world units through this scale: 100 * 0.01 makes the bubble 1 unit wide.
  bubble->SetLocalScale({0.01f, 0.01f, 0.01f});
  bubble->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
  bubble->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
  // The image sits on a child of the same size as the canvas and so covers all of it.
  GameObject* picture = Scene().Create("Picture", bubble);
  picture->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
  picture->AddComponent<Image>()->color = {1, 0, 1, 1};

  const Picture drawn = Draw();
  const Rgb spark = drawn.AtCanvas(OnScreen(sparks->Position()));
  // Loose bounds on red and green are enough here, because the particles may blend with the scene
  // behind them.
  EXPECT_GT(spark.r, 200) << spark;
  EXPECT_LT(spark.g, 90) << spark;
  const Rgb wish = drawn.AtCanvas(OnScreen(bubble->Position()));
  EXPECT_TRUE(Near(wish, {255, 0, 255}, 30)) << wish;
  // At least the burst's 20. The count comes from renderer_, the one that Draw uses.
  EXPECT_GE(renderer_.Stats().particles, 20);
}

TEST_F(RenderSceneTest, ABubbleDrawnOnTopShowsThroughTheBoxInFrontOfIt) {
  // A magenta square behind the box, seen through it only when drawn on top.
  GameObject* bubble = Scene().Create("Bubble");
  // The camera looks from the negative z side, so z = 1.5 is behind the box. At 60 * 0.01 the
  // square is 0.6 units wide.
  bubble->SetPosition({0, 0.3f, 1.5f});
  bubble->SetEulerAngles({35, 0, 0});
  bubble->SetLocalScale({0.01f, 0.01f, 0.01f});
  auto* canvas = bubble->AddComponent<Canvas>();
  canvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
  bubble->AddComponent<RectTransform>()->SetSizeDelta({60, 60});
  GameObject* picture = Scene().Create("Picture", bubble);
  picture->AddComponent<RectTransform>()->SetSizeDelta({60, 60});
  picture->AddComponent<Image>()->color = {1, 0, 1, 1};
  const Vec2 where = OnScreen(bubble->Position());
  const Rgb box = FromColor(MaterialNamed("Box").color);
  // The first picture shows that the box really covers this point. Without it the second check
  // could pass merely because the bubble was in plain view.
  EXPECT_TRUE(Near(Draw().AtCanvas(where), box, 70)) << "hidden behind the box";
  // Set on the same canvas between two draws, so the flag has to be read at each draw and not just
  // when the canvas is set up.
  canvas->drawOnTop = true;
  const Rgb onTop = Draw().AtCanvas(where);
  EXPECT_TRUE(Near(onTop, {255, 0, 255}, 30)) << onTop;
}

TEST_F(RenderSceneTest, ASpriteOfShapesIsPaintedAndShown) {
  GameObject* badge = Scene().FindByName("Badge");
  auto sprite = std::make_unique<Sprite>("Ringed");
  SpriteShape ring;
  ring.shape = "ring";
  ring.radius = 0.7f;
  ring.width = 0.3f;
  sprite->draw = {ring};
  sprite->drawSize = 64;
  auto* image = badge->GetComponent<Image>();
  // The assets take ownership, and the moved-from pointer is empty afterwards. The sprite is
  // therefore picked up from what Add returns, cast back to its own type; the image merely points
  // at it.
  image->sprite = dynamic_cast<Sprite*>(engine_->Assets().Add(std::move(sprite)));
  const Rect rect = badge->GetComponent<RectTransform>()->ScreenRect();
  const Picture p = Draw();
  const Rgb yellow{0xff, 0xc3, 0x00};
  // A height of 0.85 is 0.35 of the full size above the middle, or 0.7 of the half size, which is
  // the ring's radius. The probe meets the middle of the painted band.
  EXPECT_TRUE(Near(p.AtCanvas(rect.min + rect.size * Vec2(0.5f, 0.85f)), yellow, 10));
  EXPECT_FALSE(Near(p.AtCanvas(rect.Center()), yellow, 60)) << "the ring's middle is clear";
}

TEST_F(RenderSceneTest, AScreenPointAndItsDepthLeadBackToTheWorldPoint) {
  const Camera& camera = *Camera::Main();
  // The points differ in all three axes, so a mix-up of axes or a lost depth cannot cancel out.
  for (const Vec3& world : {Vec3(0, 0, 0), Vec3(-2.5f, 1.2f, 3), Vec3(4, 2, -1)}) {
    // The z of the result is the depth. It has to go back in with x and y, since a screen point
    // alone stands for a whole ray of world points.
    const Vec3 screen = camera.WorldToScreenPoint(world);
    const Vec3 back = camera.ScreenToWorldPoint(screen);
    EXPECT_NEAR(glm::distance(back, world), 0, 1e-3f) << world.x << " " << world.y;
    // One canvas unit to the right at that depth is WorldUnitsPerCanvasUnit away.
    const Vec3 beside = camera.ScreenToWorldPoint(screen + Vec3(1, 0, 0));
    // The scale is asked for at this point's own depth, because the same step on the screen covers
    // more of the world further away.
    EXPECT_NEAR(glm::distance(beside, back), camera.WorldUnitsPerCanvasUnit(screen.z), 1e-4f);
  }
}

TEST_F(RenderSceneTest, AGltfModelDrawsWithItsBaseColourTimesTheMaterial) {
  // A flat blue tile; its front faces +z, so it turns round to face the camera.
  GameObject* tile = Scene().Create("Tile");
  tile->SetPosition({-1.5f, 1.2f, -2});
  // Half a turn about y brings the front round to the camera. It also reverses the tilt, which is
  // why this is -35 where the bubbles in the other tests use 35.
  tile->SetEulerAngles({-35, 180, 0});
  tile->SetLocalScale({1.2f, 1.2f, 1.2f});
  auto* renderer = tile->AddComponent<MeshRenderer>();
  renderer->mesh = "models/tile.gltf";
  // Without lighting the result is the plain product of the colours, which is what allows a
  // tolerance of 4.
  renderer->GetMaterial()->shading = Material::Shading::Unlit;
  Rgb drawn = Draw().AtCanvas(OnScreen(tile->Position()));
  // The tile's own colour on the 0..255 scale, about (0.1, 0.3, 1), with the material still white.
  EXPECT_TRUE(Near(drawn, {26, 77, 255}, 4)) << drawn;
  renderer->GetMaterial()->color = {1, 0.5f, 0.5f, 1};
  drawn = Draw().AtCanvas(OnScreen(tile->Position()));
  // Red keeps its 26, while green and blue are halved: 76.5 * 0.5 is about 38 and 255 * 0.5 about
  // 128.
  EXPECT_TRUE(Near(drawn, {26, 38, 128}, 4)) << drawn;
}

TEST_F(RenderSceneTest, APressedButtonTakesItsPressedTint) {
  GameObject* badge = Scene().FindByName("Badge");
  auto* button = badge->AddComponent<Button>();
  button->pressedTint = {0.5f, 0.5f, 0.5f, 1};
  const Rect rect = badge->GetComponent<RectTransform>()->ScreenRect();
  // The handler is called directly, without any input, and no frame runs before the draw, so the
  // tint must follow from the button's state alone.
  button->OnPointerDown();
  const Rgb pressed = Draw().AtCanvas(rect.Center());
  // The badge's yellow times 0.5: 255 becomes about 128 (0x80), 195 becomes about 98 (0x62), and 0
  // stays 0.
  EXPECT_TRUE(Near(pressed, {0x80, 0x62, 0x00}, 6)) << pressed;
  button->OnPointerUp();
  EXPECT_TRUE(Near(Draw().AtCanvas(rect.Center()), {0xff, 0xc3, 0x00}, 6));
}

TEST_F(RenderSceneTest, FillsCutImagesAlongTheirMethod) {
  GameObject* badge = Scene().FindByName("Badge");
  auto* image = badge->GetComponent<Image>();
  image->sprite = nullptr;  // a plain square: the fill alone decides what shows
  const Rect rect = badge->GetComponent<RectTransform>()->ScreenRect();
  // The probes sit in the middle of the halves and quarters, as far as possible from the cut at
  // 0.5, so a soft edge there does not matter.
  const Vec2 left = rect.min + rect.size * Vec2(0.25f, 0.5f);
  const Vec2 right = rect.min + rect.size * Vec2(0.75f, 0.5f);
  const Vec2 topLeft = rect.min + rect.size * Vec2(0.25f, 0.75f);
  const Rgb yellow{0xff, 0xc3, 0x00};

  image->fillMethod = Image::FillMethod::Horizontal;
  image->fillAmount = 0.5f;
  Picture p = Draw();
  // Half a horizontal fill from origin 0 keeps the left side and cuts the right.
  EXPECT_TRUE(Near(p.AtCanvas(left), yellow, 6));
  EXPECT_FALSE(Near(p.AtCanvas(right), yellow, 60));

  image->fillOrigin = 1;  // from the right
  p = Draw();
  EXPECT_FALSE(Near(p.AtCanvas(left), yellow, 60));
  EXPECT_TRUE(Near(p.AtCanvas(right), yellow, 6));

  // Radial: a quarter, clockwise from the top, is the top-right quarter.
  image->fillMethod = Image::FillMethod::Radial360;
  // Put back to 0 because the origin left over from the horizontal fill would make the radial one
  // start somewhere else.
  image->fillOrigin = 0;
  image->fillAmount = 0.25f;
  p = Draw();
  // 0.25 of a full turn is 90 degrees. Canvas y grows upwards, so (0.75, 0.75) is in the top-right
  // quarter and topLeft lies just outside the sweep.
  EXPECT_TRUE(Near(p.AtCanvas(rect.min + rect.size * Vec2(0.75f, 0.75f)), yellow, 6));
  EXPECT_FALSE(Near(p.AtCanvas(topLeft), yellow, 60));
}

TEST_F(RenderSceneTest, APatternMarksTheSurfaceInAShadeOfItsOwnColour) {
  Material& floor = MaterialNamed("Floor");
  // A square of 120 x 120 canvas units that reaches right and up from the projected floor point.
  const Rect patch{OnScreen({-3, 0, -3}), {120, 120}};
  const Rgb plain = Draw().AtCanvas(patch.Center());
  // Builds the predicate that CountIn takes. The inner lambda copies the colour, because it lives
  // on after the reference parameter has gone.
  const auto near = [](const Rgb& a) { return [a](const Rgb& c) { return Near(c, a, 12); }; };
  // The count before the pattern is the yardstick for the shares below: pixels that the light has
  // shifted by more than 12 are missing from it already.
  const int plainPixels = Draw().CountIn(patch, near(plain));

  // Stripes two to a unit, over the plane's 0..1 texture coordinates.
  floor.pattern = Material::Pattern::Stripes;
  floor.patternScale = {24, 24};
  const Picture striped = Draw();
  const int same = striped.CountIn(patch, near(plain));
  int darker = 0;
  // Every third unit each way gives 40 * 40 = 1600 samples, so the 40 asked for below is one in
  // forty.
  for (int y = 0; y < 120; y += 3)
    for (int x = 0; x < 120; x += 3) {
      const Rgb c = striped.AtCanvas(patch.min + Vec2(x, y));
      // A light colour's mark is a darker shade of it, not another hue.
      darker += c.r + c.g + c.b < plain.r + plain.g + plain.b - 60 && c.g >= c.r;
    }
  EXPECT_GT(plainPixels, 0);
  // Both bounds are needed: too many unchanged pixels mean no pattern, too few mean that the
  // pattern painted over the whole patch.
  EXPECT_LT(same, plainPixels * 3 / 4) << "part of the patch is marked";
  EXPECT_GT(same, plainPixels / 5) << "and part keeps the colour";
  EXPECT_GT(darker, 40);

  // An explicit pattern colour draws in that colour.
  floor.patternColor = {1, 0, 0, 1};
  int red = 0;
  // Red above 200 would not do as the only test, since a light floor can have that too; green
  // under 120 tells the pattern's red from it.
  const Picture marked = Draw();
  for (int y = 0; y < 120; y += 3)
    for (int x = 0; x < 120; x += 3)
      red += marked.AtCanvas(patch.min + Vec2(x, y)).r > 200 &&
             marked.AtCanvas(patch.min + Vec2(x, y)).g < 120;
  EXPECT_GT(red, 40);
}

TEST_F(RenderSceneTest, AnOutlineDrawsADarkEdgeAroundTheShape) {
  GameObject* ball = Scene().FindByName("Ball");
  const Vec2 centre = OnScreen(ball->Position());
  // Just past the ball's right-hand edge, on the floor.
  const float radius = glm::distance(OnScreen(ball->Position() + Vec3(0.5f, 0, 0)), centre);
  // Walks along a horizontal line on both sides of the ball, from 0.9 to 1.3 of its radius, so
  // that it crosses the silhouette, and counts the samples whose channels add up to less than 200.
  const auto darkAround = [&](const Picture& p) {
    int dark = 0;
    for (float r = radius * 0.9f; r < radius * 1.3f; r += 1)
      for (const float side : {-1.0f, 1.0f}) {
        const Rgb c = p.AtCanvas(centre + Vec2(side * r, 0));
        dark += c.r + c.g + c.b < 200;
      }
    return dark;
  };
  // Neither the ball's shading nor its shadow may be this dark on the line, or the count after the
  // change would prove nothing about the outline.
  EXPECT_EQ(darkAround(Draw()), 0);
  Material& material = MaterialNamed("Ball");
  material.outline = 0.04f;
  // On the 0..255 scale this colour adds up to about 77, far below the limit of 200 in darkAround.
  material.outlineColor = {0.1f, 0.05f, 0.15f, 1};
  EXPECT_GE(darkAround(Draw()), 4) << "a dark rim on both sides";
}

TEST_F(RenderSceneTest, AShapeDescribedAsDataTakesThePlaceOfTheMesh) {
  // A ring turned about the up axis (meshes/ring.json): the middle shows the floor through it.
  GameObject* ball = Scene().FindByName("Ball");
  ball->SetLocalScale(Vec3(2));
  // The ring's axis points up. The camera looks down at about 35 degrees, as the tilt of the
  // bubbles in the other tests shows, so the axis needs the remaining 90 - 35 = 55 degrees to
  // point at it.
  ball->SetEulerAngles({-55, 0, 0});  // the ring's face towards the camera
  const Rgb yellow = FromColor(MaterialNamed("Ball").color);
  const Vec2 middle = OnScreen(ball->Position());
  // The yellow middle has to be there first, or its absence below could come from a wrong probe.
  EXPECT_TRUE(Near(Draw().AtCanvas(middle), yellow, 90)) << "a ball first";
  ball->GetComponent<MeshRenderer>()->mesh = "@TestRing";
  const Picture drawn = Draw();
  EXPECT_FALSE(Near(drawn.AtCanvas(middle), yellow, 90)) << drawn.AtCanvas(middle);
  // The tilt turns about the x axis, so a step along x stays in the ring's plane. 0.8 units out is
  // on the band of the ring at this scale.
  const Vec2 onRing = OnScreen(ball->Position() - Vec3(0.8f, 0, 0));
  EXPECT_TRUE(Near(drawn.AtCanvas(onRing), yellow, 90)) << drawn.AtCanvas(onRing);
}

TEST_F(GlTest, EveryShaderBuildsForTheDesktop) {
  // The check covers what AllShaderSources lists, so a new shader has to be in that list to be
  // built here.
  for (const ShaderSource& source : AllShaderSources()) {
    ShaderProgram program;
    EXPECT_TRUE(program.Build(source)) << source.name;
  }
}

// Makes its own context and does without GlTest, whose context is of the desktop kind.
TEST(ShaderTest, EveryShaderAlsoBuildsAsGlslEs300) {
  HeadlessGlContext context;
  std::string error;
  if (!context.Create(HeadlessGlContext::Api::OpenGlEs30, error))
    GTEST_SKIP() << "no OpenGL ES context: " << error;
  for (const ShaderSource& source : AllShaderSources()) {
    ShaderProgram program;
    // The shader bodies are the same as for the desktop; the header passed in is what differs, so
    // they have to keep to what both languages accept.
    EXPECT_TRUE(program.Build(source, gl::EsShaderHeader())) << source.name;
  }
}

TEST_F(GlTest, AShaderThatDoesNotBuildReportsItsNameAndTheDriversMessage) {
  std::vector<std::string> lines;
  Log::SetEchoToStderr(false);
  // The listener holds a reference to the local vector, so it must be taken off before the test
  // returns.
  Log::SetListener([&](Log::Level, const std::string& line) { lines.push_back(line); });
  const int before = Log::EngineErrorCount();
  // The vertex part is sound and the fragment part uses an undeclared name, so the message has to
  // name the stage that failed.
  const ShaderSource broken{"broken", "void main() { gl_Position = vec4(0.0); }",
                            "out vec4 c; void main() { c = undefinedThing; }"};
  ShaderProgram program;
  EXPECT_FALSE(program.Build(broken));
  EXPECT_FALSE(program.Valid());
  // Comes before the ASSERT below, which returns from the test at once when it fails and would
  // leave a listener pointing at a dead vector.
  Log::SetListener(nullptr);
  Log::SetEchoToStderr(true);
  // A fatal check, since the next lines read lines[0].
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("shader broken (fragment)"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("undefinedThing"), std::string::npos) << lines[0];
  EXPECT_EQ(Log::EngineErrorCount(), before + 1);
  // The counts are global; the error provoked here must not show up in a later test.
  Log::ResetCounts();
}

TEST(HeadlessRenderTest, TheHeadlessHostWritesTheScreenshotOfTheFrameAtItsTime) {
  {
    // The probe lives in a block of its own and is gone before the engine starts. The skip inside
    // it still leaves the whole test.
    HeadlessGlContext probe;
    std::string error;
    if (!probe.Create(HeadlessGlContext::Api::OpenGl33Core, error))
      GTEST_SKIP() << "no EGL device for offscreen drawing: " << error;
  }
  RegisterPlatformTypes();
  Log::SetEchoToStderr(false);
  testsupport::TempDir data;
  const std::string file = data.PathOf("shot.png");
  RunOptions options;
  options.engine.assetsDir = kAssets;
  options.engine.dataDir = data.Path();
  // The host's own flags travel in extra as plain words, each flag followed by its value, the way
  // the command line passes them on.
  options.extra = {"--render", "--size",          "270x480", "--screenshot",
                   file,       "--screenshot-at", "0.25"};
  // A value that cannot be mistaken for success.
  int status = -1;
  double endedAt = 0;
  {
    // The block ends the engine before Prefs is closed. The time is read while the engine still
    // exists.
    Engine engine;
    ASSERT_TRUE(engine.Init(options.engine));
    status = RunHeadlessHost(engine, options);
    endedAt = Time::NowPrecise();
  }
  Prefs::Close();
  Log::SetEchoToStderr(true);
  Screen::SetPixelSize(static_cast<int>(kReferenceWidth), static_cast<int>(kReferenceHeight));
  EXPECT_EQ(status, 0);
  // The first frame at or after 0.25 s, and the run ends with its picture.
  EXPECT_GE(endedAt, 0.25 - 1e-9);
  // At 60 frames a second, frame 15 falls on 0.25 s. The upper bound leaves out frame 16, so the
  // run stopped right there; the 1e-9 in the lower one allows for rounding in the time.
  EXPECT_LT(endedAt, 0.25 + 1.0 / 60.0);
  int width = 0, height = 0, channels = 0;
  // Asking for 3 channels gives three bytes a pixel whatever the file holds. The buffer belongs to
  // the test, which frees it after the last read.
  stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr) << "no PNG at " << file;
  EXPECT_EQ(width, 270);
  EXPECT_EQ(height, 480);
  // The top row is the camera's background (rows are not upside down).
  const Rgb top{pixels[135 * 3], pixels[135 * 3 + 1], pixels[135 * 3 + 2]};
  // The pixel probed is number 135 of 270, the middle of the top row; the colour is (160, 216,
  // 255).
  EXPECT_TRUE(Near(top, {0xa0, 0xd8, 0xff}, 3)) << top;
  stbi_image_free(pixels);
}

}  // namespace
}  // namespace platform
