/*
 * Checks a TrueType file's tables before stb_truetype reads them, then answers metric, glyph,
 * kerning and distance field queries from the loaded font. Load runs a Checker over the raw bytes
 * and hands them to the reader only when it reports no problem, because the reader itself does
 * little bounds checking. The Checker goes from the table directory to the font header, metrics
 * and outlines, then the character map and kerning; the header step sets the glyph count and
 * offset format that later steps rely on. Until a Load succeeds, the queries answer zero or null.
 */
#include "platform/render/FontFace.h"

#include <algorithm>
#include <vector>

// The font reader is compiled here, its functions private to this file, so that every use of
// it goes through the checks below.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace platform {

namespace {

// Glyphs larger than these are no letters; the distance field's cost grows with both.
constexpr int kMostGlyphPoints = 2048;
// Counts levels below the glyph being drawn, so a glyph nested eight levels down still passes.
constexpr int kMostCompositeDepth = 8;
// Limits each side of a glyph's box in pixels, before the distance field's padding is added.
constexpr int kLargestGlyphPixels = 256;

// Packs a four-letter name into the big-endian number that U32 reads from the file, so tags
// compare as integers: "true" becomes 0x74727565. The array of five includes the closing null.
constexpr uint32_t Tag(const char (&name)[5]) {
  return static_cast<uint32_t>(name[0]) << 24 | static_cast<uint32_t>(name[1]) << 16 |
         static_cast<uint32_t>(name[2]) << 8 | static_cast<uint32_t>(name[3]);
}

// The file's bytes, read big-endian, each read checked by the caller with Has().
class Bytes {
 public:
  // Borrows the string's storage, so the string must stay alive and unchanged while reads go on.
  explicit Bytes(const std::string& bytes)
      : data_(reinterpret_cast<const uint8_t*>(bytes.data())), size_(bytes.size()) {}
  // Tests the start first, so that size_ - at can't wrap; at + count is never formed, since it
  // could overflow. With 100 bytes, a read of 10 at 90 passes and one of 11 fails.
  bool Has(uint64_t at, uint64_t count) const { return at <= size_ && count <= size_ - at; }
  uint16_t U16(uint64_t at) const { return static_cast<uint16_t>(data_[at] << 8 | data_[at + 1]); }
  int16_t S16(uint64_t at) const { return static_cast<int16_t>(U16(at)); }
  uint32_t U32(uint64_t at) const {
    return static_cast<uint32_t>(U16(at)) << 16 | static_cast<uint32_t>(U16(at + 2));
  }
  uint8_t U8(uint64_t at) const { return data_[at]; }
  size_t Size() const { return size_; }

 private:
  const uint8_t* data_;
  size_t size_;
};

// A span of the file in absolute offsets. It also stands for a single glyph or a character map, so
// that the same Holds test serves them.
struct Table {
  uint64_t offset = 0, length = 0;
  bool present = false;
  uint64_t End() const { return offset + length; }
  // A range [at, at + count) inside the table.
  bool Holds(uint64_t at, uint64_t count) const {
    // An empty range at the very end still counts as inside. With offset 100 and length 20, 4
    // bytes at 116 fit and 5 don't.
    return at >= offset && at <= End() && count <= End() - at;
  }
};

// Walks the tables in the order the reader uses them, as far as it reads them.
class Checker {
 public:
  explicit Checker(const Bytes& file) : f_(file) {}

  // Returns the first problem found, or an empty string when the font passes.
  std::string Run() {
    if (!f_.Has(0, 12)) return "too short for a font";
    const uint32_t version = f_.U32(0);
    if (version == Tag("OTTO")) return "CFF outlines are not supported (TrueType only)";
    if (version == Tag("ttcf")) return "font collections are not supported";
    if (version != 0x00010000 && version != Tag("true")) return "not a TrueType font";
    const uint16_t tables = f_.U16(4);
    // The header takes 12 bytes and each table record 16, so three tables need 60 bytes before any
    // record may be read.
    if (!f_.Has(12, 16ull * tables)) return "the table directory runs past the end of the file";
    for (uint16_t i = 0; i < tables; ++i) {
      const uint64_t record = 12 + 16ull * i;
      const uint64_t offset = f_.U32(record + 8), length = f_.U32(record + 12);
      // Once each record passes here, a range shown to lie inside a table also lies inside the
      // file, so the later steps test against their table alone.
      if (!f_.Has(offset, length))
        return "table " + TagName(record) + " lies past the end of the file";
    }
    for (const char* need : {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"})
      if (!Find(need).present) return std::string("no '") + need + "' table";
    std::string problem;
    // The order matters: Head sets glyphCount_ and longOffsets_, which Metrics and Glyphs use. The
    // chain stops at the first step that reports a problem, so no later step runs on values that
    // were refused.
    if (!(problem = Head()).empty() || !(problem = Metrics()).empty() ||
        !(problem = Glyphs()).empty() || !(problem = CharacterMap()).empty() ||
        !(problem = Kerning()).empty() || !(problem = Positioning()).empty())
      return problem;
    return {};
  }

  int GlyphCount() const { return glyphCount_; }

 private:
  // The first table of that name, as the reader finds it.
  Table Find(const char* name) const {
    const uint32_t tag = static_cast<uint32_t>(name[0]) << 24 |
                         static_cast<uint32_t>(name[1]) << 16 |
                         static_cast<uint32_t>(name[2]) << 8 | static_cast<uint32_t>(name[3]);
    // Reads the directory without a test of its own, so it may run only after Run has checked that
    // the directory fits.
    const uint16_t tables = f_.U16(4);
    for (uint16_t i = 0; i < tables; ++i) {
      const uint64_t record = 12 + 16ull * i;
      if (f_.U32(record) == tag) return {f_.U32(record + 8), f_.U32(record + 12), true};
    }
    return {};
  }

  std::string TagName(uint64_t record) const {
    std::string name = "'";
    for (int i = 0; i < 4; ++i) {
      const char c = static_cast<char>(f_.U8(record + static_cast<uint64_t>(i)));
      // Unprintable bytes become question marks, so a damaged name can't put control characters in
      // the message.
      name += c >= 32 && c < 127 ? c : '?';
    }
    return name + "'";
  }

  std::string Head() {
    const Table head = Find("head"), maxp = Find("maxp");
    if (head.length < 54) return "the 'head' table is too short";
    const uint16_t unitsPerEm = f_.U16(head.offset + 18);
    if (unitsPerEm < 16 || unitsPerEm > 16384) return "units per em out of range";
    longOffsets_ = f_.S16(head.offset + 50);
    // 0 means 16-bit glyph locations and 1 means 32-bit ones; Glyphs picks its entry size by this.
    if (longOffsets_ != 0 && longOffsets_ != 1) return "unknown glyph location format";
    if (maxp.length < 6) return "the 'maxp' table is too short";
    glyphCount_ = f_.U16(maxp.offset + 4);
    if (glyphCount_ < 1) return "the font has no glyphs";
    return {};
  }

  std::string Metrics() {
    const Table hhea = Find("hhea"), hmtx = Find("hmtx");
    if (hhea.length < 36) return "the 'hhea' table is too short";
    // A line must be some font units high, or letters would be scaled up without end.
    if (f_.S16(hhea.offset + 4) - f_.S16(hhea.offset + 6) < 16)
      return "ascent and descent out of range";
    const uint16_t longMetrics = f_.U16(hhea.offset + 34);
    // At least one full entry is needed, because glyphs past the count share the last one's
    // advance. A count above glyphCount_ would also make the subtraction below negative and turn
    // it into a huge size.
    if (longMetrics < 1 || longMetrics > glyphCount_)
      return "horizontal metrics count out of range";
    // A full entry holds an advance and a bearing in 4 bytes; the remaining glyphs have only a
    // 2-byte bearing. Ten glyphs with four full entries need 16 + 12 = 28 bytes.
    if (hmtx.length < 4ull * longMetrics + 2ull * static_cast<uint64_t>(glyphCount_ - longMetrics))
      return "the 'hmtx' table is too short";
    return {};
  }

  std::string Glyphs() {
    const Table loca = Find("loca"), glyf = Find("glyf");
    const uint64_t entry = longOffsets_ ? 4 : 2;
    // There is one location more than there are glyphs, since each glyph ends where the next one
    // starts.
    if (loca.length < entry * (static_cast<uint64_t>(glyphCount_) + 1))
      return "the 'loca' table is too short";
    const auto location = [&](int g) -> uint64_t {
      const uint64_t at = loca.offset + entry * static_cast<uint64_t>(g);
      // The short format stores half the offset, so a stored 50 means byte 100 of 'glyf'.
      return longOffsets_ ? f_.U32(at) : 2ull * f_.U16(at);
    };
    points_.assign(static_cast<size_t>(glyphCount_), 0);
    heights_.assign(static_cast<size_t>(glyphCount_), 0);
    parts_.assign(static_cast<size_t>(glyphCount_), {});
    for (int g = 0; g < glyphCount_; ++g) {
      const uint64_t start = location(g), end = location(g + 1);
      if (end < start || end > glyf.length)
        return "glyph " + std::to_string(g) + " lies outside 'glyf'";
      if (end == start) continue;  // an empty glyph
      const std::string problem = Outline(g, glyf.offset + start, end - start);
      if (!problem.empty()) return "glyph " + std::to_string(g) + ": " + problem;
    }
    // Parts of composite glyphs: no loops, not too deep, not too many points in all.
    std::vector<int> state(static_cast<size_t>(glyphCount_), 0);  // 0 new, 1 open, 2 done
    // Runs after all outlines are read, because a glyph may name parts with higher numbers than
    // its own. The shared state spares walking a finished glyph again.
    for (int g = 0; g < glyphCount_; ++g)
      if (!Settle(g, 0, state))
        return "glyph " + std::to_string(g) + ": its parts nest too deep, loop or are too large";
    return {};
  }

  // One glyph's outline, as the reader walks it.
  std::string Outline(int g, uint64_t at, uint64_t length) {
    // The first 10 bytes hold the contour count and the bounding box.
    if (length < 10) return "too short";
    const Table glyph{at, length, true};
    const int16_t contours = f_.S16(at);
    if (contours > 0) {
      const uint64_t ends = at + 10;
      // The extra 2 bytes are the instruction length, which is read right after the contour ends.
      if (!glyph.Holds(ends, 2ull * static_cast<uint64_t>(contours) + 2))
        return "contours past its end";
      int last = -1;
      for (int c = 0; c < contours; ++c) {
        const int end = f_.U16(ends + 2ull * static_cast<uint64_t>(c));
        // Each entry is the index of its contour's last point, so the entries must rise strictly.
        // Ends of 3 and 7 give two contours and 8 points in all.
        if (end <= last) return "contour ends out of order";
        last = end;
      }
      const int points = last + 1;
      // Refuses before the flags are allocated; a 16-bit end index could otherwise ask for up to
      // 65536 points.
      if (points > kMostGlyphPoints) return "too many points";
      uint64_t p = ends + 2ull * static_cast<uint64_t>(contours);
      p += 2 + f_.U16(p);  // the instructions
      std::vector<uint8_t> flags(static_cast<size_t>(points));
      for (int i = 0; i < points;) {
        if (!glyph.Holds(p, 1)) return "flags past its end";
        const uint8_t flag = f_.U8(p++);
        int repeat = 0;
        // Bit 8 says that the next byte counts further points with the same flag: a repeat of 3
        // covers 4 points. Repeats beyond the last point are dropped.
        if (flag & 8) {
          if (!glyph.Holds(p, 1)) return "flags past its end";
          repeat = f_.U8(p++);
        }
        for (int k = 0; k <= repeat && i < points; ++k) flags[static_cast<size_t>(i++)] = flag;
      }
      // The size of the coordinates follows from the flags alone. For x, bit 2 means one byte;
      // without it, bit 16 means unchanged and no bytes, and otherwise it takes two. Bits 4 and 32
      // do the same for y. A flag of 34 thus takes 1 byte and a flag of 0 takes 4.
      uint64_t coordinates = 0;
      for (uint8_t flag : flags) {
        coordinates += (flag & 2) ? 1 : (flag & 16) ? 0 : 2;
        coordinates += (flag & 4) ? 1 : (flag & 32) ? 0 : 2;
      }
      if (!glyph.Holds(p, coordinates)) return "coordinates past its end";
      points_[static_cast<size_t>(g)] = points;
    } else if (contours < 0) {
      // A negative count marks a composite glyph: a chain of part records follows the header, each
      // saying whether another comes.
      uint64_t p = at + 10;
      for (int part = 0;; ++part) {
        if (part >= 64) return "too many parts";
        if (!glyph.Holds(p, 4)) return "parts past its end";
        const uint16_t flags = f_.U16(p);
        const uint16_t index = f_.U16(p + 2);
        if (index >= glyphCount_)
          return "a part names glyph " + std::to_string(index) + " of " +
                 std::to_string(glyphCount_);
        if (!(flags & 2)) return "parts placed by matching points are not supported";
        // Skips the flags and glyph index, then the part's offset, as two 16-bit values (bit 1) or
        // two bytes.
        p += 4 + ((flags & 1) ? 4 : 2);
        // The transform is one scale (2 bytes), separate x and y scales (4) or a two by two matrix
        // (8). A part with flags 0x2B takes 8 + 2 = 10 bytes, and another follows it.
        p += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
        // Tests the whole span from the glyph's start, since p has just moved by an amount the
        // file chose.
        if (!glyph.Holds(at, p - at)) return "parts past its end";
        parts_[static_cast<size_t>(g)].push_back(index);
        if (!(flags & 0x20)) break;
      }
    }
    return {};
  }

  // The reader draws a composite glyph by drawing its parts, recursively: the nesting stays
  // shallow (depth cuts the walk short, heights_ remembers how deep each glyph goes).
  bool Settle(int g, int depth, std::vector<int>& state) {
    const auto at = static_cast<size_t>(g);
    // A finished glyph may be reached again at a greater depth, so its height is tested anew:
    // height 3 at depth 6 makes 9 and is refused.
    if (state[at] == 2) return depth + heights_[at] <= kMostCompositeDepth;
    // Meeting a glyph that is still open means that it contains itself, directly or through its
    // parts.
    if (state[at] == 1 || depth > kMostCompositeDepth) return false;
    state[at] = 1;
    for (int part : parts_[at]) {
      if (!Settle(part, depth + 1, state)) return false;
      heights_[at] = std::max(heights_[at], heights_[static_cast<size_t>(part)] + 1);
      // A part used twice counts twice, as it is drawn twice. Testing after each addition keeps
      // the sum small enough never to overflow.
      points_[at] += points_[static_cast<size_t>(part)];
      if (points_[at] > kMostGlyphPoints) return false;
    }
    state[at] = 2;
    return true;
  }

  std::string CharacterMap() {
    const Table cmap = Find("cmap");
    if (cmap.length < 4) return "the 'cmap' table is too short";
    const uint16_t count = f_.U16(cmap.offset + 2);
    if (!cmap.Holds(cmap.offset + 4, 8ull * count)) return "the 'cmap' records run past the table";
    // The reader takes the last Unicode map it finds.
    uint64_t map = 0;
    for (uint16_t i = 0; i < count; ++i) {
      const uint64_t record = cmap.offset + 4 + 8ull * i;
      const uint16_t platform = f_.U16(record), encoding = f_.U16(record + 2);
      // Platform 0 is Unicode; platform 3 is Windows, where encodings 1 and 10 are its Unicode
      // maps.
      if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
        map = cmap.offset + f_.U32(record + 4);
    }
    // Zero stands for no map found. The two bytes tested here are the format number read below.
    if (map == 0 || !cmap.Holds(map, 2)) return "no Unicode character map";
    // Reaches to the end of 'cmap' instead of trusting the length that the map gives for itself.
    const Table sub{map, cmap.End() - map, true};
    const uint16_t format = f_.U16(map);
    if (format == 0) {
      // Here the map's own length bounds the reader's lookups, so that many bytes must exist, and
      // at least the 6-byte header.
      if (!sub.Holds(map, std::max<uint64_t>(6, sub.Holds(map, 4) ? f_.U16(map + 2) : 6)))
        return "character map past its table";
    } else if (format == 6) {
      if (!sub.Holds(map, 10) || !sub.Holds(map + 10, 2ull * f_.U16(map + 8)))
        return "character map past its table";
    } else if (format == 4) {
      if (!sub.Holds(map, 14)) return "character map past its table";
      // The file stores twice the segment count.
      const uint64_t segments = f_.U16(map + 6) >> 1;
      if (segments < 1 || !sub.Holds(map, 16 + 8 * segments)) return "character map past its table";
      // The reader's binary search trusts these three; they must be the ones the count gives.
      uint64_t range = 1, selector = 0;
      while (range * 2 <= segments) range *= 2, ++selector;
      // These are twice the largest power of two within the count, its exponent, and twice the
      // rest. Five segments give 8, 2 and 2.
      if (f_.U16(map + 8) != 2 * range || f_.U16(map + 10) != selector ||
          f_.U16(map + 12) != 2 * (segments - range))
        return "character map search header does not match its segments";
      // Four arrays of 2 bytes per segment follow the header: ends, starts, deltas and range
      // offsets, with 2 spare bytes after the ends.
      const uint64_t ends = map + 14, starts = ends + 2 * segments + 2;
      const uint64_t rangeOffsets = starts + 4 * segments;
      for (uint64_t s = 0; s < segments; ++s) {
        const uint16_t end = f_.U16(ends + 2 * s), start = f_.U16(starts + 2 * s);
        const uint16_t offset = f_.U16(rangeOffsets + 2 * s);
        // With offset zero the glyph comes from the delta alone, so no glyph array is read.
        if (offset == 0 || start > end) continue;
        const uint64_t glyphs = rangeOffsets + 2 * s + offset;
        // The offset counts from its own slot. A slot at 200 with offset 20 puts the glyphs at
        // 220, and characters 65 to 90 need 52 bytes there.
        if (!cmap.Holds(glyphs, 2ull * (end - start) + 2))
          return "character map glyphs past its table";
      }
    } else if (format == 12 || format == 13) {
      // Each group takes 12 bytes. The 64-bit product can't overflow, even with the largest 32-bit
      // count.
      if (!sub.Holds(map, 16) || !sub.Holds(map + 16, 12ull * f_.U32(map + 12)))
        return "character map past its table";
    } else {
      return "character map format " + std::to_string(format) + " is not supported";
    }
    return {};
  }

  std::string Kerning() {
    const Table kern = Find("kern");
    // Kerning is optional, so a font without this table passes.
    if (!kern.present) return {};
    if (kern.length < 12) return "the 'kern' table is too short";
    // The reader takes no pairs from an empty table or from a first subtable of another kind, so
    // there is nothing more to check.
    if (f_.U16(kern.offset + 2) < 1 || f_.U16(kern.offset + 8) != 1) return {};
    // Pairs start at byte 18 and take 6 bytes each, so 100 pairs need 618.
    if (kern.length < 18 + 6ull * f_.U16(kern.offset + 10))
      return "the 'kern' pairs run past the table";
    return {};
  }

  // Pair kerning, read the way the reader reads it, offsets relative to the table.
  std::string Positioning() {
    const Table gpos = Find("GPOS");
    if (!gpos.present) return {};
    const char* const torn = "the 'GPOS' table points past its end";
    const uint64_t g = gpos.offset;
    const auto has = [&](uint64_t at, uint64_t count) { return gpos.Holds(at, count); };
    if (!has(g, 4)) return torn;
    // The reader uses version 1.0 only and ignores other versions, so they pass unchecked.
    if (f_.U16(g) != 1 || f_.U16(g + 2) != 0) return {};
    if (!has(g, 10)) return torn;
    const uint64_t list = g + f_.U16(g + 8);
    if (!has(list, 2) || !has(list + 2, 2ull * f_.U16(list))) return torn;
    for (uint16_t i = 0, lookups = f_.U16(list); i < lookups; ++i) {
      const uint64_t lookup = list + f_.U16(list + 2 + 2ull * i);
      if (!has(lookup, 6)) return torn;
      const uint16_t subtables = f_.U16(lookup + 4);
      // Type 2 is pair adjustment; the reader skips the other lookup types.
      if (f_.U16(lookup) != 2) continue;
      if (!has(lookup + 6, 2ull * subtables)) return torn;
      for (uint16_t s = 0; s < subtables; ++s) {
        const uint64_t table = lookup + f_.U16(lookup + 6 + 2ull * s);
        if (!has(table, 4)) return torn;
        int64_t lastCoverage = -1;
        if (!Coverage(gpos, table + f_.U16(table + 2), lastCoverage)) return torn;
        if (lastCoverage < 0) continue;  // never read past the coverage
        const uint16_t format = f_.U16(table);
        if (format != 1 && format != 2) continue;
        if (!has(table, 8)) return torn;
        // Only subtables that adjust just the first glyph's advance are used: value format 4 for
        // the first glyph and 0 for the second.
        if (f_.U16(table + 4) != 4 || f_.U16(table + 6) != 0) continue;
        if (format == 1) {
          if (!has(table, 10)) return torn;
          const uint16_t sets = f_.U16(table + 8);
          // The reader looks up a set by its coverage index and reads its offset and pair count
          // before comparing the index with sets. Both are therefore tested for each index up to
          // lastCoverage, and the 4-byte pair records only for indexes below sets.
          for (int64_t c = 0; c <= lastCoverage; ++c) {
            const uint64_t at = table + 10 + 2ull * static_cast<uint64_t>(c);
            if (!has(at, 2)) return torn;
            const uint64_t pairs = table + f_.U16(at);
            if (!has(pairs, 2)) return torn;
            if (c < sets && !has(pairs + 2, 4ull * f_.U16(pairs))) return torn;
          }
        } else {
          if (!has(table, 16)) return torn;
          if (!ClassDefinition(gpos, table + f_.U16(table + 8)) ||
              !ClassDefinition(gpos, table + f_.U16(table + 10)))
            return torn;
          // The values form a grid of first classes by second classes, 2 bytes each: 10 by 12
          // classes need 240 bytes.
          if (!has(table + 16, 2ull * f_.U16(table + 12) * f_.U16(table + 14))) return torn;
        }
      }
    }
    return {};
  }

  // Returns whether the coverage fits in the table and sets last to the highest index it can give.
  // An unknown format or an empty list leaves last at -1, and Positioning then skips the subtable.
  bool Coverage(const Table& gpos, uint64_t at, int64_t& last) const {
    if (!gpos.Holds(at, 2)) return false;
    const uint16_t format = f_.U16(at);
    if (format != 1 && format != 2) return true;
    if (!gpos.Holds(at, 4)) return false;
    const uint16_t count = f_.U16(at + 2);
    if (format == 1) {
      last = static_cast<int64_t>(count) - 1;
      return gpos.Holds(at + 4, 2ull * count);
    }
    if (!gpos.Holds(at + 4, 6ull * count)) return false;
    for (uint16_t r = 0; r < count; ++r) {
      const uint64_t range = at + 4 + 6ull * r;
      const uint16_t start = f_.U16(range), end = f_.U16(range + 2);
      // A range numbers its glyphs on from its first index: glyphs 10 to 14 starting at index 3
      // reach 7. Ranges needn't be in order, hence the maximum.
      if (end >= start) last = std::max<int64_t>(last, f_.U16(range + 4) + (end - start));
    }
    return true;
  }

  bool ClassDefinition(const Table& gpos, uint64_t at) const {
    if (!gpos.Holds(at, 2)) return false;
    const uint16_t format = f_.U16(at);
    // Format 1 lists one 2-byte class per glyph after 6 bytes; format 2 lists 6-byte ranges after
    // 4.
    if (format == 1) return gpos.Holds(at, 6) && gpos.Holds(at + 6, 2ull * f_.U16(at + 4));
    if (format == 2) return gpos.Holds(at, 4) && gpos.Holds(at + 4, 6ull * f_.U16(at + 2));
    return true;
  }

  const Bytes& f_;
  int longOffsets_ = 0;
  int glyphCount_ = 0;
  // Indexed by glyph. points_ starts as the glyph's own points and Settle adds those of its parts;
  // heights_ stays 0 for a glyph without parts.
  std::vector<int> points_, heights_;
  std::vector<std::vector<int>> parts_;
};

}  // namespace

std::string CheckTrueType(const std::string& bytes) {
  const Bytes file(bytes);
  return Checker(file).Run();
}

// Keeps the stb_truetype type inside this source file, where its implementation is compiled.
struct FontFace::Reader {
  stbtt_fontinfo info{};
};

FontFace::FontFace() = default;
FontFace::~FontFace() = default;

bool FontFace::Load(std::string bytes, std::string& error) {
  // Drops the old font first, since its reader points into bytes_, which is about to be replaced.
  // After a failed load the queries therefore find no reader.
  reader_.reset();
  const Bytes file(bytes);
  Checker checker(file);
  error = checker.Run();
  if (!error.empty()) return false;
  bytes_ = std::move(bytes);
  auto reader = std::make_unique<Reader>();
  // Taken after the move, because the reader keeps this pointer instead of copying the data;
  // bytes_ must not change while reader_ lives.
  const auto* data = reinterpret_cast<const unsigned char*>(bytes_.data());
  if (!stbtt_InitFont(&reader->info, data, 0)) {
    error = "the font reader refuses it";
    return false;
  }
  reader_ = std::move(reader);
  // Only a stored number is read here; the checker's view of the moved string must not be used any
  // more.
  glyphCount_ = checker.GlyphCount();
  int a = 0, d = 0, g = 0;
  stbtt_GetFontVMetrics(&reader_->info, &a, &d, &g);
  ascent_ = static_cast<float>(a);
  descent_ = static_cast<float>(d);
  lineGap_ = static_cast<float>(g);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  const int h = GlyphIndex('H');
  // Capital height is the top of the H in font units. A font without an H, or with an empty one,
  // gets 70 percent of its ascent.
  capHeight_ = h && stbtt_GetGlyphBox(&reader_->info, h, &x0, &y0, &x1, &y1)
                   ? static_cast<float>(y1)
                   : ascent_ * 0.7f;
  return true;
}

// Gives the factor from font units to pixels that makes ascent minus descent the given height:
// with 800 and -200, a height of 50 gives 0.05.
float FontFace::ScaleForPixelHeight(float pixels) const {
  return reader_ ? stbtt_ScaleForPixelHeight(&reader_->info, pixels) : 0.0f;
}

int FontFace::GlyphIndex(uint32_t codepoint) const {
  // Glyph 0 is the font's missing glyph. Testing the range first also keeps the cast to int from
  // turning negative.
  if (!reader_ || codepoint > 0x10FFFF) return 0;
  const int glyph = stbtt_FindGlyphIndex(&reader_->info, static_cast<int>(codepoint));
  // A map may name glyphs the font does not have.
  return glyph > 0 && glyph < glyphCount_ ? glyph : 0;
}

unsigned char* FontFace::GlyphSdf(int glyph, float scale, int padding, unsigned char onEdge,
                                  float distanceScale, int& width, int& height, int& xOffset,
                                  int& yOffset) const {
  width = height = xOffset = yOffset = 0;
  // Written as a negated comparison so that a NaN scale is refused too.
  if (!reader_ || glyph < 0 || glyph >= glyphCount_ || !(scale > 0)) return nullptr;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&reader_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
  if (x1 - x0 > kLargestGlyphPixels || y1 - y0 > kLargestGlyphPixels) return nullptr;
  // The reader allocates the returned pixels, and the caller must release them with FreeSdf. An
  // empty glyph such as a space gives null.
  return stbtt_GetGlyphSDF(&reader_->info, scale, glyph, padding, onEdge, distanceScale, &width,
                           &height, &xOffset, &yOffset);
}

void FontFace::FreeSdf(unsigned char* sdf) {
  stbtt_FreeSDF(sdf, nullptr);
}

int FontFace::Advance(uint32_t a, uint32_t b) const {
  if (!reader_) return 0;
  const int first = GlyphIndex(a);
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&reader_->info, first, &advance, &bearing);
  // The result is in unscaled font units. A b of zero means that no character follows, so no
  // kerning is added.
  return advance + (b ? stbtt_GetGlyphKernAdvance(&reader_->info, first, GlyphIndex(b)) : 0);
}

}  // namespace platform
