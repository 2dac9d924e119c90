// Fonts read through FontFace: a sound font draws; a damaged one is refused with its reason
// before the font reader sees it.
#include "platform/render/FontFace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "support/TestSupport.h"

namespace platform {
namespace {

// SetUp skips a test when this font is not installed, including the one that reads other fonts.
const char* const kFont = "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf";

// Reads four bytes, highest first. Each goes through uint8_t before it is widened: where char is
// signed, a byte such as 0x80 would otherwise widen to 0xffffff80 and spoil the bytes above it.
// Bytes 00 01 00 2C give 65536 + 44 = 65580.
uint32_t U32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3]));
}
// Overwrites two bytes in place, high byte first, so the file keeps its length and its other
// offsets stay true.
void Put16(std::string& b, size_t at, uint16_t v) {
  b[at] = static_cast<char>(v >> 8);
  b[at + 1] = static_cast<char>(v);
}
// The high half goes first: 0x7fffff00 is stored as 7f ff ff 00.
void Put32(std::string& b, size_t at, uint32_t v) {
  Put16(b, at, static_cast<uint16_t>(v >> 16));
  Put16(b, at + 2, static_cast<uint16_t>(v));
}
// The directory record of a table, and where the table starts.
size_t Record(const std::string& b, const char* tag) {
  const size_t tables = static_cast<uint8_t>(b[4]) << 8 | static_cast<uint8_t>(b[5]);
  // Records are 16 bytes each and follow a 12-byte header, so the third one starts at 12 + 32 =
  // 44.
  for (size_t i = 0; i < tables; ++i)
    if (b.compare(12 + 16 * i, 4, tag) == 0) return 12 + 16 * i;
  // No record can start at 0, so 0 means the tag is absent. The callers use the result unchecked,
  // so they may only ask for tables the font has.
  return 0;
}
size_t TableAt(const std::string& b, const char* tag) {
  // A record holds the tag, a checksum, the offset and the length, four bytes each, which puts the
  // offset 8 bytes in.
  return U32(b, Record(b, tag) + 8);
}

class FontFaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the tests never work on an empty
    // font.
    if (!testsupport::TempDir::ReadFile(kFont).size()) GTEST_SKIP() << "no " << kFont;
    font = testsupport::TempDir::ReadFile(kFont);
  }
  std::string font;
};

TEST_F(FontFaceTest, EveryFontTheGameLooksForPassesTheChecks) {
  for (const char* path : {"/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}) {
    const std::string bytes = testsupport::TempDir::ReadFile(path);
    // A font that is not installed is passed over. For the others an empty result means that no
    // check objected.
    if (!bytes.empty()) {
      EXPECT_EQ(CheckTrueType(bytes), "") << path;
    }
  }
}

TEST_F(FontFaceTest, ASoundFontDrawsItsLetters) {
  FontFace face;
  std::string error;
  ASSERT_TRUE(face.Load(font, error)) << error;
  EXPECT_GT(face.Ascent(), 0);
  EXPECT_LT(face.Descent(), 0);
  EXPECT_GT(face.CapHeight(), 0);
  const int a = face.GlyphIndex('A');
  EXPECT_GT(a, 0);
  // 0x10FFFF is the last code point and stands for no character, so it must fall back to glyph 0,
  // the missing glyph.
  EXPECT_EQ(face.GlyphIndex(0x10FFFF), 0);
  EXPECT_GT(face.Advance('A', 'V'), 0);
  int w = 0, h = 0, x = 0, y = 0;
  unsigned char* sdf = face.GlyphSdf(a, face.ScaleForPixelHeight(48), 8, 128, 16, w, h, x, y);
  ASSERT_NE(sdf, nullptr);
  EXPECT_GT(w, 16);
  EXPECT_GT(h, 16);
  // The bitmap belongs to the caller and goes back through FreeSdf.
  FontFace::FreeSdf(sdf);
}

TEST_F(FontFaceTest, ADamagedFileIsRefusedWithItsReason) {
  const struct {
    const char* what;
    std::function<void(std::string&)> damage;
    const char* reason;
  } cases[] = {
      {"truncated", [](std::string& b) { b.resize(b.size() / 2); }, "past the end of the file"},
      {"table offset past the end",
       [](std::string& b) { Put32(b, Record(b, "glyf") + 8, 0x7fffff00); },
       "table 'glyf' lies past the end of the file"},
      {"directory past the end", [](std::string& b) { Put16(b, 4, 65535); },
       "the table directory runs past the end of the file"},
      {"no character map", [](std::string& b) { b.replace(Record(b, "cmap"), 4, "xxxx"); },
       "no 'cmap' table"},
      {"CFF outlines", [](std::string& b) { b.replace(0, 4, "OTTO"); }, "CFF outlines"},
      {"no horizontal metrics", [](std::string& b) { Put16(b, TableAt(b, "hhea") + 34, 0); },
       "horizontal metrics count out of range"},
      {"a flat line",
       [](std::string& b) {
         // Four bytes read from 2 end with the ascent at 4, which the mask keeps. Written over the
         // descent at 6, it makes the two equal and leaves the line no height.
         Put16(b, TableAt(b, "hhea") + 6, U32(b, TableAt(b, "hhea") + 2) & 0xffff);
       },
       "ascent and descent out of range"},
      {"more glyphs than located", [](std::string& b) { Put16(b, TableAt(b, "maxp") + 4, 65535); },
       "too short"},
  };
  for (const auto& c : cases) {
    // Each case damages its own copy, so the reason reported can come only from that one change.
    std::string damaged = font;
    c.damage(damaged);
    FontFace face;
    std::string error;
    EXPECT_FALSE(face.Load(damaged, error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    // A refused font must leave the face empty: even 'A', which the sound font has, maps to glyph
    // 0.
    EXPECT_EQ(face.GlyphIndex('A'), 0) << c.what;
  }
}

}  // namespace
}  // namespace platform
