// FontFace: one TrueType font, read safely. The font reader (stb_truetype) trusts every
// offset in the file, so the tables it reads are checked against the file's real size first
// (the table directory, the character map, glyph locations and outlines, metrics, kerning),
// and every glyph index handed out is one the font has. A damaged file is refused with the
// reason instead of being read past its end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class FontFace {
 public:
  FontFace();
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // False, with what is wrong, when the bytes are not a TrueType font this reader can use.
  bool Load(std::string bytes, std::string& error);

  // In font units.
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }
  float LineGap() const { return lineGap_; }
  float CapHeight() const { return capHeight_; }
  // Font units to pixels for a line of this height.
  float ScaleForPixelHeight(float pixels) const;

  // The glyph of a character; 0 (the font's "missing" glyph) when it has none.
  int GlyphIndex(uint32_t codepoint) const;
  // The distance field of a glyph (free it with FreeSdf); null when there is nothing to
  // draw (a space) or the glyph is too large to be a letter.
  unsigned char* GlyphSdf(int glyph, float scale, int padding, unsigned char onEdge,
                          float distanceScale, int& width, int& height, int& xOffset,
                          int& yOffset) const;
  static void FreeSdf(unsigned char* sdf);
  // How far the pen moves after a, kerned against b (0: none), in font units.
  int Advance(uint32_t a, uint32_t b) const;

 private:
  struct Reader;
  std::string bytes_;
  std::unique_ptr<Reader> reader_;
  int glyphCount_ = 0;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0, capHeight_ = 0;
};

// The checks FontFace::Load runs before the reader sees the bytes; empty when they pass.
std::string CheckTrueType(const std::string& bytes);

}  // namespace platform
