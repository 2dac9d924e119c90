/*
 * Turns strings into textured quads: it finds a font, makes characters into distance bitmaps in
 * one shared atlas, breaks text into lines and places the glyphs. Add drives the work, going
 * through Ready, Lines and GlyphFor for a label and appending quads to the caller's UiGeometry.
 * New glyphs land in CPU memory and mark a band of rows dirty; Upload copies that band to the
 * texture, so it has to run after labels are added and before they are drawn. The regular and bold
 * faces share the atlas but cache their glyphs separately.
 */
#include "platform/render/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/render/FontFace.h"

namespace platform {

namespace {
constexpr int kAtlasSize = 1024;
constexpr float kBasePixels = 48;  // glyphs are made at this height...
constexpr int kPadding = 8;        // ...with this many pixels of distance around them
// One pixel of distance is 128 / 8 = 16 steps. With the glyph's edge at 128, the value reaches 0
// at 8 pixels outside, just where the padding ends.
constexpr float kDistanceScale = 128.0f / kPadding;

// Where the fonts may be: the game's own folder first (the browser build ships one there),
// then the system's rounded font, then a plain one that every desktop has.
struct FontChoice {
  const char* regular;
  const char* bold;
};
std::vector<FontChoice> FontCandidates(const std::string& assets) {
  static std::vector<std::string> keep;  // the joined paths live as long as the program
  keep.push_back(Files::Join(assets, "fonts/Quicksand-Medium.ttf"));
  keep.push_back(Files::Join(assets, "fonts/Quicksand-Bold.ttf"));
  // The pointers are taken after both pushes, because growing the vector can move the strings.
  const size_t n = keep.size();
  return {{keep[n - 2].c_str(), keep[n - 1].c_str()},
          {"/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf",
           "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"},
          {"/usr/share/fonts/opentype/quicksand/Quicksand-Medium.otf",
           "/usr/share/fonts/opentype/quicksand/Quicksand-Bold.otf"},
          {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
           "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}};
}
}  // namespace

struct TextRenderer::Glyph {
  bool visible = false;
  Vec2 uvMin{0, 0}, uvMax{0, 0};
  Vec2 offset{0, 0};  // bottom-left of the bitmap from the pen, base pixels, y up
  Vec2 size{0, 0};    // base pixels
};

struct TextRenderer::Face {
  std::string file;
  FontFace font;
  float ascent = 0, descent = 0, lineGap = 0, capHeight = 0;  // font units
  float baseScale = 1;                                        // font units to base pixels
  std::unordered_map<uint32_t, Glyph> glyphs;

  // A missing font is simply passed over; one that is there but damaged is worth a warning.
  bool Load(const std::string& path) {
    if (!Files::Exists(path)) return false;
    std::string bytes, error;
    if (!Files::ReadText(path, bytes, &error) || !font.Load(std::move(bytes), error)) {
      Log::EngineWarning("text: the font " + path + " cannot be used: " + error);
      return false;
    }
    file = path;
    ascent = font.Ascent();
    descent = font.Descent();
    lineGap = font.LineGap();
    capHeight = font.CapHeight();
    baseScale = font.ScaleForPixelHeight(kBasePixels);
    return true;
  }
  float Height() const { return ascent - descent; }
};

TextRenderer::TextRenderer(std::string assetsRoot) : root_(std::move(assetsRoot)) {}
TextRenderer::~TextRenderer() = default;

bool TextRenderer::Ready() {
  if (tried_) return regular_ != nullptr;
  // Set before the search, so that a failed one is not repeated for the next label.
  tried_ = true;
  for (const FontChoice& choice : FontCandidates(root_)) {
    auto regular = std::make_unique<Face>();
    if (!regular->Load(choice.regular)) continue;
    regular_ = std::move(regular);
    // Bold comes from the same choice as the regular font, so the two match. When it is missing,
    // bold_ stays null and Add passes a weight to the shader instead.
    auto bold = std::make_unique<Face>();
    if (bold->Load(choice.bold)) bold_ = std::move(bold);
    break;
  }
  if (!regular_) {
    Log::EngineWarning("text: no font found (Quicksand or DejaVu Sans); labels are not drawn");
    return false;
  }
  atlas_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
  texture_ = gl::MakeTexture();
  glBindTexture(GL_TEXTURE_2D, texture_.Id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
               atlas_.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

float TextRenderer::SdfRange() const {
  // The full 255 steps at 16 steps a pixel make 0..1 cover 15.9375 base pixels.
  return 255.0f / kDistanceScale;
}

// Returns the cached glyph or makes it. The pointer stays good while more glyphs are added,
// because an unordered_map does not move its elements when it grows.
const TextRenderer::Glyph* TextRenderer::GlyphFor(Face& face, uint32_t codepoint) {
  if (auto it = face.glyphs.find(codepoint); it != face.glyphs.end()) return &it->second;
  Glyph& glyph = face.glyphs[codepoint];
  const int index = face.font.GlyphIndex(codepoint);
  // Index 0 means the font lacks the character. '?' itself is exempt, which ends the recursion
  // below even in a font without a question mark.
  if (index == 0 && codepoint != '?') {
    // A character the font lacks shows as its question mark.
    face.glyphs.erase(codepoint);
    const Glyph* fallback = GlyphFor(face, '?');
    face.glyphs[codepoint] = fallback ? *fallback : Glyph{};
    return &face.glyphs[codepoint];
  }
  int w = 0, h = 0, xoff = 0, yoff = 0;
  unsigned char* sdf =
      face.font.GlyphSdf(index, face.baseScale, kPadding, 128, kDistanceScale, w, h, xoff, yoff);
  if (!sdf) return &glyph;  // a space: advance only
  // Glyphs sit side by side on shelves with an empty texel between them, which keeps linear
  // filtering from picking up a neighbour. With shelfX_ at 1000, a glyph 30 wide needs 1031 > 1024
  // and opens the next shelf, above the tallest glyph of this one.
  if (shelfX_ + w + 1 > kAtlasSize) {
    shelfX_ = 0;
    shelfY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  // A glyph that does not fit stays cached as invisible and still advances the pen. full_ just
  // silences further warnings: a lower glyph may still fit later.
  if (shelfY_ + h + 1 > kAtlasSize) {
    if (!full_) Log::EngineWarning("text: the glyph atlas is full; new characters are skipped");
    full_ = true;
    FontFace::FreeSdf(sdf);
    return &glyph;
  }
  for (int y = 0; y < h; ++y) {
    // The atlas's first row is the texture's bottom: store glyph rows bottom-up.
    std::memcpy(&atlas_[static_cast<size_t>(shelfY_ + (h - 1 - y)) * kAtlasSize +
                        static_cast<size_t>(shelfX_)],
                sdf + static_cast<size_t>(y) * static_cast<size_t>(w), static_cast<size_t>(w));
  }
  FontFace::FreeSdf(sdf);
  glyph.visible = true;
  glyph.uvMin = Vec2(shelfX_, shelfY_) / static_cast<float>(kAtlasSize);
  glyph.uvMax = Vec2(shelfX_ + w, shelfY_ + h) / static_cast<float>(kAtlasSize);
  // yoff runs downwards from the baseline to the bitmap's top. With yoff -40 and h 50 the bottom
  // edge is at -(-40 + 50) = -10, ten base pixels under the baseline.
  glyph.offset = Vec2(static_cast<float>(xoff), static_cast<float>(-(yoff + h)));
  glyph.size = Vec2(static_cast<float>(w), static_cast<float>(h));
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  dirtyFrom_ = dirty_ ? std::min(dirtyFrom_, shelfY_) : shelfY_;
  dirtyTo_ = dirty_ ? std::max(dirtyTo_, shelfY_ + h) : shelfY_ + h;
  dirty_ = true;
  return &glyph;
}

float TextRenderer::Advance(Face& face, uint32_t a, uint32_t b, float scale) {
  return static_cast<float>(face.font.Advance(a, b)) * scale;
}

// Breaks greedily: a word joins the current line if the whole line still fits. The result has at
// least one line, and a trailing '\n' adds an empty one.
std::vector<TextRenderer::Line> TextRenderer::Lines(Face& face, const std::string& text,
                                                    float scale, float wrapWidth) {
  std::vector<Line> lines(1);
  const std::vector<uint32_t> codepoints = DecodeUtf8(text);
  // Widths are summed over the whole line, since an advance takes the following character into
  // account; adding up separate word widths would miss the pair where two words meet.
  const auto widthOf = [&](const std::vector<uint32_t>& cps) {
    float w = 0;
    for (size_t i = 0; i < cps.size(); ++i)
      w += Advance(face, cps[i], i + 1 < cps.size() ? cps[i + 1] : 0, scale);
    return w;
  };
  size_t i = 0;
  while (i < codepoints.size()) {
    if (codepoints[i] == '\n') {
      lines.back().width = widthOf(lines.back().codepoints);
      lines.emplace_back();
      ++i;
      continue;
    }
    // The next word, with the spaces before it.
    size_t end = i;
    while (end < codepoints.size() && codepoints[end] == ' ') ++end;
    while (end < codepoints.size() && codepoints[end] != ' ' && codepoints[end] != '\n') ++end;
    std::vector<uint32_t> candidate = lines.back().codepoints;
    candidate.insert(candidate.end(), codepoints.begin() + static_cast<std::ptrdiff_t>(i),
                     codepoints.begin() + static_cast<std::ptrdiff_t>(end));
    // A line's first word is taken even when it is wider than wrapWidth, otherwise an empty line
    // would come before it. A wrapWidth of 0 or less turns wrapping off.
    if (wrapWidth > 0 && !lines.back().codepoints.empty() && widthOf(candidate) > wrapWidth) {
      lines.back().width = widthOf(lines.back().codepoints);
      lines.emplace_back();
      while (i < end && codepoints[i] == ' ') ++i;  // a wrapped line starts at its word
      lines.back().codepoints.assign(codepoints.begin() + static_cast<std::ptrdiff_t>(i),
                                     codepoints.begin() + static_cast<std::ptrdiff_t>(end));
    } else {
      lines.back().codepoints = std::move(candidate);
    }
    i = end;
  }
  lines.back().width = widthOf(lines.back().codepoints);
  return lines;
}

Vec2 TextRenderer::Measure(const std::string& text, const TextStyle& style, float wrapWidth) {
  if (!Ready()) return {0, 0};
  Face& face = style.bold && bold_ ? *bold_ : *regular_;
  const float scale = style.fontSize / face.Height();
  const std::vector<Line> lines = Lines(face, text, scale, wrapWidth);
  float width = 0;
  for (const Line& line : lines) width = std::max(width, line.width);
  const float lineHeight = (face.Height() + face.lineGap) * scale;
  return {width, (static_cast<float>(lines.size()) - 1) * lineHeight + face.Height() * scale};
}

void TextRenderer::Add(const std::string& text, const TextStyle& style, const Rect& rect,
                       const glm::mat4& toWorld, UiGeometry& out) {
  if (text.empty() || style.fontSize <= 0 || !Ready()) return;
  Face& face = style.bold && bold_ ? *bold_ : *regular_;
  const float scale = style.fontSize / face.Height();  // font units to element units
  const float pixel = style.fontSize / kBasePixels;    // base pixels to element units
  const std::vector<Line> lines = Lines(face, text, scale, rect.size.x);
  const float lineHeight = (face.Height() + face.lineGap) * scale;
  // Centre the block from the capitals' top to the descenders: labels of capitals and
  // digits (the HUD) sit in the middle of their box.
  const float blockHeight =
      (static_cast<float>(lines.size()) - 1) * lineHeight + (face.capHeight - face.descent) * scale;
  // Half the block above the centre is the capitals' top, and the baseline is one capital height
  // lower. With capHeight 700, descent -200 and scale 0.05, one line is 45 high: capitals reach
  // 22.5 above the centre and descenders 22.5 below.
  float baseline = rect.Center().y + blockHeight * 0.5f - face.capHeight * scale;

  UiVertex v;
  PackColor(style.color, v.color);
  PackColor(style.outline, v.outline);
  const float outlineWidth = style.outline.a > 0 ? kBasePixels * 0.1f : 0.0f;
  // Both widths are in base pixels, so they scale with fontSize. Together they come to 4.8 + 1.68
  // = 6.48, within the 8 pixels of distance kept around a glyph.
  const float weight = style.bold && !bold_ ? kBasePixels * 0.035f : 0.0f;
  v.mode = Vec4(static_cast<float>(UiKind::Text), outlineWidth, -1, weight);
  const GLuint texture = texture_.Id();

  for (const Line& line : lines) {
    float pen = rect.min.x;
    if (style.alignment == 1) pen = rect.Center().x - line.width * 0.5f;
    if (style.alignment == 2) pen = rect.Max().x - line.width;
    for (size_t i = 0; i < line.codepoints.size(); ++i) {
      const uint32_t cp = line.codepoints[i];
      const Glyph* glyph = GlyphFor(face, cp);
      if (glyph && glyph->visible) {
        const Vec2 min = Vec2(pen, baseline) + glyph->offset * pixel;
        const Vec2 max = min + glyph->size * pixel;
        UiVertex corners[4] = {v, v, v, v};
        const Vec2 points[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
        const Vec2 uvs[4] = {{glyph->uvMin.x, glyph->uvMin.y},
                             {glyph->uvMax.x, glyph->uvMin.y},
                             {glyph->uvMax.x, glyph->uvMax.y},
                             {glyph->uvMin.x, glyph->uvMax.y}};
        for (int k = 0; k < 4; ++k) {
          corners[k].position = Vec3(toWorld * Vec4(points[k], 0, 1));
          corners[k].uv = uvs[k];
        }
        out.AddQuad(corners, texture);
      }
      // Invisible glyphs move the pen too, which is how spaces take up room.
      pen += Advance(face, cp, i + 1 < line.codepoints.size() ? line.codepoints[i + 1] : 0, scale);
    }
    baseline -= lineHeight;
  }
}

void TextRenderer::Upload() {
  if (!dirty_ || !texture_) return;
  dirty_ = false;
  glBindTexture(GL_TEXTURE_2D, texture_.Id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The band runs from dirtyFrom_ up to, but not including, dirtyTo_. A glyph 50 high on the shelf
  // at row 0 and one 40 high on the shelf at row 51 give rows 0 to 90, so 91 rows are sent at full
  // atlas width.
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyFrom_, kAtlasSize, dirtyTo_ - dirtyFrom_, GL_RED,
                  GL_UNSIGNED_BYTE, &atlas_[static_cast<size_t>(dirtyFrom_) * kAtlasSize]);
}

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the number of bytes that follow; a stray continuation byte, or
    // 0xF8 and above, gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's own bits: 0x1F, 0x0F or 0x07 for one, two or three extra
    // bytes. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (next & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    // A broken sequence skips just its lead byte, so C3 41 yields U+FFFD and then 'A' instead of
    // losing the letter.
    i += ok ? static_cast<size_t>(extra) + 1 : 1;
  }
  return out;
}

}  // namespace platform
