/*
 * Holds ReadJsonFast to the JSON library as its reference: what it accepts must give the same
 * tree, and what the library refuses it must refuse. It may also turn down a text the library can
 * read, and SceneLoader::ParseJson must still load that text. SameTree does the comparing, more
 * strictly than the library's own equality. The last test runs the same comparison over the game's
 * real asset files.
 */
#include "platform/scene/JsonReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/Files.h"
#include "platform/scene/SceneLoader.h"

namespace platform {
namespace {

// The same tree down to each value's type, the order of keys and a double's every bit.
::testing::AssertionResult SameTree(const Json& a, const Json& b, const std::string& at = "") {
  // Checked first because the library's == compares numbers across types: a 1 read as a double
  // would pass for an integer 1.
  if (a.type() != b.type())
    return ::testing::AssertionFailure() << at << ": " << a.type_name() << " " << a.dump()
                                         << " against " << b.type_name() << " " << b.dump();
  if (a.is_object()) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": sizes differ";
    // Walks both objects in step, so the order of keys is compared as well. The size check above
    // keeps y from running past its end.
    for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
      if (x.key() != y.key())
        return ::testing::AssertionFailure() << at << ": key " << x.key() << " against " << y.key();
      // The path grows on the way down, so a failure names its spot, such as /objects/0/name.
      auto same = SameTree(*x, *y, at + "/" + x.key());
      if (!same) return same;
    }
    return ::testing::AssertionSuccess();
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": sizes differ";
    for (size_t i = 0; i < a.size(); ++i) {
      auto same = SameTree(a[i], b[i], at + "/" + std::to_string(i));
      if (!same) return same;
    }
    return ::testing::AssertionSuccess();
  }
  if (a.is_number_float()) {
    const double x = a.get<double>(), y = b.get<double>();
    // Compares the bits because == holds 0.0 and -0.0 equal.
    if (std::memcmp(&x, &y, sizeof x) != 0)
      return ::testing::AssertionFailure() << at << ": " << x << " against " << y;
    return ::testing::AssertionSuccess();
  }
  // Strings, booleans, nulls and integers are left, and for these the library's == is exact once
  // the types agree.
  if (a != b)
    return ::testing::AssertionFailure() << at << ": " << a.dump() << " against " << b.dump();
  return ::testing::AssertionSuccess();
}

TEST(JsonReader, ReadsWhatTheLibraryReadsValueForValue) {
  // Numbers at the edge of a type matter most: 18446744073709551615 still fits 64 unsigned bits,
  // and one more has to become a double. 1e-400 is too small for a double but is accepted, unlike
  // 1e400 in the next test.
  const std::vector<std::string> texts = {
      "{}",
      "[]",
      " \t\r\n{ \"a\" : [ 1 , 2 ] }\n ",
      "0",
      "-0",
      "17",
      "-17",
      "18446744073709551615",  // the largest unsigned
      "18446744073709551616",  // one more: a double
      "-9223372036854775808",  // the smallest signed
      "-9223372036854775809",  // one less: a double
      "[0.1, -2.5e-3, 1E5, 1e+2, 6.02214076e23, 1e39, 1e-400, -0.0, 123456789.123456789]",
      "[true, false, null]",
      R"(["", "plain", "tab\there", "\"quoted\" \\ \/ \b\f\n\r"])",
      R"(["\u0041\u00e9\u20ac", "\ud83d\ude00", "\u0000 inside", "caf\u00C9"])",
      "[\"caf\xc3\xa9\", \"\xe2\x82\xac\", \"\xf0\x9f\x98\x80\", \"\x7f\"]",
      // A key given twice keeps its first place and takes the last value.
      R"({"b": 1, "a": {"x": 1}, "b": [2, 3], "c": null, "a": "again"})",
      R"({"objects": [{"name": "Chair", "components": {"Seat": {"place": [1, 2.5, -3]}}}]})",
      R"([[[[[[[[[[{"deep": [[[]]]}]]]]]]]]]])",
  };
  for (const std::string& text : texts) {
    Json fast;
    ASSERT_TRUE(ReadJsonFast(text, fast)) << text;
    // The false turns exceptions off: a bad text gives a discarded value instead of a throw.
    const Json library = Json::parse(text, nullptr, false);
    ASSERT_FALSE(library.is_discarded()) << text;
    EXPECT_TRUE(SameTree(fast, library)) << text;
  }
}

// Anything the library refuses is refused too, so that its message names the fault.
TEST(JsonReader, RefusesWhatTheLibraryRefuses) {
  // Besides broken grammar, the list has numbers too large for a double, halves of surrogate pairs
  // on their own, a raw control character and byte sequences that are not valid UTF-8.
  const std::vector<std::string> texts = {
      "",
      "   ",
      "{",
      "{\"a\": 1,}",
      "[1, 2,]",
      "[1 2]",
      "{\"a\" 1}",
      "{a: 1}",
      "{\"a\": 1} extra",
      "01",
      "-",
      "1.",
      ".5",
      "1e",
      "+1",
      "0x10",
      "NaN",
      "1e400",
      "[-2.5e55555500816]",
      "tru",
      "nul",
      "\"unterminated",
      "\"bad \\x escape\"",
      "\"\\u12\"",
      "\"\\udc00 alone\"",
      "\"\\ud83d without its pair\"",
      "\"control \x01 char\"",
      "\"\xc0\xaf overlong\"",
      "\"\xed\xa0\x80 surrogate\"",
      "\"\xf4\x90\x80\x80 beyond\"",
      "\"\xe2\x82 cut\"",
      "// comment\n{}",
  };
  for (const std::string& text : texts) {
    Json fast;
    EXPECT_FALSE(ReadJsonFast(text, fast)) << text;
    // Asks the library too, so a text it does accept cannot stay in this list unnoticed.
    EXPECT_TRUE(Json::parse(text, nullptr, false).is_discarded()) << text;
  }
}

// What the fast reader leaves to the library still loads (the library ends a text at a zero
// byte).
TEST(JsonReader, LeavesAByteOrderMarkDeepNestingAndZeroBytesToTheLibrary) {
  const std::string deep = std::string(1000, '[') + std::string(1000, ']');
  // The length of 10 is needed: built from the literal alone, the string would end at the zero
  // byte after "[1]" and the case would test nothing.
  for (const std::string& text :
       {std::string("\xef\xbb\xbf{\"a\": 1}"), deep, std::string("[1]\0 after", 10)}) {
    Json fast;
    // False does not mean malformed here, only that the fast reader will not take the text. A
    // caller must ask the library before it reports an error.
    EXPECT_FALSE(ReadJsonFast(text, fast));
    std::vector<LoadError> errors;
    Json parsed;
    EXPECT_TRUE(SceneLoader::ParseJson(text, "test.json", parsed, errors));
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(SameTree(parsed, Json::parse(text, nullptr, false)));
  }
}

TEST(JsonReader, ReadsEveryFileOfTheGameAsTheLibraryDoes) {
  const std::string assets = std::string(SALON_SOURCE_DIR) + "/assets";
  const std::vector<std::string> files = Files::List(assets, ".json");
  // An empty or wrong folder would let the loop below pass without reading anything.
  EXPECT_GT(files.size(), 50u);
  for (const std::string& file : files) {
    std::string text;
    ASSERT_TRUE(Files::ReadText(Files::Join(assets, file), text)) << file;
    Json fast;
    // Stricter than loading needs: an asset that only the library could read would still load in
    // the game, but it fails here.
    ASSERT_TRUE(ReadJsonFast(text, fast)) << file;
    EXPECT_TRUE(SameTree(fast, Json::parse(text, nullptr, false))) << file;
  }
}

}  // namespace
}  // namespace platform
