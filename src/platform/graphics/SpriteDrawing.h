// SpriteDrawing: pictures described as a stack of simple shapes (circles, rings, arcs,
// rounded boxes, polygons, thick lines) in a sprite file, painted into pixels when the
// picture is first needed. Icons are kept this way so a designer can tune them as text.
//
// Shapes live in the sprite's box, from -1 to 1 on both axes with y up, and are painted in
// list order, each over the ones before; a "cut" shape erases instead. Angles are degrees,
// clockwise; arcs count from the top.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Math.h"

namespace platform {

struct SpriteShape {
  // "circle", "ring", "arc", "rect", "polygon" or "line".
  std::string shape = "circle";
  Vec2 at{0, 0};             // centre (circle, ring, arc, rect)
  float radius = 0.5f;       // circle, ring and arc radius; a rect's corner radius
  Vec2 size{1, 1};           // a rect's full width and height
  float width = 0.1f;        // stroke of rings, arcs and lines
  float from = 0, to = 360;  // an arc's ends, clockwise from the top
  float angle = 0;           // turns the shape about `at`, clockwise
  std::vector<Vec2> points;  // a polygon's corners; a line's points (a polyline)
  int32_t repeat = 1;        // copies turned evenly about the box's centre (gear teeth)
  Color color{1, 1, 1, 1};
  bool cut = false;  // erases what lies under it

  template <class F>
  static void Declare(F& f) {
    f.Field("shape", &SpriteShape::shape);
    f.Field("at", &SpriteShape::at);
    f.Field("radius", &SpriteShape::radius);
    f.Field("size", &SpriteShape::size);
    f.Field("width", &SpriteShape::width);
    f.Field("from", &SpriteShape::from);
    f.Field("to", &SpriteShape::to);
    f.Field("angle", &SpriteShape::angle);
    f.Field("points", &SpriteShape::points);
    f.Field("repeat", &SpriteShape::repeat);
    f.Field("color", &SpriteShape::color);
    f.Field("cut", &SpriteShape::cut);
  }
};

// Paints the shapes into a side x side picture (RGBA, row 0 at the top). Edges are smoothed
// over one pixel; the colour of clear pixels is taken from the nearest painted one, so the
// picture's edges stay clean when it is filtered down. Unknown shape names are skipped and
// listed in unknown (when given).
std::vector<uint8_t> DrawSpriteShapes(const std::vector<SpriteShape>& shapes, int side,
                                      std::vector<std::string>* unknown = nullptr);

// The signed distance from p to the shape (negative inside), in box units.
float SpriteShapeDistance(const SpriteShape& shape, const Vec2& p);

}  // namespace platform
