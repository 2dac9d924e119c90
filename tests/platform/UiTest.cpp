// The UI model through the engine's own frame: layout of rectangles, which element a press
// lands on, the press / release / click sequence, and the controls built on it.
#include <gtest/gtest.h>

#include <limits>

#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Screen.h"
#include "platform/input/Input.h"
#include "platform/scene/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/TestSupport.h"

namespace platform {
namespace {

// The fields are filled by position in the brace lists below, so their order matters. sizeDelta is
// added to the span between the anchors: with equal anchors it is the size itself, while on a 400
// wide span -20 leaves 380. The defaults give a 100 x 100 box in the middle of the parent.
struct Layout {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
};

// The anchors sit on opposite corners of the parent and nothing is added, so the element takes the
// parent's exact rectangle.
constexpr Layout kFullScreen{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

void ExpectNear(const Vec2& actual, const Vec2& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what << ".x";
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what << ".y";
}

// Scene files name UI types, so they must be known before the engine loads its scene.
struct PlatformTypesRegistered {
  PlatformTypesRegistered() {
    RegisterPlatformTypes();
    // 1080 x 1920 pixels make canvas units equal to pixels, which is the size the coordinates in
    // these tests assume.
    Screen::SetPixelSize(1080, 1920);
  }
};

// Notes the pointer steps it receives, as "object.Step".
class PointerLog : public Component {
  // The constructor needs an argument, so tests build this component themselves and hand it over
  // as a unique_ptr. It keeps a reference to the log, which must live as long as pointer steps can
  // arrive.
  SALON_COMPONENT(PointerLog)
 public:
  explicit PointerLog(std::vector<std::string>& log) : log_(log) {}
  void OnPointerDown() override { Note("Down"); }
  void OnPointerUp() override { Note("Up"); }
  void OnPointerClick() override { Note("Click"); }

 private:
  void Note(const char* step) { log_.push_back(Owner().Name() + "." + step); }
  std::vector<std::string>& log_;
};

// Base classes are constructed before members, so the private base registers the types and sets
// the screen size before the game member loads its scene. Making it a member declared after game
// would break that order.
class UiTest : public ::testing::Test, private PlatformTypesRegistered {
 protected:
  // The default scene is empty and a test builds what it needs; a derived fixture can pass a scene
  // of its own.
  explicit UiTest(const std::string& scene = R"({"objects": []})") : game(scene) {}
  // Screen and Input are static and outlast the fixture, so a changed window size or a pointer
  // still held down would otherwise leak into the next test.
  ~UiTest() override {
    Screen::SetPixelSize(1080, 1920);
    Input::Reset();
  }

  World& Scene() { return game.Scene(); }

  GameObject* AddCanvas(const std::string& name, int32_t sortingOrder = 0) {
    GameObject* object = Scene().Create(name);
    object->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    object->AddComponent<RectTransform>();
    return object;
  }
  // AddImage and AddButton build on this, each adding one component to what the one before
  // returns.
  GameObject* AddElement(GameObject* parent, const std::string& name, const Layout& layout) {
    GameObject* object = Scene().Create(name, parent);
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchorMin(layout.anchorMin);
    rect->SetAnchorMax(layout.anchorMax);
    rect->SetPivot(layout.pivot);
    rect->SetSizeDelta(layout.sizeDelta);
    rect->SetAnchoredPosition(layout.anchoredPosition);
    return object;
  }
  GameObject* AddImage(GameObject* parent, const std::string& name, const Layout& layout) {
    GameObject* object = AddElement(parent, name, layout);
    object->AddComponent<Image>();
    return object;
  }
  // An image with a Button that counts its clicks into clicks[name].
  GameObject* AddButton(GameObject* parent, const std::string& name, const Layout& layout) {
    GameObject* object = AddImage(parent, name, layout);
    // The name is captured by copy because the parameter is gone by the time a click arrives.
    // Clicks are appended in the order they happen.
    object->AddComponent<Button>()->onClick.listeners.Add([this, name] { clicks.push_back(name); });
    return object;
  }

  // The pointer, in canvas units.
  void Press(const Vec2& canvasPoint) {
    // Input takes reference coordinates, so the canvas point is converted first. The frame that
    // follows lets the UI handle the press before the test looks at the result.
    Input::PointerPress(Screen::CanvasToReference(canvasPoint));
    game.Frames(1);
  }
  void Move(const Vec2& canvasPoint) {
    Input::PointerMove(Screen::CanvasToReference(canvasPoint));
    game.Frames(1);
  }
  void Release() {
    Input::PointerRelease();
    game.Frames(1);
  }
  // Press and release fall in two separate frames, as the UI would see them from a real finger.
  void Tap(const Vec2& canvasPoint) {
    Press(canvasPoint);
    Release();
  }
  // The name of the object a press there would go to; empty for none.
  std::string HitAt(const Vec2& canvasPoint) {
    // This asks the hit test directly, without input or a frame. An empty result covers both a
    // point with nothing there and one where something without a control takes the press.
    const GameObject* hit = UiSystem::HitTest(Scene(), canvasPoint);
    return hit ? hit->Name() : std::string();
  }

  testsupport::TestEngine game;
  std::vector<std::string> clicks;
};

// --- layout ---------------------------------------------------------------------------------

struct RectCase {
  // Besides describing the case, this text is turned into the test's name, so it must stay
  // distinct from the others once spaces and punctuation are dropped.
  const char* what;
  Layout layout;
  Vec2 min;
  Vec2 size;
};

class RectLayoutTest : public UiTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectLayoutTest, AnchorsPivotAndSizePlaceTheRectangleOnTheCanvas) {
  const RectCase& c = GetParam();
  GameObject* canvas = AddCanvas("Hud");
  // Inside a 400 x 200 panel whose bottom-left corner is at (100, 300).
  GameObject* panel = AddElement(canvas, "Panel", {{0, 0}, {0, 0}, {0, 0}, {100, 300}, {400, 200}});
  // No frame is run between building the element and reading it, so ScreenRect must give the right
  // answer on demand.
  const Rect rect =
      AddElement(panel, "Element", c.layout)->GetComponent<RectTransform>()->ScreenRect();
  ExpectNear(rect.min, c.min, "min");
  ExpectNear(rect.size, c.size, "size");
}

// For the inset case, the panel's top-left corner is (100, 500). Adding (20, -30) puts the pivot
// at (120, 470), and the pivot is the element's own top-left, so its bottom edge is 470 - 40 =
// 430. In the last case the pivot at 0.25 sits 100 along the 400 wide span and has 100 of the
// element to its left, so the left edge stays at 100.
INSTANTIATE_TEST_SUITE_P(Layouts, RectLayoutTest,
                         ::testing::Values(RectCase{"centred", {}, {250, 350}, {100, 100}},
                                           RectCase{"top-left corner, inset",
                                                    {{0, 1}, {0, 1}, {0, 1}, {20, -30}, {120, 40}},
                                                    {120, 430},
                                                    {120, 40}},
                                           RectCase{"top-right corner, pivot at its own corner",
                                                    {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50}},
                                                    {450, 450},
                                                    {50, 50}},
                                           RectCase{
                                               "stretched both ways with a margin",
                                               {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}},
                                               {110, 320},
                                               {380, 160}},
                                           RectCase{"stretched along the bottom, lifted",
                                                    {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 30}},
                                                    {100, 310},
                                                    {400, 30}},
                                           RectCase{"stretched along the bottom, off-centre pivot",
                                                    {{0, 0}, {1, 0}, {0.25f, 0}, {0, 0}, {0, 30}},
                                                    {100, 300},
                                                    {400, 30}}),
                         [](const auto& info) {
                           // Test names may not hold spaces or punctuation, so only letters and
                           // digits are kept: "top-left corner, inset" becomes
                           // "topleftcornerinset". The cast matters because isalnum is undefined
                           // for negative char values.
                           std::string name;
                           for (const char* p = info.param.what; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

TEST_F(UiTest, AScreenCanvasCoversTheVisibleCanvasWhateverItsOwnFields) {
  GameObject* canvas = AddCanvas("Hud");
  auto* rect = canvas->GetComponent<RectTransform>();
  // Neither value should count on a screen canvas. The position below is the middle of the screen
  // even though this pivot names the bottom-left corner.
  rect->SetPivot({0, 0});
  rect->SetSizeDelta({10, 10});
  game.Frames(1);
  ExpectNear(Vec2(canvas->Position()), {540, 960}, "position");
  ExpectNear(rect->ScreenRect().min, {0, 0}, "min");
  ExpectNear(rect->ScreenRect().size, {1080, 1920}, "size");
}

TEST_F(UiTest, LocalPositionAndAnchoredPositionStayInStep) {
  GameObject* canvas = AddCanvas("Hud");
  GameObject* label = AddElement(canvas, "Score", {{0, 1}, {0, 1}, {0, 1}, {40, -60}, {300, 80}});
  auto* rect = label->GetComponent<RectTransform>();
  // The anchor is the canvas's top-left corner, 540 left of and 960 above its middle.
  ExpectNear(Vec2(label->LocalPosition()), {-500, 900}, "local after SetAnchoredPosition");

  // A tween moves the object; the anchored position follows at the end of the frame.
  label->SetLocalPosition({-480, 850, 0});
  game.Frames(1);
  // The anchor is at (-540, 960) from the canvas middle, so -480 reads as 60 and 850 as -110.
  ExpectNear(rect->AnchoredPosition(), {60, -110}, "anchored after a move");

  // Setting the anchored position moves the object, and the layout keeps it there.
  rect->SetAnchoredPosition({0, 0});
  // The end of a frame also reads positions back into the anchored position, so a frame is run to
  // show that the written value wins over the old place.
  game.Frames(1);
  ExpectNear(Vec2(label->LocalPosition()), {-540, 960}, "local after writing the field");
}

TEST_F(UiTest, ResizingTheParentKeepsChildrenOnTheirAnchors) {
  GameObject* canvas = AddCanvas("Hud");
  GameObject* panel =
      AddElement(canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 200}});
  GameObject* close = AddElement(panel, "Close", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}});
  // The child is not touched. Its anchor moves with the panel's corner, so it has to be laid out
  // again because its parent changed.
  panel->GetComponent<RectTransform>()->SetSizeDelta({600, 400});
  game.Frames(1);
  auto* rect = close->GetComponent<RectTransform>();
  ExpectNear(rect->AnchoredPosition(), {-10, -10}, "anchored");
  // The panel is centred on (540, 960), so its corner is now at (840, 1160) and the button's
  // corner stays 10 inside it, at (830, 1150).
  ExpectNear(rect->ScreenRect().Max(), {540 + 300 - 10, 960 + 200 - 10}, "top-right corner");
}

TEST_F(UiTest, ReparentingKeepsTheElementWhereItWas) {
  GameObject* canvas = AddCanvas("Hud");
  GameObject* left = AddElement(canvas, "Left", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {}, {200, 200}});
  GameObject* right =
      AddElement(canvas, "Right", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {}, {200, 200}});
  GameObject* coin = AddElement(left, "Coin", {});
  game.Frames(1);
  const Vec3 before = coin->Position();
  // Without a second argument SetParent keeps the place on the screen, so the anchored position
  // has to change instead.
  coin->SetParent(right);
  game.Frames(1);
  ExpectNear(Vec2(coin->Position()), Vec2(before), "position");
  // The left panel's middle is at x = 100 and the right one's at 1080 - 100 = 980. The coin stays
  // at 100, which is -880 from its new anchor.
  ExpectNear(coin->GetComponent<RectTransform>()->AnchoredPosition(), {-1080 + 100 + 100, 0},
             "anchored in the new parent");
}

TEST_F(UiTest, ATweenedElementKeepsItsAnchoredPositionInStepEveryFrame) {
  GameObject* canvas = AddCanvas("Hud");
  GameObject* panel =
      AddElement(canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 200}});
  GameObject* coin = AddElement(panel, "Coin", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}});
  auto* rect = coin->GetComponent<RectTransform>();
  game.Frames(1);
  // The anchor stays put, so the anchored position is the local position less a constant.
  const Vec2 anchor = Vec2(coin->LocalPosition()) - rect->AnchoredPosition();
  Tweens::LocalMove(*coin, coin->LocalPosition() + Vec3(-120, -60, 0), 0.1f);
  // The eight frames have to outlast the 0.1 s tween, because the check after the loop expects its
  // end position.
  for (int frame = 0; frame < 8; ++frame) {
    game.Frames(1);
    ExpectNear(rect->AnchoredPosition(), Vec2(coin->LocalPosition()) - anchor, "in step");
  }
  // The tween moved the coin by (-120, -60) from an anchored position of (-10, -10).
  ExpectNear(rect->AnchoredPosition(), {-130, -70}, "where the tween ended");
  // The parent grows after the tween: the coin keeps the tween's place on its corner.
  panel->GetComponent<RectTransform>()->SetSizeDelta({600, 400});
  game.Frames(1);
  ExpectNear(rect->AnchoredPosition(), {-130, -70}, "after the parent grew");
  // If the resize restored the anchored position from before the tween, the coin would jump back
  // to 10 inside the corner.
  ExpectNear(rect->ScreenRect().Max(), {540 + 300 - 130, 960 + 200 - 70}, "top-right corner");
}

// The layout places an element at anchor + anchoredPosition, which need not read back as
// the same anchoredPosition in floats; the numbers settle on what the place reads back as,
// bit for bit, however the element got there.
TEST_F(UiTest, TheAnchoredPositionReadsBackExactlyFromWhereTheElementStands) {
  GameObject* canvas = AddCanvas("Hud");
  GameObject* panel =
      AddElement(canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 200}});
  // In the panel's top-left corner: the anchor is half the panel's size from its middle.
  GameObject* label = AddElement(panel, "Label", {{0, 1}, {0, 1}, {0, 1}, {}, {50, 20}});
  auto* panelRect = panel->GetComponent<RectTransform>();
  auto* rect = label->GetComponent<RectTransform>();
  // The anchor is the panel's top-left corner, (-width / 2, height / 2) from its middle.
  // Subtracting it from the local position gives the sums below, and they are compared without any
  // tolerance. Of the two frames, the second shows that the settled numbers do not go on drifting.
  auto expectReadsBack = [&](const char* what) {
    game.Frames(2);
    const Vec2 size = panelRect->SizeDelta();
    const Vec2 local(label->LocalPosition());
    EXPECT_EQ(rect->AnchoredPosition().x, local.x + size.x / 2) << what;
    EXPECT_EQ(rect->AnchoredPosition().y, local.y - size.y / 2) << what;
  };
  // Neither 0.1 nor -0.3 has an exact float form, so adding the anchor and taking it away again
  // can change the last bits.
  rect->SetAnchoredPosition({0.1f, -0.3f});
  expectReadsBack("set");
  // Far bigger: the corner's place is rounded more coarsely than the numbers were.
  panelRect->SetSizeDelta({4002, 3002});
  // The corner is now at (-2001, 1501), where neighbouring floats are about 0.0001 apart, far
  // wider than they are around 0.1.
  expectReadsBack("the panel resized");
  label->SetLocalPosition({-123.4f, 56.7f, 0});
  expectReadsBack("moved");
}

TEST_F(UiTest, AStretchedChildFollowsEachResizeOfItsParent) {
  GameObject* canvas = AddCanvas("Hud");
  GameObject* panel =
      AddElement(canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 200}});
  // Along the panel's top, 20 in from either side, 50 high.
  GameObject* bar = AddElement(panel, "Bar", {{0, 1}, {1, 1}, {0.5f, 1}, {}, {-40, 50}});
  auto* panelRect = panel->GetComponent<RectTransform>();
  const auto* barRect = bar->GetComponent<RectTransform>();
  // Several idle frames let the layout come to rest, so the resizes below have to wake it rather
  // than find it still at work.
  game.Frames(5);
  // The same size twice: a write that changes nothing keeps the layout as it is.
  for (const Vec2& size : {Vec2(600, 300), Vec2(300, 500), Vec2(300, 500), Vec2(1000, 100)}) {
    panelRect->SetSizeDelta(size);
    game.Frames(1);
    const Rect rect = barRect->ScreenRect();
    // For 600 x 300 the panel starts at x = 240 and its top is at 1110, so the bar starts at (260,
    // 1060) and is 560 wide.
    ExpectNear(rect.min, {540 - size.x / 2 + 20, 960 + size.y / 2 - 50}, "bar min");
    ExpectNear(rect.size, {size.x - 40, 50}, "bar size");
  }
}

TEST_F(UiTest, AScreenCanvasMovedOrScaledGoesBackOverTheScreen) {
  GameObject* frame = Scene().Create("Frame");
  GameObject* canvas = AddCanvas("Hud");
  // The parent is a plain object without a rectangle, which lets the last case move the canvas
  // without touching it directly.
  canvas->SetParent(frame);
  GameObject* label = AddElement(canvas, "Label", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}});
  game.Frames(3);
  struct Case {
    const char* what;
    void (*move)(GameObject& frame, GameObject& canvas);
  } cases[] = {
      {"moved",
       [](GameObject&, GameObject& c) {
         c.SetPosition({100, 100, 0});
       }},
      {"scaled",
       [](GameObject&, GameObject& c) {
         // If this scale were kept, the label would be drawn at twice its offset and size.
         c.SetLocalScale({2, 2, 1});
       }},
      {"carried by its parent",
       [](GameObject& f, GameObject&) {
         f.SetPosition({-50, 30, 0});
       }},
  };
  // The cases are not undone in between. Each one starts from the canvas having gone back over the
  // screen by itself.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.move(*frame, *canvas);
    game.Frames(1);
    ExpectNear(Vec2(canvas->Position()), {540, 960}, "canvas middle");
    ExpectNear(label->GetComponent<RectTransform>()->ScreenRect().min, {10, 20}, "label");
  }
}

TEST_F(UiTest, ACanvasTurnedWorldSpaceAndBackLaysItsElementsOutAgain) {
  GameObject* hud = AddCanvas("Hud");
  auto* canvas = hud->GetComponent<Canvas>();
  // This size has no effect while the canvas covers the screen, but it decides the layout once the
  // canvas is in world space.
  hud->GetComponent<RectTransform>()->SetSizeDelta({200, 100});
  // In the top-left corner of whatever the canvas covers.
  GameObject* label = AddElement(hud, "Label", {{0, 1}, {0, 1}, {0, 1}, {5, -5}, {40, 20}});
  game.Frames(3);
  // Local positions count from the canvas's middle, so the top-left corner is (-540, 960) here and
  // (-100, 50) in world space.
  ExpectNear(Vec2(label->LocalPosition()), {-540 + 5, 960 - 5}, "on the screen");

  // In world space the canvas is its own 200 x 100 rectangle, wherever its object stands.
  canvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
  game.Frames(1);
  ExpectNear(Vec2(label->LocalPosition()), {-100 + 5, 50 - 5}, "in world space");
  // A screen canvas would be pulled back to (540, 960) on the next frame; one in world space must
  // stay where it is put.
  hud->SetPosition({3, 4, 0});
  game.Frames(1);
  ExpectNear(Vec2(hud->Position()), {3, 4}, "left where it was put");

  canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceOverlay);
  game.Frames(1);
  ExpectNear(Vec2(hud->Position()), {540, 960}, "over the screen again");
  ExpectNear(Vec2(label->LocalPosition()), {-540 + 5, 960 - 5}, "on the screen again");
}

// A HUD label from a scene file: placed on load, and kept at the top when the window grows.
constexpr const char* kHudScene = R"({"objects": [
  {"name": "Hud", "components": {"Canvas": {}, "RectTransform": {}}, "children": [
    {"name": "Day", "components": {
      "RectTransform": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                        "anchoredPosition": [0, -40], "sizeDelta": [300, 90]},
      "Text": {"text": "DAY 1"}}},
    {"name": "Settings", "components": {
      "RectTransform": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                        "anchoredPosition": [-20, -20], "sizeDelta": [120, 120]},
      "Image": {}, "Button": {}}}]}
]})";

class HudSceneTest : public UiTest {
 protected:
  // The scene goes to the base class because the engine loads it while UiTest is being
  // constructed, before this body runs.
  HudSceneTest() : UiTest(kHudScene) {}
};

TEST_F(HudSceneTest, ElementsFromTheSceneFileFollowTheWindowSize) {
  ASSERT_TRUE(game.started);
  GameObject* day = Scene().FindByName("Day");
  ASSERT_NE(day, nullptr);
  // The label hangs 40 below the top edge, 1920 - 40 = 1880, with its pivot on its own top edge.
  ExpectNear(Vec2(day->Position()), {540, 1880}, "on load");

  // The canvas keeps its width of 1080, so 540 pixels mean a scale of 2 and 1200 pixels of height
  // become 2400 units.
  Screen::SetPixelSize(540, 1200);  // a taller window: the canvas is 1080 x 2400
  // A press in the very frame of the resize already meets the new layout.
  Press({1000, 2320});
  // In the new layout Settings covers x 940 to 1060 and y 2260 to 2380, which holds the point
  // pressed. In the old one its top was at 1900, so a press tested against stale rectangles would
  // miss.
  ASSERT_NE(UiSystem::PressedControl(), nullptr);
  EXPECT_EQ(UiSystem::PressedControl()->Name(), "Settings");
  ExpectNear(Vec2(day->Position()), {540, 2360}, "after the resize");
  ExpectNear(day->GetComponent<RectTransform>()->AnchoredPosition(), {0, -40}, "anchored");
}

TEST_F(UiTest, ASafeAreaKeepsItsBandsClearOfTheScreensInsets) {
  GameObject* canvas = AddCanvas("Hud");
  GameObject* safe = AddElement(canvas, "Safe", kFullScreen);
  safe->AddComponent<SafeArea>();
  // Stretched over the full width and 180 high, hanging from the top of the safe area, so its top
  // edge shows where that area ends.
  GameObject* top = AddElement(safe, "TopBand", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 180}});
  auto rectOf = [](GameObject* o) { return o->GetComponent<RectTransform>()->ScreenRect(); };
  struct Case {
    const char* what;
    // The width is 1080 in each case, so heights in pixels can be compared with canvas units
    // directly.
    int width, height;
    std::optional<Screen::Insets> hostInsets;
    float top, bottom;
  } cases[] = {
      {"a 9:16 phone keeps the whole screen", 1080, 1920, std::nullopt, 0, 0},
      {"a tall phone keeps clear of its notch and home bar", 1080, 2340, std::nullopt,
       Screen::kTallTopInset, Screen::kTallBottomInset},
      {"the host's insets win", 1080, 2340, Screen::Insets{50, 20, 0, 0}, 50, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen::SetPixelSize(c.width, c.height);
    if (c.hostInsets)
      Screen::SetSafeInsets(*c.hostInsets);
    else
      Screen::ForgetSafeInsets();
    // Neither the new size nor the new insets touch the element itself; the frame is what lets the
    // area take them up.
    game.Frames(1);
    const Rect area = rectOf(safe);
    ExpectNear(area.min, {0, c.bottom}, "safe min");
    ExpectNear(area.Max(), {1080, static_cast<float>(c.height) - c.top}, "safe max");
    ExpectNear(rectOf(top).Max(), {1080, static_cast<float>(c.height) - c.top}, "band top");
  }
  // The insets are static like the screen size, but the fixture's destructor does not reset them,
  // so the test does it here.
  Screen::ForgetSafeInsets();
}

// --- hit testing ----------------------------------------------------------------------------

TEST_F(UiTest, TheTopmostCanvasTakesThePress) {
  GameObject* low = AddCanvas("Low", 0);
  GameObject* high = AddCanvas("High", 5);
  GameObject* later = AddCanvas("Later", 0);
  // The button on the highest canvas is created first, so a hit test that went by creation order
  // would pick the wrong one.
  AddButton(high, "HighButton", kFullScreen);
  AddButton(low, "LowButton", kFullScreen);
  AddButton(later, "LaterButton", kFullScreen);
  EXPECT_EQ(HitAt({10, 10}), "HighButton");

  // On a tie, the canvas later in the hierarchy draws over the other.
  high->SetActive(false);
  EXPECT_EQ(HitAt({10, 10}), "LaterButton");
}

TEST_F(UiTest, TheLaterSiblingDrawsOnTopAndAPressOnAChildGoesToItsButton) {
  GameObject* canvas = AddCanvas("Hud");
  AddButton(canvas, "Under", kFullScreen);
  GameObject* over = AddButton(canvas, "Over", {});
  // The icon covers x 490 to 510 and y 910 to 930, the bottom-left of the button. It has no button
  // of its own, so a press on it goes up to its parent's.
  AddImage(over, "Icon", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {20, 20}});
  EXPECT_EQ(HitAt({540, 960}), "Over");
  EXPECT_EQ(HitAt({492, 912}), "Over");  // on the icon, inside the button
  EXPECT_EQ(HitAt({100, 100}), "Under");
}

TEST_F(UiTest, AnInertPanelShieldsWhatLiesUnderIt) {
  AddButton(AddCanvas("Hud"), "Settings", {});
  // The backdrop has an image but no button. It takes the press, no control receives it, and the
  // button below must not get it instead.
  AddImage(AddCanvas("Results", 10), "Backdrop", kFullScreen);
  EXPECT_EQ(HitAt({540, 960}), "");
}

struct IgnoredCase {
  const char* what;
  // Changes the upper button in one way that should stop it from taking presses. A plain function
  // pointer is enough because the lambdas capture nothing.
  void (*spoil)(GameObject& top);
};

class IgnoredTargetTest : public UiTest, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(IgnoredTargetTest, PressesPassThroughElementsThatAreNoTarget) {
  GameObject* canvas = AddCanvas("Hud");
  AddButton(canvas, "Under", kFullScreen);
  GameObject* top = AddButton(canvas, "Top", {});
  GetParam().spoil(*top);
  // The point lies on both buttons, and the upper one would take the press if the change had no
  // effect.
  EXPECT_EQ(HitAt({540, 960}), "Under");
}

INSTANTIATE_TEST_SUITE_P(
    Spoiled, IgnoredTargetTest,
    ::testing::Values(
        IgnoredCase{"Inactive", [](GameObject& top) { top.SetActive(false); }},
        IgnoredCase{"ImageDisabled",
                    [](GameObject& top) { top.GetComponent<Image>()->SetEnabled(false); }},
        IgnoredCase{"NotARaycastTarget",
                    [](GameObject& top) { top.GetComponent<Image>()->raycastTarget = false; }},
        IgnoredCase{"LabelOnly",
                    [](GameObject& top) {
                      // The image would take the press by itself, so it is switched off to leave
                      // the text as the one thing that could be hit.
                      top.GetComponent<Image>()->SetEnabled(false);
                      top.AddComponent<Text>()->text = "a label is no target by default";
                    }},
        IgnoredCase{"ParentCanvasDisabled",
                    [](GameObject& top) {
                      // Moved to a canvas of its own, above the other, that is switched off.
                      GameObject* canvas = top.GetWorld()->Create("Off");
                      // Order 9 puts this canvas above the other, so Top would still win if a
                      // disabled canvas were counted.
                      canvas->AddComponent<Canvas>()->sortingOrder = 9;
                      canvas->GetComponent<Canvas>()->SetEnabled(false);
                      top.SetParent(canvas, false);
                    }}),
    [](const auto& info) { return std::string(info.param.what); });

// --- the press sequence ---------------------------------------------------------------------

TEST_F(UiTest, PressReleaseAndClickGoToThePressedObject) {
  std::vector<std::string> log;
  GameObject* canvas = AddCanvas("Hud");
  GameObject* play = AddButton(canvas, "Play", {});
  play->AddComponent(std::make_unique<PointerLog>(log));

  Press({540, 960});
  EXPECT_EQ(log, (std::vector<std::string>{"Play.Down"}));
  EXPECT_TRUE(play->GetComponent<Button>()->IsPressed());
  EXPECT_TRUE(UiSystem::PressLandedOnControl());
  EXPECT_EQ(UiSystem::PressedControl(), play);

  // The button covers 490 to 590 across and 910 to 1010 up, so this point is still on it.
  Move({560, 940});  // a wobble inside the button still clicks
  EXPECT_FALSE(UiSystem::PressLandedOnControl()) << "only the press's own frame";
  Release();
  // Up comes before Click, so a handler for the release runs before the one that acts on the
  // click.
  EXPECT_EQ(log, (std::vector<std::string>{"Play.Down", "Play.Up", "Play.Click"}));
  EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
  EXPECT_FALSE(play->GetComponent<Button>()->IsPressed());
}

TEST_F(UiTest, ReleasingOutsideThePressedObjectIsNoClick) {
  std::vector<std::string> log;
  GameObject* canvas = AddCanvas("Hud");
  GameObject* play = AddButton(canvas, "Play", {});
  GameObject* other = AddButton(canvas, "Other", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
  play->AddComponent(std::make_unique<PointerLog>(log));
  other->AddComponent(std::make_unique<PointerLog>(log));

  // The press fixes the receiver. Play gets the release although the pointer has left it, and
  // Other gets no step at all because the press did not begin there.
  Press({540, 960});
  Move({50, 50});  // over the other button
  Release();
  EXPECT_EQ(log, (std::vector<std::string>{"Play.Down", "Play.Up"}));
  EXPECT_TRUE(clicks.empty());
}

TEST_F(UiTest, ANonInteractableButtonIsNoControl) {
  std::vector<std::string> log;
  GameObject* canvas = AddCanvas("Hud");
  GameObject* play = AddButton(canvas, "Play", {});
  play->GetComponent<Button>()->interactable = false;
  play->AddComponent(std::make_unique<PointerLog>(log));

  Tap({540, 960});
  // The log hangs on the same object as the button, so it being empty shows that a disabled button
  // silences the other pointer handlers there too.
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(UiSystem::PressLandedOnControl());

  // The second tap also shows that the ignored one left no half-finished press behind.
  play->GetComponent<Button>()->interactable = true;
  Tap({540, 960});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
}

TEST_F(UiTest, PointerEventsBindingsSeeDownAndUp) {
  GameObject* canvas = AddCanvas("Hud");
  // The image supplies the area that can be hit. PointerEvents alone makes the spot count as a
  // control, without a Button.
  GameObject* spot = AddImage(canvas, "HoldSpot", {});
  auto* events = spot->AddComponent<PointerEvents>();
  std::vector<std::string> seen;
  events->onPointerDown.listeners.Add([&] { seen.push_back("down"); });
  events->onPointerUp.listeners.Add([&] { seen.push_back("up"); });

  Press({540, 960});
  EXPECT_TRUE(UiSystem::PressLandedOnControl());
  Move({0, 0});
  Release();  // up even off the spot: a hold ends wherever the thumb lifts
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));
}

// --- dropdown -------------------------------------------------------------------------------

class DropdownTest : public UiTest {
 protected:
  DropdownTest() {
    GameObject* canvas = AddCanvas("Debug");
    // Anchored to the middle of the top edge, it covers x 340 to 740 and y 1820 to 1920.
    GameObject* object =
        AddImage(canvas, "Level", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {400, 100}});
    dropdown = object->AddComponent<Dropdown>();
    dropdown->AddOptions({"Day 1", "Day 2", "Day 3"});
    // The listener receives no argument and reads the value from the dropdown, so the new value
    // must be stored before the event is raised.
    dropdown->onValueChanged.listeners.Add([this] { changes.push_back(dropdown->value); });
  }
  Dropdown* dropdown = nullptr;
  std::vector<int32_t> changes;
};

TEST_F(DropdownTest, OnlyAChangeOfSelectionRaisesTheEvent) {
  // The selection starts at 0, so this changes nothing. Of the calls below, the first 2 and the
  // -1, which is clamped to 0, are the two real changes.
  dropdown->SetValue(0);
  EXPECT_TRUE(changes.empty());
  dropdown->SetValue(2);
  dropdown->SetValue(2);
  dropdown->SetValue(7);  // past the end: the last option, which is already selected
  dropdown->SetValue(-1);
  EXPECT_EQ(changes, (std::vector<int32_t>{2, 0}));
  EXPECT_EQ(dropdown->SelectedText(), "Day 1");
}

TEST_F(DropdownTest, OpeningShowsOneRowPerOptionThatSelectsAndCloses) {
  dropdown->Open();
  ASSERT_TRUE(dropdown->IsOpen());
  for (const char* text : {"Option: Day 1", "Option: Day 2", "Option: Day 3"})
    EXPECT_NE(dropdown->Owner().Find(text), nullptr) << text;

  // As the input script's `click Option: Day 2` does.
  GameObject* row = Scene().FindByName("Option: Day 2");
  ASSERT_NE(row, nullptr);
  // Clicks the button directly, without a pointer or a frame, so selecting and closing must both
  // be done when the call returns.
  row->GetComponent<Button>()->Click();
  EXPECT_FALSE(dropdown->IsOpen());
  EXPECT_EQ(changes, (std::vector<int32_t>{1}));
  // The row can no longer be found by name straight after the click, while the child count is
  // checked after a frame has run.
  EXPECT_EQ(Scene().FindByName("Option: Day 2"), nullptr);
  game.Frames(1);
  EXPECT_EQ(dropdown->Owner().ChildCount(), 0u);
}

TEST_F(DropdownTest, TapsOpenTheListAndPickAnOption) {
  // The dropdown spans y 1820..1920; its rows hang below it, 100 each.
  Press({540, 1870});
  EXPECT_TRUE(UiSystem::PressLandedOnControl());
  Release();
  ASSERT_TRUE(dropdown->IsOpen());
  // The rows start at 1820 and go down 100 at a time, so the third covers 1620 to 1520 and this
  // point, 1570, is its middle.
  Tap({540, 1820 - 250});  // the third row
  EXPECT_EQ(dropdown->value, 2);
  EXPECT_FALSE(dropdown->IsOpen());

  // A tap elsewhere closes an open list without choosing.
  Tap({540, 1870});
  // The last row ends at 1520, so 200 is well clear of the list.
  Tap({540, 200});
  EXPECT_FALSE(dropdown->IsOpen());
  EXPECT_EQ(changes, (std::vector<int32_t>{2}));
}

TEST_F(DropdownTest, ANonInteractableDropdownStaysShut) {
  dropdown->interactable = false;
  Tap({540, 1870});
  // Opening from code is refused as well, not just the tap.
  dropdown->Open();
  EXPECT_FALSE(dropdown->IsOpen());
}

// --- joystick -------------------------------------------------------------------------------

class JoystickTest : public UiTest {
 protected:
  JoystickTest() {
    GameObject* canvas = AddCanvas("Controls");
    GameObject* area = AddImage(canvas, "JoystickArea", kFullScreen);
    // The area is fully transparent yet still has to take presses, so an image must not be skipped
    // for having no alpha.
    area->GetComponent<Image>()->color = {1, 1, 1, 0};
    GameObject* base =
        AddImage(area, "Base", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 300}});
    GameObject* knob = AddImage(base, "Knob", {});
    stick = area->AddComponent<Joystick>();
    // 150 is half of the base's 300 width, so at full deflection the middle of the knob sits on
    // the base's rim.
    stick->handleRange = 150;
    stick->background = base;
    stick->handle = knob;
    game.Frames(1);  // the stick starts hidden
  }
  // The scripted deflection belongs to Input, not to the stick, so a test that leaves one set must
  // not pass it on.
  ~JoystickTest() override { Input::SetScriptedJoystick(std::nullopt); }

  void ExpectDirection(const Vec2& expected, const char* what) {
    ExpectNear(stick->Direction(), expected, what);
  }

  Joystick* stick = nullptr;
};

TEST_F(JoystickTest, ThePressSetsTheBaseAndTheDragDeflectsUpToTheRange) {
  GameObject* base = stick->background.Get();
  EXPECT_FALSE(base->ActiveSelf());

  Press({300, 400});
  EXPECT_TRUE(stick->IsHeld());
  EXPECT_TRUE(base->ActiveSelf());
  // The base starts in the middle of the screen and jumps to where the thumb lands, so the press
  // itself gives no deflection.
  ExpectNear(Vec2(base->Position()), {300, 400}, "base");
  ExpectDirection({0, 0}, "at the base");
  EXPECT_FALSE(UiSystem::PressLandedOnControl()) << "the stick's area is not a control";

  // 75 units up out of a range of 150 give 0.5.
  Move({300, 475});
  ExpectDirection({0, 0.5f}, "half way up");
  // The offset of 300 would read as 2. It is cut to 1, and the knob stops at 300 + 150 = 450
  // instead of following the thumb.
  Move({600, 400});  // twice the range to the right
  ExpectDirection({1, 0}, "clamped");
  ExpectNear(Vec2(stick->handle->Position()), {450, 400}, "knob at the rim");

  Release();
  EXPECT_FALSE(stick->IsHeld());
  EXPECT_FALSE(base->ActiveSelf());
  ExpectDirection({0, 0}, "released");
}

TEST_F(JoystickTest, SmallDeflectionsInsideTheDeadZoneReadZero) {
  stick->deadZone = 0.2f;
  Press({300, 400});
  // 20 / 150 is about 0.13, below the dead zone of 0.2.
  Move({320, 400});
  ExpectDirection({0, 0}, "inside");
  // 45 / 150 is 0.3 and is reported as it is. Stretching the range beyond the dead zone to start
  // from zero would give 0.125 instead.
  Move({345, 400});
  ExpectDirection({0.3f, 0}, "outside");
}

TEST_F(JoystickTest, KeysSteerWhileNoThumbIsDown) {
  const struct {
    std::vector<Key> keys;
    Vec2 direction;
  } cases[] = {
      {{Key::W}, {0, 1}},
      {{Key::Down}, {0, -1}},
      {{Key::A, Key::Up}, {-1, 1}},
      {{Key::Right, Key::D}, {1, 0}},
      {{Key::Left, Key::Right}, {0, 0}},
  };
  for (const auto& c : cases) {
    for (Key key : c.keys) Input::PressKey(key);
    game.Frames(1);
    ExpectDirection(c.direction, "keys");
    // Keys stay down until released, so without this they would add to the next case.
    for (Key key : c.keys) Input::ReleaseKey(key);
    game.Frames(1);
  }
  ExpectDirection({0, 0}, "no keys");
}

TEST_F(JoystickTest, TheScriptedDeflectionOverridesThumbAndKeys) {
  // The three sources are given different directions, so the result shows which one was used: W
  // means (0, 1) and the thumb means (1, 0).
  Input::PressKey(Key::W);
  Press({300, 400});
  Move({450, 400});
  Input::SetScriptedJoystick(Vec2(-0.25f, 0.75f));
  game.Frames(1);
  ExpectDirection({-0.25f, 0.75f}, "scripted");
  Input::SetScriptedJoystick(std::nullopt);
  game.Frames(1);
  // The thumb was held all along and takes over at once. W is still down too, so this also shows
  // the thumb going before the keys.
  ExpectDirection({1, 0}, "the thumb again");
}

TEST_F(JoystickTest, WhateverItReceivesReadsWithinOneEachWay) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float huge = std::numeric_limits<float>::max();
  const struct {
    Vec2 scripted, direction;
  } cases[] = {{{nan, 0.5f}, {0, 0.5f}}, {{huge, -huge}, {1, -1}}, {{-1e30f, nan}, {-1, 0}}};
  for (const auto& c : cases) {
    Input::SetScriptedJoystick(c.scripted);
    game.Frames(1);
    ExpectDirection(c.direction, "scripted");
  }
  Input::SetScriptedJoystick(std::nullopt);
  Press({300, 400});
  // Squaring 1e30 overflows a float, so working out the length of this drag the plain way would
  // give infinity.
  Move({1e30f, -1e30f});
  game.Frames(1);
  const Vec2 held = stick->Direction();
  // Only the limits are checked, not a direction. A comparison with NaN is false, so a NaN would
  // fail here too.
  EXPECT_TRUE(std::abs(held.x) <= 1 && std::abs(held.y) <= 1) << held.x << " " << held.y;
}

TEST_F(JoystickTest, ADisabledStickReadsZero) {
  Press({300, 400});
  Move({450, 400});
  Input::SetScriptedJoystick(Vec2(1, 1));
  // Both a held thumb and a scripted deflection are active at this point, and no frame follows, so
  // disabling must silence both, let go of the thumb and hide the base at once.
  stick->SetEnabled(false);
  ExpectDirection({0, 0}, "disabled");
  EXPECT_FALSE(stick->IsHeld());
  EXPECT_FALSE(stick->background->ActiveSelf());
}

}  // namespace
}  // namespace platform
