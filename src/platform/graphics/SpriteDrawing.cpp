/*
 * Turns a list of shapes into RGBA bytes by measuring, for each pixel centre, the signed distance
 * to each shape and converting it to edge coverage. Shapes are blended or cut in list order on a
 * float canvas, so later ones act on what earlier ones left. Once all are drawn, colour is spread
 * into clear pixels and the canvas is rounded to bytes. The same distance functions answer
 * single-point queries.
 */
#include "platform/graphics/SpriteDrawing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// Far outside the -1 to 1 box, so a shape with too few points covers no pixel.
constexpr float kFar = 1e6f;

enum class Kind { Circle, Ring, Arc, Rect, Polygon, Line, Unknown };

Kind KindOf(const std::string& name) {
  if (name == "circle") return Kind::Circle;
  if (name == "ring") return Kind::Ring;
  if (name == "arc") return Kind::Arc;
  if (name == "rect") return Kind::Rect;
  if (name == "polygon") return Kind::Polygon;
  if (name == "line") return Kind::Line;
  return Kind::Unknown;
}

// p turned counter-clockwise by degrees about centre: undoes a clockwise turn of the shape.
Vec2 Unturn(const Vec2& p, const Vec2& centre, float degrees) {
  if (degrees == 0) return p;
  const float a = degrees * kDegToRad;
  const float c = std::cos(a), s = std::sin(a);
  const Vec2 d = p - centre;
  return centre + Vec2(c * d.x + s * d.y, -s * d.x + c * d.y);
}

// Signed distance to a rounded box centred on the origin: measure to a box shrunk by the corner
// radius, then subtract that radius. For half size (0.5, 0.5), corner 0.1 and p (0.7, 0), q is
// (0.3, -0.4), giving 0.3 - 0.1 = 0.2.
float RoundBox(const Vec2& p, const Vec2& half, float corner) {
  const float r = std::clamp(corner, 0.0f, std::min(half.x, half.y));
  const Vec2 q = glm::abs(p) - (half - Vec2(r));
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Segment(const Vec2& p, const Vec2& a, const Vec2& b) {
  const Vec2 pa = p - a, ba = b - a;
  const float len2 = glm::dot(ba, ba);
  // Clamping keeps the nearest point between the two ends; a segment of zero length uses a, which
  // avoids dividing by zero.
  const float t = len2 > 0 ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(pa - ba * t);
}

// Inside by the even-odd rule, distance to the nearest edge.
float Polygon(const Vec2& p, const std::vector<Vec2>& v) {
  if (v.size() < 3) return kFar;
  float d = std::numeric_limits<float>::max();
  bool inside = false;
  // j trails i and starts at the last corner, so the closing edge is counted too.
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    d = std::min(d, Segment(p, v[j], v[i]));
    // The strict test on both ends counts a corner shared by two edges consistently, and it skips
    // level edges, whose height difference would be a zero divisor below.
    if ((v[i].y > p.y) != (v[j].y > p.y) &&
        p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      inside = !inside;
  }
  return inside ? -d : d;
}

// A ring from `from` to `to` degrees clockwise from the top, with round ends.
float Arc(const Vec2& p, const SpriteShape& s) {
  const Vec2 d = p - s.at;
  const float half = s.width * 0.5f;
  float span = s.to - s.from;
  // A full turn or more has no ends, so it is measured as a plain ring.
  if (span >= 360 || span <= -360) return std::abs(glm::length(d) - s.radius) - half;
  // An arc may pass through the top: from 300 to 60 gives -240, which becomes a span of 120.
  if (span < 0) span += 360;
  // Passing x before y makes the angle zero at the top and growing clockwise.
  float turn = std::atan2(d.x, d.y) * kRadToDeg - s.from;  // clockwise from the start
  // The added turns keep fmod's result from going negative for ordinary start angles. With from
  // 300, a point at 30 degrees gives -270, then 90, which lies within a span of 120.
  turn = std::fmod(turn + 720.0f, 360.0f);
  if (turn <= span) return std::abs(glm::length(d) - s.radius) - half;
  const auto end = [&](float degrees) {
    const float a = degrees * kDegToRad;
    return s.at + Vec2(std::sin(a), std::cos(a)) * s.radius;
  };
  // In the gap the nearest point is one of the two ends; subtracting half the stroke rounds them
  // off.
  return std::min(glm::length(p - end(s.from)), glm::length(p - end(s.from + span))) - half;
}

float Distance(Kind kind, const SpriteShape& s, const Vec2& p) {
  switch (kind) {
    case Kind::Circle:
      return glm::length(p - s.at) - s.radius;
    case Kind::Ring:
      return std::abs(glm::length(p - s.at) - s.radius) - s.width * 0.5f;
    case Kind::Arc:
      return Arc(p, s);
    case Kind::Rect:
      return RoundBox(p - s.at, s.size * 0.5f, s.radius);
    case Kind::Polygon:
      return Polygon(p, s.points);
    case Kind::Line: {
      float d = kFar;
      for (size_t i = 1; i < s.points.size(); ++i)
        d = std::min(d, Segment(p, s.points[i - 1], s.points[i]));
      if (s.points.size() == 1) d = glm::length(p - s.points[0]);
      return d - s.width * 0.5f;
    }
    case Kind::Unknown:
      break;
  }
  return kFar;
}

// Copies are made by turning the sample point rather than the shape, and the smallest distance
// wins, which joins them into one shape. Overlapping copies therefore do not blend twice. A repeat
// of 4 adds turns of 90, 180 and 270 degrees; zero or less still draws one.
float DistanceWithCopies(Kind kind, const SpriteShape& s, const Vec2& p) {
  const Vec2 local = Unturn(p, s.at, s.angle);
  const int copies = std::max(1, s.repeat);
  float d = Distance(kind, s, local);
  for (int k = 1; k < copies; ++k) {
    const Vec2 turned = Unturn(p, Vec2(0), 360.0f * static_cast<float>(k) / copies);
    d = std::min(d, Distance(kind, s, Unturn(turned, s.at, s.angle)));
  }
  return d;
}

uint8_t Byte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Clear pixels take the colour of a painted neighbour, a few pixels deep.
void BleedColours(std::vector<float>& rgba, int side) {
  std::vector<uint8_t> known(static_cast<size_t>(side) * side);
  for (size_t i = 0; i < known.size(); ++i) known[i] = rgba[i * 4 + 3] > 0;
  // Each pass reaches one pixel further, so colour spreads at most four pixels; alpha is left as
  // it was.
  for (int pass = 0; pass < 4; ++pass) {
    // Newly filled pixels are marked in a copy, so they cannot feed their neighbours until the
    // next pass and the scan order does not matter.
    std::vector<uint8_t> next = known;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        const size_t i = static_cast<size_t>(y) * side + x;
        if (known[i]) continue;
        float sum[3] = {0, 0, 0};
        int count = 0;
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= side || ny >= side) continue;
          const size_t n = static_cast<size_t>(ny) * side + nx;
          if (!known[n]) continue;
          for (int c = 0; c < 3; ++c) sum[c] += rgba[n * 4 + c];
          ++count;
        }
        if (count == 0) continue;
        for (int c = 0; c < 3; ++c) rgba[i * 4 + c] = sum[c] / static_cast<float>(count);
        next[i] = 1;
      }
    known.swap(next);
  }
}

}  // namespace

float SpriteShapeDistance(const SpriteShape& shape, const Vec2& p) {
  return DistanceWithCopies(KindOf(shape.shape), shape, p);
}

std::vector<uint8_t> DrawSpriteShapes(const std::vector<SpriteShape>& shapes, int side,
                                      std::vector<std::string>* unknown) {
  // The result is sized by the clamped side, so a caller's own side matches it only within 1 to
  // 2048.
  side = std::clamp(side, 1, 2048);
  const size_t count = static_cast<size_t>(side) * side;
  std::vector<float> rgba(count * 4, 0.0f);
  // The canvas starts white with zero alpha; clear pixels the colour spread does not reach stay
  // white.
  for (size_t i = 0; i < count; ++i) rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 1;
  const float pixel = 2.0f / static_cast<float>(side);  // one pixel in box units

  for (const SpriteShape& shape : shapes) {
    const Kind kind = KindOf(shape.shape);
    if (kind == Kind::Unknown) {
      if (unknown) unknown->push_back(shape.shape);
      continue;
    }
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        // Samples pixel centres and flips y, since row 0 is the top. With side 4 a pixel is 0.5
        // wide, so the first one is sampled at (-0.75, 0.75).
        const Vec2 p(-1 + (static_cast<float>(x) + 0.5f) * pixel,
                     1 - (static_cast<float>(y) + 0.5f) * pixel);
        const float d = DistanceWithCopies(kind, shape, p);
        // Coverage is one half on the edge, full from half a pixel inside and zero from half a
        // pixel outside.
        const float cover = std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
        if (cover <= 0) continue;
        float* out = &rgba[(static_cast<size_t>(y) * side + x) * 4];
        if (shape.cut) {
          // Only alpha shrinks, so partly erased pixels keep their colour.
          out[3] *= 1 - cover;
          continue;
        }
        const float a = shape.color.a * cover;
        // Colours are stored unmultiplied, so the mix is weighted by alpha and divided by the
        // total. Red at alpha 0.5 over opaque blue gives weights 0.5 and 0.5, hence (0.5, 0, 0.5)
        // at alpha 1.
        const float below = out[3] * (1 - a);
        const float total = a + below;
        const float c[3] = {shape.color.r, shape.color.g, shape.color.b};
        for (int k = 0; k < 3; ++k) out[k] = total > 0 ? (c[k] * a + out[k] * below) / total : c[k];
        out[3] = total;
      }
  }
  // Must follow the last shape, because a later shape or cut can still change which pixels are
  // clear.
  BleedColours(rgba, side);
  std::vector<uint8_t> bytes(count * 4);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = Byte(rgba[i]);
  return bytes;
}

}  // namespace platform
