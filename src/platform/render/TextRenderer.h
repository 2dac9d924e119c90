// TextRenderer: labels drawn from signed-distance glyphs, so one small atlas stays sharp at
// every font size and gives outlines for free. The font is a friendly rounded one found at
// run time (assets/fonts/, then the system's Quicksand, then DejaVu Sans); nothing is copied
// into the game. Glyphs are made on first use.
//
// Layout: fontSize is the height from the lowest descender to the highest ascender in canvas
// units; lines break at '\n' and, when the label's rectangle has a width, between words that
// would overflow it; the block is centred vertically and aligned left, centre or right.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/Math.h"
#include "platform/render/GlObjects.h"
#include "platform/render/UiGeometry.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class Text;

struct TextStyle {
  float fontSize = 48;
  int alignment = 1;  // 0 left, 1 centre, 2 right
  bool bold = false;
  Color color{1, 1, 1, 1};
  Color outline{0, 0, 0, 0};
};

class TextRenderer {
 public:
  explicit TextRenderer(std::string assetsRoot);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // True once a font is loaded (tried on first use; a missing font is reported once).
  bool Ready();

  // Lays out text inside rect (element units, the element's own space) and appends its
  // glyphs, placed by toWorld (element space to canvas units or world space).
  void Add(const std::string& text, const TextStyle& style, const Rect& rect,
           const glm::mat4& toWorld, UiGeometry& out);
  // The laid-out size of text (widest line, block height), in element units.
  Vec2 Measure(const std::string& text, const TextStyle& style, float wrapWidth = 0);

  // Sends glyphs made since the last call to the GPU; call before drawing.
  void Upload();
  GLuint Texture() const { return texture_.Id(); }
  // Atlas pixels of glyph distance across the texel range 0..1 (the UI shader's uSdfRange).
  float SdfRange() const;

 private:
  struct Face;
  struct Glyph;
  struct Line {
    std::vector<uint32_t> codepoints;
    float width = 0;
  };
  const Glyph* GlyphFor(Face& face, uint32_t codepoint);
  std::vector<Line> Lines(Face& face, const std::string& text, float scale, float wrapWidth);
  float Advance(Face& face, uint32_t a, uint32_t b, float scale);

  std::string root_;
  bool tried_ = false;
  std::unique_ptr<Face> regular_, bold_;
  std::vector<uint8_t> atlas_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  bool dirty_ = false, full_ = false;
  // The atlas rows written since the last upload: only they go to the GPU.
  int dirtyFrom_ = 0, dirtyTo_ = 0;
  gl::Texture texture_;
};

// Decodes UTF-8 into code points; broken bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text);

}  // namespace platform
