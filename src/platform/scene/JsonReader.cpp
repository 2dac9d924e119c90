/*
 * Reads a JSON text in one pass by recursive descent, straight into a Json value, and returns
 * false for whatever it does not take. Document calls Value, which picks a reader by the first
 * character; Object and Array call Value again for what they hold. These share the cursor at_,
 * which each successful step leaves just past what it read. A false return ends the whole read and
 * may leave the cursor and the member stack midway, so a Reader serves for one text. ReadJsonFast
 * hands over a result only after the entire text was accepted.
 */
#include "platform/scene/JsonReader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Deeper texts go to the library, which does not recurse.
constexpr int kDeepestNesting = 200;
// Longer numbers too (the token is copied to terminate it).
constexpr size_t kLongestNumber = 63;

class Reader {
 public:
  Reader(const char* begin, const char* end) : at_(begin), end_(end) {}

  // Only space may follow the value: "1 2" reads the 1 and then fails because the end is not
  // reached.
  bool Document(Json& out) {
    SkipSpace();
    if (!Value(out, 0)) return false;
    SkipSpace();
    return at_ == end_;
  }

 private:
  void SkipSpace() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }

  // Expects the cursor on the value's first character, so callers skip space beforehand. Depth
  // counts the brackets already open: the outermost array gets 1, the 200th nested one is still
  // read and the 201st is refused, which bounds the recursion.
  bool Value(Json& out, int depth) {
    if (at_ == end_) return false;
    switch (*at_) {
      case '{':
        return Object(out, depth + 1);
      case '[':
        return Array(out, depth + 1);
      case '"': {
        std::string s;
        if (!String(s)) return false;
        out = Json(std::move(s));
        return true;
      }
      case 't':
        return Literal("true", Json(true), out);
      case 'f':
        return Literal("false", Json(false), out);
      case 'n':
        return Literal("null", Json(nullptr), out);
      default:
        // Stray characters end up here too, and Number refuses what starts with neither a minus
        // nor a digit.
        return Number(out);
    }
  }

  // The length is tested before the bytes are compared, so a text cut off in mid-word is not read
  // past its end. For "truex" the word matches, and the x is refused by whoever reads on.
  bool Literal(const char* word, Json value, Json& out) {
    const size_t length = std::strlen(word);
    if (static_cast<size_t>(end_ - at_) < length || std::memcmp(at_, word, length) != 0)
      return false;
    at_ += length;
    out = std::move(value);
    return true;
  }

  // What follows a member or an item: a comma and more of them, the closing bracket, or a
  // mistake.
  enum class Next { More, Closed, Broken };
  Next After(char close) {
    SkipSpace();
    if (at_ == end_) return Next::Broken;
    // A comma only promises another entry. In "[1,]" Value then meets the bracket and fails, and
    // in an object the missing quote of the next key does the same.
    if (*at_ == ',') {
      ++at_;
      SkipSpace();
      return Next::More;
    }
    if (*at_ != close) return Next::Broken;
    ++at_;
    return Next::Closed;
  }

  bool Object(Json& out, int depth) {
    if (depth > kDeepestNesting) return false;
    ++at_;  // {
    // This object's members start here in the shared stack; those below belong to the objects
    // around it.
    const size_t first = members_.size();
    SkipSpace();
    if (at_ != end_ && *at_ == '}') {
      ++at_;
      out = Json(Json::value_t::object);
      return true;
    }
    for (;;) {
      if (at_ == end_ || *at_ != '"') return false;
      std::string key;
      if (!String(key)) return false;
      SkipSpace();
      if (at_ == end_ || *at_ != ':') return false;
      ++at_;
      SkipSpace();
      // A key given twice keeps its first place and takes the last value.
      size_t slot = members_.size();
      // Only this object's own members are compared. With {"a":1,"b":2,"a":3} the third key finds
      // slot 0, giving a = 3, then b = 2.
      for (size_t i = first; i < members_.size(); ++i)
        if (members_[i].first == key) slot = i;
      Json value;
      if (!Value(value, depth)) return false;
      // The slot is still right after the nested read, because an inner object shrinks the stack
      // back to where it found it before returning true.
      if (slot == members_.size())
        members_.emplace_back(std::move(key), std::move(value));
      else
        members_[slot].second = std::move(value);
      const Next next = After('}');
      if (next == Next::Broken) return false;
      if (next == Next::Closed) break;
    }
    // Built at its final size: the map's pairs have const keys, so growing it would copy
    // every value already in it.
    out = Json(Json::value_t::object);
    // Appending to the container makes no check for equal keys; the slot search above has already
    // made them unique.
    Json::object_t::Container& map = out.get_ref<Json::object_t&>();
    map.reserve(members_.size() - first);
    for (size_t i = first; i < members_.size(); ++i)
      map.emplace_back(std::move(members_[i].first), std::move(members_[i].second));
    // Drops the moved-out members and leaves the enclosing object's own on top again.
    members_.resize(first);
    return true;
  }

  bool Array(Json& out, int depth) {
    if (depth > kDeepestNesting) return false;
    ++at_;  // [
    out = Json(Json::value_t::array);
    Json::array_t& items = out.get_ref<Json::array_t&>();
    SkipSpace();
    if (at_ != end_ && *at_ == ']') {
      ++at_;
      return true;
    }
    for (;;) {
      // The item is read in place. The reference from back() holds during the nested read, as this
      // array grows again only after Value returns.
      items.emplace_back();
      if (!Value(items.back(), depth)) return false;
      const Next next = After(']');
      if (next != Next::More) return next == Next::Closed;
    }
  }

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?; whole numbers as the library keeps them
  // (unsigned when not negative, a double when they do not fit), the rest through strtod.
  bool Number(Json& out) {
    const char* start = at_;
    bool negative = false, whole = true;
    if (at_ != end_ && *at_ == '-') {
      negative = true;
      ++at_;
    }
    if (at_ == end_ || !IsDigit(*at_)) return false;
    // A leading zero stands alone: in "01" the number ends after the 0, and the 1 is then refused
    // as neither comma, bracket nor end.
    if (*at_ == '0') {
      ++at_;
    } else {
      while (at_ != end_ && IsDigit(*at_)) ++at_;
    }
    if (at_ != end_ && *at_ == '.') {
      whole = false;
      ++at_;
      if (at_ == end_ || !IsDigit(*at_)) return false;
      while (at_ != end_ && IsDigit(*at_)) ++at_;
    }
    if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
      whole = false;
      ++at_;
      if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
      if (at_ == end_ || !IsDigit(*at_)) return false;
      while (at_ != end_ && IsDigit(*at_)) ++at_;
    }
    const size_t length = static_cast<size_t>(at_ - start);
    // At most 63 characters, which leaves room in the token for the terminating zero that the
    // strto functions need.
    if (length > kLongestNumber) return false;
    char token[kLongestNumber + 1];
    std::memcpy(token, start, length);
    token[length] = '\0';
    if (whole) {
      // The conversions set errno on overflow but do not clear it on success, so an old value
      // would look like an overflow.
      errno = 0;
      if (negative) {
        const long long x = std::strtoll(token, nullptr, 10);
        if (errno == 0) {
          out = Json(static_cast<Json::number_integer_t>(x));
          return true;
        }
      } else {
        // 18446744073709551615 still fits in 64 bits; one more sets errno, and the same token
        // falls through to strtod and becomes a double.
        const unsigned long long x = std::strtoull(token, nullptr, 10);
        if (errno == 0) {
          out = Json(static_cast<Json::number_unsigned_t>(x));
          return true;
        }
      }
    }
    const double x = std::strtod(token, nullptr);
    // Beyond a double's range the library refuses the text, with its own message.
    if (!std::isfinite(x)) return false;
    out = Json(static_cast<Json::number_float_t>(x));
    return true;
  }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // The four digits after "\u".
  bool CodeUnit(int& unit) {
    if (end_ - at_ < 4) return false;
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = HexDigit(at_[i]);
      if (digit < 0) return false;
      unit = unit * 16 + digit;
    }
    at_ += 4;
    return true;
  }

  // Each continuation byte carries six bits, the lead byte the rest: 0x20AC becomes E2 82 AC.
  // Escape passes no surrogates and nothing above 0x10FFFF, so four bytes are enough.
  static void AppendUtf8(std::string& s, int codepoint) {
    if (codepoint < 0x80) {
      s += static_cast<char>(codepoint);
    } else if (codepoint < 0x800) {
      s += static_cast<char>(0xC0 | (codepoint >> 6));
      s += static_cast<char>(0x80 | (codepoint & 0x3F));
    } else if (codepoint < 0x10000) {
      s += static_cast<char>(0xE0 | (codepoint >> 12));
      s += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (codepoint & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (codepoint >> 18));
      s += static_cast<char>(0x80 | ((codepoint >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (codepoint & 0x3F));
    }
  }

  bool Escape(std::string& s) {
    ++at_;  // the backslash
    if (at_ == end_) return false;
    const char c = *at_++;
    switch (c) {
      case '"':
      case '\\':
      case '/':
        s += c;
        return true;
      case 'b':
        s += '\b';
        return true;
      case 'f':
        s += '\f';
        return true;
      case 'n':
        s += '\n';
        return true;
      case 'r':
        s += '\r';
        return true;
      case 't':
        s += '\t';
        return true;
      case 'u': {
        int unit = 0;
        if (!CodeUnit(unit)) return false;
        // The second half of a surrogate pair cannot come first, and a first half must be followed
        // directly by an escaped second half.
        if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
          int low = 0;
          if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return false;
          at_ += 2;
          if (!CodeUnit(low) || low < 0xDC00 || low > 0xDFFF) return false;
          // Each half gives ten bits: D83D and DE00 make 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
          unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(s, unit);
        return true;
      }
      default:
        return false;
    }
  }

  static bool Continuation(unsigned char c, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return c >= low && c <= high;
  }

  // One well-formed UTF-8 character of two to four bytes, copied as it is.
  bool Utf8(std::string& s) {
    // String calls this only with the cursor on a byte of 0x80 or more, so p[0] can be read
    // without a test.
    const auto* p = reinterpret_cast<const unsigned char*>(at_);
    const size_t left = static_cast<size_t>(end_ - at_);
    const unsigned char c = p[0];
    size_t length = 0;
    // C0 and C1 could only begin overlong forms of ASCII, so they are left out and keep length 0,
    // like a stray continuation byte.
    if (c >= 0xC2 && c <= 0xDF) {
      length = left >= 2 && Continuation(p[1]) ? 2 : 0;
    } else if (c >= 0xE0 && c <= 0xEF) {
      // After E0 a second byte below A0 would be an overlong form; after ED one above 9F would
      // encode a surrogate.
      const unsigned char low = c == 0xE0 ? 0xA0 : 0x80, high = c == 0xED ? 0x9F : 0xBF;
      length = left >= 3 && Continuation(p[1], low, high) && Continuation(p[2]) ? 3 : 0;
    } else if (c >= 0xF0 && c <= 0xF4) {
      // Likewise F0 needs at least 90 to avoid an overlong form, and F4 at most 8F to stay within
      // 0x10FFFF.
      const unsigned char low = c == 0xF0 ? 0x90 : 0x80, high = c == 0xF4 ? 0x8F : 0xBF;
      length =
          left >= 4 && Continuation(p[1], low, high) && Continuation(p[2]) && Continuation(p[3])
              ? 4
              : 0;
    }
    if (length == 0) return false;
    s.append(at_, length);
    at_ += length;
    return true;
  }

  bool String(std::string& s) {
    ++at_;  // the opening quote
    for (;;) {
      // Plain ASCII is gathered into a run and appended at once; only quotes, backslashes, control
      // characters and bytes from 0x80 up interrupt it.
      const char* run = at_;
      while (at_ != end_) {
        const auto c = static_cast<unsigned char>(*at_);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++at_;
      }
      s.append(run, static_cast<size_t>(at_ - run));
      if (at_ == end_) return false;
      const auto c = static_cast<unsigned char>(*at_);
      if (c == '"') {
        ++at_;
        return true;
      }
      // Control characters must be written as escapes; a raw line break within a string is
      // refused.
      if (c < 0x20) return false;
      if (c == '\\' ? !Escape(s) : !Utf8(s)) return false;
    }
  }

  // Reads through the cursor are preceded by a check against end_, so the reader does not depend
  // on a terminating zero.
  const char* at_;
  const char* end_;
  // The members of the objects being read, innermost last.
  std::vector<std::pair<std::string, Json>> members_;
};

}  // namespace

bool ReadJsonFast(const std::string& text, Json& out) {
  // A byte order mark is the library's to take or refuse.
  if (!text.empty() && static_cast<unsigned char>(text[0]) == 0xEF) return false;
  Reader reader(text.data(), text.data() + text.size());
  // Read into a local value, so that out keeps its old content when the text fails halfway.
  Json read;
  if (!reader.Document(read)) return false;
  out = std::move(read);
  return true;
}

}  // namespace platform
