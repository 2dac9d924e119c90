// Pictures painted from shapes: where each shape covers, what a cut takes away, copies
// turned about the centre, and a clean colour under clear pixels.
#include "platform/graphics/SpriteDrawing.h"

#include <gtest/gtest.h>

#include "platform/graphics/Sprite.h"

namespace platform {
namespace {

constexpr int kSide = 64;

// The alpha at a point of the box (-1..1, y up).
int AlphaAt(const std::vector<uint8_t>& rgba, float x, float y) {
  // Half the side is 32 pixels to a unit, and rows count downwards: (0.39, 0.39) falls in column
  // 44, row 19. x must stay below 1 and y above -1, or the index leaves the picture. Alpha is the
  // last of a pixel's four bytes.
  const int px = static_cast<int>((x + 1) * 0.5f * kSide);
  const int py = static_cast<int>((1 - y) * 0.5f * kSide);
  return rgba[static_cast<size_t>((py * kSide + px) * 4 + 3)];
}

SpriteShape Shape(const std::string& kind) {
  SpriteShape s;
  s.shape = kind;
  return s;
}

TEST(SpriteDrawing, EachShapeCoversItsOwnPlaceOnly) {
  SpriteShape ring = Shape("ring");
  ring.radius = 0.6f;
  ring.width = 0.2f;
  SpriteShape arc = Shape("arc");
  arc.radius = 0.6f;
  arc.width = 0.2f;
  arc.from = 0;
  arc.to = 90;  // the top right quarter
  SpriteShape box = Shape("rect");
  box.size = {1.0f, 0.4f};
  box.angle = 90;  // now tall
  SpriteShape polygon = Shape("polygon");
  polygon.points = {{-0.8f, -0.8f}, {0.8f, -0.8f}, {0, 0.8f}};
  SpriteShape line = Shape("line");
  line.points = {{-0.8f, 0}, {0.8f, 0}};
  line.width = 0.2f;
  // The points lie well away from any edge, so softened edges cannot disturb the exact 255 and 0.
  // The box's two would swap if it were not turned, and the arc's outside point is at the same
  // distance from the centre as its inside one, in the opposite quarter.
  struct Probe {
    SpriteShape shape;
    Vec2 inside, outside;
  } probes[] = {
      {ring, {0.6f, 0}, {0, 0}},       {arc, {0.42f, 0.42f}, {-0.42f, -0.42f}},
      {box, {0, 0.4f}, {0.4f, 0}},     {polygon, {0, -0.5f}, {-0.6f, 0.6f}},
      {line, {0.5f, 0}, {0.5f, 0.4f}},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.shape.shape);
    const std::vector<uint8_t> rgba = DrawSpriteShapes({p.shape}, kSide);
    ASSERT_EQ(rgba.size(), static_cast<size_t>(kSide * kSide * 4));
    EXPECT_EQ(AlphaAt(rgba, p.inside.x, p.inside.y), 255);
    EXPECT_EQ(AlphaAt(rgba, p.outside.x, p.outside.y), 0);
  }
}

TEST(SpriteDrawing, CutsEraseCopiesTurnAndClearPixelsKeepThePaintedColour) {
  SpriteShape disc = Shape("circle");
  disc.radius = 0.5f;
  disc.color = {1, 0, 0, 1};
  SpriteShape hole = Shape("circle");
  hole.radius = 0.2f;
  hole.cut = true;
  SpriteShape tooth = Shape("rect");
  tooth.at = {0, 0.7f};
  tooth.size = {0.2f, 0.3f};
  tooth.repeat = 4;
  tooth.color = {1, 0, 0, 1};
  std::vector<std::string> unknown;
  // The hole comes after the disc it is cut from. The unknown shape is reported by name and the
  // others are still painted.
  const std::vector<uint8_t> gear =
      DrawSpriteShapes({disc, tooth, hole, Shape("blob")}, kSide, &unknown);
  // Between the hole's radius of 0.2 and the disc's of 0.5.
  EXPECT_EQ(AlphaAt(gear, 0.35f, 0), 255);
  EXPECT_EQ(AlphaAt(gear, 0, 0), 0) << "the hole is cut out";
  for (const Vec2 tip : {Vec2(0, 0.75f), Vec2(0.75f, 0), Vec2(0, -0.75f), Vec2(-0.75f, 0)})
    EXPECT_EQ(AlphaAt(gear, tip.x, tip.y), 255) << tip.x << ", " << tip.y;
  EXPECT_EQ(AlphaAt(gear, 0.6f, 0.6f), 0) << "no tooth between the four";
  EXPECT_EQ(unknown, std::vector<std::string>{"blob"});
  // Just outside the disc the clear pixels are red, not black, so filtering keeps the edge.
  const size_t outside = static_cast<size_t>(19 * kSide + 44) * 4;  // (0.39, 0.39)
  // This pixel is about 0.55 from the centre, just past the disc's 0.5.
  EXPECT_EQ(gear[outside + 3], 0);
  EXPECT_EQ(gear[outside + 0], 255);
  EXPECT_EQ(gear[outside + 1], 0);
}

TEST(SpriteDrawing, ASpritePaintsItsShapesWhenFirstAskedForItsPixels) {
  Sprite icon("Icon");
  icon.drawSize = 32;
  icon.draw = {Shape("circle")};
  // The size is asked for before any pixels are, and must already be right.
  EXPECT_EQ(icon.PixelWidth(), 32);
  EXPECT_EQ(icon.PixelHeight(), 32);
  EXPECT_EQ(icon.Pixels().size(), 32u * 32u * 4u);
  Sprite plain("Plain");
  EXPECT_EQ(plain.PixelWidth(), 0) << "a built-in shape has no pixels";
}

}  // namespace
}  // namespace platform
