#include "stations/WishPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "core/Helper.h"
#include "platform/app/Engine.h"

namespace salon {

namespace {
using platform::Color;

constexpr int kSize = WishPictures::kSize;
constexpr int kDesign = WishPictures::kDesignSize;
constexpr int kScale = kSize / kDesign;  // picture pixels per design unit
// Kinds of pixel in a picture, back to front.
enum Layer : uint8_t { kEmpty = 0, kBackHair = 1, kFace = 2, kFrontHair = 3, kEye = 4 };
constexpr int kPatterns = WishPictures::kPatterns;
// Silhouettes drawn; further styles reuse one mirrored, with a band across it.
constexpr int kShapes = 7;

const Color kSkin{0.96f, 0.80f, 0.66f, 1};
const Color kOutline{0.16f, 0.12f, 0.2f, 1};
const Color kBand{1, 1, 1, 1};

bool InEllipse(float x, float y, float cx, float cy, float rx, float ry) {
  const float dx = (x - cx) / rx, dy = (y - cy) / ry;
  return dx * dx + dy * dy <= 1;
}
bool InCircle(float x, float y, float cx, float cy, float r) {
  return InEllipse(x, y, cx, cy, r, r);
}
// The face: a circle in the lower middle of the picture.
bool InFace(float x, float y) {
  return InCircle(x, y, 32, 40, 12);
}

// Hair behind the face, by silhouette (y grows downward), in the order of the hair models:
// bob, spikes, bun, long, mohawk, then curls and a ponytail.
bool BackHair(int shape, float x, float y) {
  switch (shape) {
    case 0:  // bob: a rounded cap down to the chin
      return InEllipse(x, y, 32, 38, 19, 17) && y < 52;
    case 1: {  // spikes: a cap whose top is a row of spikes
      if (InEllipse(x, y, 32, 34, 15, 10)) return true;
      if (std::fabs(x - 32) > 16 || y > 38) return false;
      const float phase = std::fmod(x - 16, 6.0f) / 6.0f;
      const float tooth = 1 - std::fabs(2 * phase - 1);
      return y >= 26 - 10 * tooth;
    }
    case 2:  // bun: a close cap with a bun on top
      return InEllipse(x, y, 32, 36, 15, 13) || InCircle(x, y, 32, 18, 8);
    case 3:  // long: a cap with straight lengths to the bottom
      return InEllipse(x, y, 32, 36, 18, 16) || (std::fabs(x - 32) <= 17 && y >= 36 && y < 63);
    case 4:  // mohawk: one tall crest over shaved sides
      return (std::fabs(x - 32) <= 4.5f && y >= 14 && y < 36) || InCircle(x, y, 32, 14, 4.5f);
    case 5: {  // curls: a cloud of curls around the head
      if (InEllipse(x, y, 32, 36, 16, 14)) return true;
      for (int step = 0; step <= 8; ++step) {
        const float angle = 3.14159265f * (0.85f + 1.3f * static_cast<float>(step) / 8.0f);
        if (InCircle(x, y, 32 + 16 * std::cos(angle), 36 + 15 * std::sin(angle), 6.5f)) return true;
      }
      return false;
    }
    default:  // ponytail: a close cap with a tail falling on one side
      return InEllipse(x, y, 32, 36, 15, 13) || InCircle(x, y, 48, 44, 6) ||
             InCircle(x, y, 51, 53, 5) || InCircle(x, y, 52, 60, 3.5f);
  }
}

// Hair over the face: the fringe.
bool FrontHair(int shape, float x, float y) {
  if (!InFace(x, y)) return false;
  switch (shape) {
    case 0:
      return y < 34;
    case 3:  // a side parting
      return y < 31 + (x - 20) * 0.25f;
    case 4:
      return std::fabs(x - 32) <= 4.5f && y < 32;
    case 5:
      return y < 31 || InCircle(x, y, 27, 32, 3) || InCircle(x, y, 37, 32, 3);
    case 6:
      return y < 32 - (x - 32) * 0.15f;
    default:
      return y < 32;
  }
}

bool PatternMark(int pattern, int x, int y) {
  switch (pattern % kPatterns) {
    case 1:  // horizontal stripes
      return (y / 3) % 2 == 0;
    case 2: {  // dots
      const int dx = x % 6 - 3, dy = y % 6 - 3;
      return dx * dx + dy * dy <= 2;
    }
    case 3:  // diagonal stripes
      return ((x + y) / 3) % 2 == 0;
    case 4:  // checks
      return ((x / 4) + (y / 4)) % 2 == 0;
    case 5:  // vertical stripes
      return (x / 3) % 2 == 0;
    case 6:  // cross-hatch
      return (x + y) % 6 == 0 || (x - y + 2 * kDesign) % 6 == 0;
    case 7:  // waves
      return static_cast<int>(std::floor(
                 (static_cast<float>(y) + 2.5f * std::sin(static_cast<float>(x) * 0.6f)) / 3.0f)) %
                 2 ==
             0;
    default:  // plain
      return false;
  }
}

// The pattern's shade: darker on light colours, lighter on dark ones.
Color MarkShade(const Color& c) {
  const float luminance = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
  const float t = 0.45f;
  if (luminance > 0.45f) return Color{c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a};
  return Color{c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

uint8_t Byte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

std::string Hex(const Color& c) {
  char text[10];
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x", Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
  return text;
}
}  // namespace

std::vector<uint8_t> WishPictures::Draw(int32_t style, const Color& color, int32_t patternIndex) {
  const int safeStyle = std::max(0, style);
  const int shape = safeStyle % kShapes;
  const bool variant = safeStyle >= kShapes;  // mirrored, with a band
  const int pattern = std::max(0, patternIndex);

  std::vector<uint8_t> layer(kSize * kSize, kEmpty);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // The pixel's middle in design units.
      const float px = (static_cast<float>(variant ? kSize - 1 - x : x) + 0.5f) / kScale;
      const float py = (static_cast<float>(y) + 0.5f) / kScale;
      uint8_t& at = layer[y * kSize + x];
      if (FrontHair(shape, px, py))
        at = kFrontHair;
      else if (InFace(px, py))
        at =
            (InCircle(px, py, 27.5f, 41, 1.6f) || InCircle(px, py, 36.5f, 41, 1.6f)) ? kEye : kFace;
      else if (BackHair(shape, px, py))
        at = kBackHair;
    }

  const Color shade = MarkShade(color);
  std::vector<uint8_t> rgba(static_cast<size_t>(kSize * kSize * 4), 0);
  auto put = [&rgba](int x, int y, const Color& c) {
    uint8_t* p = &rgba[static_cast<size_t>((y * kSize + x) * 4)];
    p[0] = Byte(c.r), p[1] = Byte(c.g), p[2] = Byte(c.b), p[3] = 255;
  };
  auto layerAt = [&layer](int x, int y) -> uint8_t {
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) return kEmpty;
    return layer[y * kSize + x];
  };
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const uint8_t here = layerAt(x, y);
      if (here == kEmpty) continue;
      const bool hair = here == kBackHair || here == kFrontHair;
      // Outline the figure, and the fringe against the face, so shapes read on any colour:
      // one design unit thick.
      bool edge = false;
      const int around[4][2] = {{kScale, 0}, {-kScale, 0}, {0, kScale}, {0, -kScale}};
      for (const auto& d : around) {
        const uint8_t next = layerAt(x + d[0], y + d[1]);
        edge = edge || next == kEmpty || (here == kFrontHair && next == kFace);
      }
      const int dx = x / kScale, dy = y / kScale;  // the design unit the pixel lies in
      if (edge || here == kEye)
        put(x, y, kOutline);
      else if (hair && variant && dy >= 24 && dy < 27)
        put(x, y, kBand);
      else if (hair)
        put(x, y, PatternMark(pattern, dx, dy) ? shade : color);
      else
        put(x, y, kSkin);
    }
  return rgba;
}

platform::Ref<platform::Sprite> WishPictures::Picture(int32_t style, const Color& color,
                                                      int32_t patternIndex) {
  if (!platform::Engine::HasCurrent()) {
    Helper::LogError("WishPictures: no engine to keep the pictures in");
    return nullptr;
  }
  platform::AssetDatabase& assets = platform::Engine::Current().Assets();
  // The name says everything the picture shows, so an existing one can be taken as it is.
  const std::string name = "WishPicture s" + std::to_string(style) + " p" +
                           std::to_string(std::max(0, patternIndex) % kPatterns) + " #" +
                           Hex(color);
  if (auto* existing = assets.Find<platform::Sprite>(name)) return existing;
  auto sprite = std::make_unique<platform::Sprite>(name);
  // Painted only when a bubble is first drawn: headless days never pay for the pixels.
  sprite->SetPainter(kSize, kSize,
                     [style, color, patternIndex] { return Draw(style, color, patternIndex); });
  return dynamic_cast<platform::Sprite*>(assets.Add(std::move(sprite)));
}

std::vector<platform::Ref<platform::Sprite>> WishPictures::Table(const std::vector<Color>& palette,
                                                                 int32_t styles) {
  std::vector<platform::Ref<platform::Sprite>> table;
  if (styles <= 0) return table;
  table.reserve(static_cast<size_t>(styles) * palette.size());
  for (int32_t style = 0; style < styles; ++style)
    for (size_t colour = 0; colour < palette.size(); ++colour)
      table.push_back(Picture(style, palette[colour], static_cast<int32_t>(colour)));
  return table;
}

}  // namespace salon
