// Layout leaves settled rectangles alone: every change a rectangle can see (its fields, its
// position, its parent's size or pivot two levels up, the screen) must still reach it once
// the HUD has stood still for a while. Each case changes a settled tree and compares it with
// a tree built afresh in the changed shape.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/base/Screen.h"
#include "platform/scene/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/TestSupport.h"

namespace platform {
namespace {

struct Box {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
};

// A panel in the middle of the screen with a bar stretched along its top, an icon on the
// bar's right end, and a label in its bottom-left corner.
struct Shape {
  Box panel{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400}};
  Box bar{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-20, 50}};
  Box icon{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {40, 40}};
  Box label{{0, 0}, {0, 0}, {0, 0}, {10, 10}, {200, 60}};
  bool panelLaidOut = true;
};

struct Tree {
  RectTransform* panel;
  RectTransform* bar;
  RectTransform* icon;
  RectTransform* label;
};

RectTransform* Add(World& world, GameObject* parent, const std::string& name, const Box& box) {
  auto* rect = world.Create(name, parent)->AddComponent<RectTransform>();
  rect->SetAnchorMin(box.anchorMin);
  rect->SetAnchorMax(box.anchorMax);
  rect->SetPivot(box.pivot);
  rect->SetSizeDelta(box.sizeDelta);
  rect->SetAnchoredPosition(box.anchoredPosition);
  return rect;
}

Tree Build(World& world, const std::string& name, const Shape& shape) {
  GameObject* canvas = world.Create(name);
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<RectTransform>();
  Tree tree;
  tree.panel = Add(world, canvas, "Panel", shape.panel);
  tree.bar = Add(world, &tree.panel->Owner(), "Bar", shape.bar);
  tree.icon = Add(world, &tree.bar->Owner(), "Icon", shape.icon);
  tree.label = Add(world, &tree.panel->Owner(), "Label", shape.label);
  tree.panel->SetEnabled(shape.panelLaidOut);
  return tree;
}

void ExpectNearXY(const Vec2& actual, const Vec2& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

void ExpectSame(const RectTransform& actual, const RectTransform& expected) {
  SCOPED_TRACE(actual.Owner().Name());
  const Rect a = actual.ScreenRect(), e = expected.ScreenRect();
  EXPECT_NEAR(a.min.x, e.min.x, 1e-3f);
  EXPECT_NEAR(a.min.y, e.min.y, 1e-3f);
  EXPECT_NEAR(a.size.x, e.size.x, 1e-3f);
  EXPECT_NEAR(a.size.y, e.size.y, 1e-3f);
  EXPECT_NEAR(actual.AnchoredPosition().x, expected.AnchoredPosition().x, 1e-3f);
  EXPECT_NEAR(actual.AnchoredPosition().y, expected.AnchoredPosition().y, 1e-3f);
}

TEST(LayoutTest, ASettledLayoutFollowsEveryLaterChange) {
  RegisterPlatformTypes();
  struct Case {
    const char* what;
    // Changes the settled tree and the shape the fresh tree is built in.
    std::function<void(Tree&, Shape&)> change;
    // What is done to the settled tree a few frames after the change, if anything.
    std::function<void(Tree&)> later = nullptr;
  };
  const Case cases[] = {
      {"the panel resized (the icon two levels down follows)",
       [](Tree& t, Shape& s) {
         t.panel->SetSizeDelta(s.panel.sizeDelta = {800, 300});
       }},
      {"the panel's pivot moved",
       [](Tree& t, Shape& s) {
         t.panel->SetPivot(s.panel.pivot = {0, 0});
       }},
      {"the bar's anchors moved",
       [](Tree& t, Shape& s) {
         t.bar->SetAnchorMin(s.bar.anchorMin = {0, 0});
         t.bar->SetAnchorMax(s.bar.anchorMax = {1, 0});
       }},
      {"the label's anchoredPosition set",
       [](Tree& t, Shape& s) {
         t.label->SetAnchoredPosition(s.label.anchoredPosition = {50, 20});
       }},
      {"the icon moved by its transform, as a tween does",
       [](Tree& t, Shape& s) {
         GameObject& icon = t.icon->Owner();
         icon.SetLocalPosition(icon.LocalPosition() + Vec3(15, 5, 0));
         s.icon.anchoredPosition += Vec2(15, 5);
       }},
      {"the screen grew taller", [](Tree&, Shape&) { Screen::SetPixelSize(1080, 2400); }},
      {"the panel resized while it is not laid out",
       [](Tree& t, Shape& s) {
         t.panel->SetEnabled(s.panelLaidOut = false);
         t.panel->SetSizeDelta(s.panel.sizeDelta = {500, 500});
       }},
      {"the icon moved by a tween",
       [](Tree& t, Shape& s) {
         GameObject& icon = t.icon->Owner();
         Tweens::LocalMove(icon, icon.LocalPosition() + Vec3(-30, 12, 0), 0.02f);
         s.icon.anchoredPosition += Vec2(-30, 12);
       }},
      {"the screen turned sideways", [](Tree&, Shape&) { Screen::SetPixelSize(1920, 1080); }},
      {"the bar enabled again after its panel resized",
       [](Tree& t, Shape& s) {
         t.bar->SetEnabled(false);
         t.panel->SetSizeDelta(s.panel.sizeDelta = {800, 300});
       },
       [](Tree& t) { t.bar->SetEnabled(true); }},
      {"the bar shown again after its panel's pivot moved",
       [](Tree& t, Shape& s) {
         t.bar->Owner().SetActive(false);
         t.panel->SetPivot(s.panel.pivot = {1, 0});
       },
       [](Tree& t) { t.bar->Owner().SetActive(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen::SetPixelSize(1080, 1920);
    testsupport::TestEngine game;
    Shape shape;
    Tree settled = Build(game.Scene(), "Settled", shape);
    game.Frames(10);
    c.change(settled, shape);
    if (c.later) {
      game.Frames(3);
      c.later(settled);
    }
    Tree fresh = Build(game.Scene(), "Fresh", shape);
    game.Frames(2);
    ExpectSame(*settled.panel, *fresh.panel);
    ExpectSame(*settled.bar, *fresh.bar);
    ExpectSame(*settled.icon, *fresh.icon);
    ExpectSame(*settled.label, *fresh.label);
  }
  Screen::SetPixelSize(1080, 1920);
}

TEST(LayoutTest, ASettledElementMovedToAnotherParentStaysWhereItWas) {
  RegisterPlatformTypes();
  testsupport::TestEngine game;
  Tree tree = Build(game.Scene(), "Hud", Shape{});
  game.Frames(10);
  const Rect before = tree.icon->ScreenRect();
  tree.icon->Owner().SetParent(&tree.label->Owner());
  game.Frames(1);
  const Rect after = tree.icon->ScreenRect();
  EXPECT_NEAR(after.min.x, before.min.x, 1e-3f);
  EXPECT_NEAR(after.min.y, before.min.y, 1e-3f);
  // And it now follows its new parent.
  tree.label->SetAnchoredPosition(tree.label->AnchoredPosition() + Vec2(30, 0));
  game.Frames(1);
  EXPECT_NEAR(tree.icon->ScreenRect().min.x, before.min.x + 30, 1e-3f);
}

// Once the panel has no rectangle of its own, nothing lays its children out within it: each
// stands where its anchored position puts it from the panel's origin.
TEST(LayoutTest, ElementsWhoseParentLosesItsRectangleStandAtTheirAnchoredPosition) {
  RegisterPlatformTypes();
  testsupport::TestEngine game;
  Tree tree = Build(game.Scene(), "Hud", Shape{});
  game.Frames(10);
  const Vec2 bar = tree.bar->AnchoredPosition(), label = tree.label->AnchoredPosition();
  game.Scene().Destroy(*tree.panel);
  game.Frames(1);
  for (const RectTransform* rect : {tree.bar, tree.label}) {
    SCOPED_TRACE(rect->Owner().Name());
    EXPECT_NEAR(rect->Owner().LocalPosition().x, rect->AnchoredPosition().x, 1e-3f);
    EXPECT_NEAR(rect->Owner().LocalPosition().y, rect->AnchoredPosition().y, 1e-3f);
  }
  EXPECT_NEAR(tree.bar->AnchoredPosition().x, bar.x, 1e-3f);
  EXPECT_NEAR(tree.bar->AnchoredPosition().y, bar.y, 1e-3f);
  EXPECT_NEAR(tree.label->AnchoredPosition().x, label.x, 1e-3f);
  EXPECT_NEAR(tree.label->AnchoredPosition().y, label.y, 1e-3f);
}

// And the other way: an element under a plain object is laid out within that object's
// rectangle once it has one.
TEST(LayoutTest, AnElementWhoseParentGainsARectangleIsLaidOutInIt) {
  RegisterPlatformTypes();
  testsupport::TestEngine game;
  World& world = game.Scene();
  GameObject* holder = world.Create("Holder");
  GameObject* dot = world.Create("Dot", holder);
  dot->SetLocalPosition({7, 8, 0});
  auto* rect = dot->AddComponent<RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  game.Frames(10);
  ExpectNearXY(rect->AnchoredPosition(), {7, 8}, "placed by its transform");
  holder->AddComponent<RectTransform>()->SetSizeDelta({200, 60});
  game.Frames(1);
  // The anchor is the holder's bottom-left corner, half its size from its middle.
  ExpectNearXY(rect->AnchoredPosition(), {7, 8}, "anchored");
  ExpectNearXY(Vec2(dot->LocalPosition()), {-100 + 7, -30 + 8}, "laid out in the holder");
}

// Without its world place kept, nothing writes the element's position: the new parent alone
// must reach the layout.
TEST(LayoutTest, ASettledElementMovedToAnotherParentAsItStandsFollowsThatParent) {
  RegisterPlatformTypes();
  testsupport::TestEngine game;
  Tree tree = Build(game.Scene(), "Hud", Shape{});
  game.Frames(10);
  tree.icon->Owner().SetParent(&tree.label->Owner(), false);
  game.Frames(1);
  const Vec2 anchored = tree.icon->AnchoredPosition();
  const Rect before = tree.icon->ScreenRect();
  // The label grows to the right; the icon sits on its right edge.
  tree.label->SetSizeDelta(tree.label->SizeDelta() + Vec2(40, 0));
  game.Frames(1);
  EXPECT_NEAR(tree.icon->AnchoredPosition().x, anchored.x, 1e-3f);
  EXPECT_NEAR(tree.icon->AnchoredPosition().y, anchored.y, 1e-3f);
  EXPECT_NEAR(tree.icon->ScreenRect().min.x, before.min.x + 40, 1e-3f);
  EXPECT_NEAR(tree.icon->ScreenRect().min.y, before.min.y, 1e-3f);
}

}  // namespace
}  // namespace platform
