// Layout leaves settled rectangles alone: every change a rectangle can see (its fields, its
// position, its parent's size or pivot two levels up, the screen) must still reach it once
// the HUD has stood still for a while. Each case changes a settled tree and compares it with
// a tree built afresh in the changed shape.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/base/Screen.h"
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen::SetPixelSize(1080, 1920);
    testsupport::TestEngine game;
    Shape shape;
    Tree settled = Build(game.Scene(), "Settled", shape);
    game.Frames(10);
    c.change(settled, shape);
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

}  // namespace
}  // namespace platform
