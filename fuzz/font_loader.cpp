// The font loader: a damaged TrueType file checked, then read as the text renderer reads it
// (metrics, the glyphs of a few characters, their distance fields, advances and kerning).
#include <string>

#include "FuzzSupport.h"
#include "platform/render/FontFace.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FontFace face;
  std::string error;
  if (!face.Load(std::string(reinterpret_cast<const char*>(data), size), error)) return 0;
  const float scale = face.ScaleForPixelHeight(48);
  const char32_t sample[] = U"DAY 1 Hé?€\U0001F600";
  for (size_t i = 0; sample[i]; ++i) {
    int w = 0, h = 0, x = 0, y = 0;
    unsigned char* sdf = face.GlyphSdf(face.GlyphIndex(sample[i]), scale, 8, 128, 16, w, h, x, y);
    if (sdf) FontFace::FreeSdf(sdf);
    (void)face.Advance(sample[i], sample[i + 1]);
  }
  return 0;
}
