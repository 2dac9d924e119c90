/*
 * Checks the preference store through its static calls and, separately, through the files it
 * leaves in a temporary folder, so a value held only in memory cannot pass for a saved one. Each
 * test opens the store on its own folder, often after planting a file there, then compares
 * getters, file contents and captured log lines. The store is shared by the whole process, so the
 * fixture closes it after each test.
 */
#include "platform/base/Prefs.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "../support/TestSupport.h"

namespace platform {
namespace {

using testsupport::LogCapture;
using testsupport::TempDir;

class PrefsTest : public ::testing::Test {
 protected:
  // The destructor body runs before the members are destroyed, so the store is closed while the
  // folder and the log capture still exist, even after a failed ASSERT.
  ~PrefsTest() override { Prefs::Close(); }
  TempDir dir;
  LogCapture log;
};

TEST_F(PrefsTest, EveryChangeIsOnDiskAtOnceWithNoTemporaryFileLeft) {
  Prefs::Open(dir.Path());
  EXPECT_FALSE(dir.Exists("prefs.json"));  // a first launch writes nothing until a change
  EXPECT_EQ(Prefs::GetInt("cash", 7), 7);

  Prefs::SetInt("cash", 120);
  Prefs::SetInt("level", 3);
  EXPECT_EQ(nlohmann::json::parse(dir.Read("prefs.json")),
            nlohmann::json({{"cash", 120}, {"level", 3}}));
  EXPECT_FALSE(dir.Exists("prefs.json.tmp"));

  Prefs::DeleteKey("cash");
  EXPECT_EQ(nlohmann::json::parse(dir.Read("prefs.json")), nlohmann::json({{"level", 3}}));

  // The next launch reads what was written.
  Prefs::Close();
  // Once closed, the store answers as empty, which proves that the 3 read after reopening comes
  // from disk.
  EXPECT_FALSE(Prefs::HasKey("level"));
  Prefs::Open(dir.Path());
  EXPECT_EQ(Prefs::GetInt("level"), 3);
  EXPECT_FALSE(Prefs::HasKey("cash"));
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(PrefsTest, ChangesMadeSoonAreWrittenWithTheNextWriteOrAtFlush) {
  // Rereads the file on every call, so each comparison sees the disk at that moment.
  const auto stored = [&] { return nlohmann::json::parse(dir.Read("prefs.json")); };
  Prefs::Open(dir.Path());
  Prefs::SetIntSoon("hint", 1);
  EXPECT_EQ(Prefs::GetInt("hint"), 1);
  EXPECT_FALSE(dir.Exists("prefs.json"));
  Prefs::SetInt("cash", 5);  // the next write takes it along
  EXPECT_EQ(stored(), nlohmann::json({{"cash", 5}, {"hint", 1}}));

  Prefs::SetIntSoon("tip", 1);
  Prefs::SetIntSoon("cash", 5);  // unchanged: nothing to keep back
  EXPECT_EQ(stored(), nlohmann::json({{"cash", 5}, {"hint", 1}}));
  Prefs::Flush();
  EXPECT_EQ(stored(), nlohmann::json({{"cash", 5}, {"hint", 1}, {"tip", 1}}));

  // Nothing kept back: a flush leaves the file alone.
  std::filesystem::remove(dir.PathOf("prefs.json"));
  // With the file removed, a needless write would show itself by creating it again.
  Prefs::Flush();
  EXPECT_FALSE(dir.Exists("prefs.json"));
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(PrefsTest, MakesTheDataFolderWhenItIsMissing) {
  // Three levels are missing here, so creating only the last folder would not be enough.
  const std::string nested = dir.PathOf("deep/er/salon");
  Prefs::Open(nested);
  Prefs::SetInt("sound", 1);
  EXPECT_TRUE(dir.Exists("deep/er/salon/prefs.json"));
}

// Contents that cannot be the store: not JSON, not an object, or not 32-bit whole numbers.
class CorruptPrefsTest : public PrefsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CorruptPrefsTest, StartsFromDefaultsAndKeepsTheFileAsideWithAWarning) {
  const std::string corrupt = GetParam();
  dir.Write("prefs.json", corrupt);
  Prefs::Open(dir.Path());
  EXPECT_FALSE(Prefs::HasKey("cash"));
  EXPECT_EQ(Prefs::GetInt("cash", 5), 5);
  EXPECT_EQ(dir.Read("prefs.json.bad"), corrupt);
  // No entry was usable, so opening leaves no prefs.json until the next change.
  EXPECT_FALSE(dir.Exists("prefs.json"));
  EXPECT_TRUE(log.Has(Log::Level::Warning, "prefs.json.bad")) << corrupt;

  // The game goes on saving normally.
  Prefs::SetInt("cash", 9);
  EXPECT_EQ(nlohmann::json::parse(dir.Read("prefs.json")), nlohmann::json({{"cash", 9}}));
  EXPECT_EQ(dir.Read("prefs.json.bad"), corrupt);
}

TEST_F(PrefsTest, OneBadValueCostsOnlyItsOwnKey) {
  const std::string text = R"({"GameLevel": 4, "Foo": "bar", "TotalCash": 250, "Big": 1e99})";
  dir.Write("prefs.json", text);
  Prefs::Open(dir.Path());
  EXPECT_EQ(Prefs::GetInt("GameLevel"), 4);
  EXPECT_EQ(Prefs::GetInt("TotalCash"), 250);
  EXPECT_FALSE(Prefs::HasKey("Foo"));
  EXPECT_EQ(dir.Read("prefs.json.bad"), text);
  // No setter has run: opening alone rewrote the file with the two good entries, after the full
  // text was kept aside.
  EXPECT_EQ(nlohmann::json::parse(dir.Read("prefs.json")),
            nlohmann::json({{"GameLevel", 4}, {"TotalCash", 250}}));
  // The names are expected in sorted order, although "Foo" comes before "Big" in the text.
  EXPECT_TRUE(log.Has(Log::Level::Warning, "\"Big\", \"Foo\""));
}

TEST_F(PrefsTest, EachCorruptFileIsKeptUnderANameOfItsOwn) {
  dir.Write("prefs.json.bad", "first");
  dir.Write("prefs.json.bad.1", "second");
  // This text is not JSON, so it must be set aside; the plain name and .1 are taken, which leaves
  // .2.
  dir.Write("prefs.json", "third");
  Prefs::Open(dir.Path());
  EXPECT_EQ(dir.Read("prefs.json.bad"), "first");
  EXPECT_EQ(dir.Read("prefs.json.bad.1"), "second");
  EXPECT_EQ(dir.Read("prefs.json.bad.2"), "third");
  EXPECT_TRUE(log.Has(Log::Level::Warning, "kept as " + dir.PathOf("prefs.json.bad.2")));
}

TEST_F(PrefsTest, AFifoInPlaceOfTheFileNeitherBlocksNorIsReplaced) {
  // Opening a FIFO for reading normally waits for a writer, so a plain open of this path would
  // hang the test.
  ASSERT_EQ(::mkfifo(dir.PathOf("prefs.json").c_str(), 0600), 0);
  Prefs::Open(dir.Path());
  Prefs::SetInt("cash", 3);
  // The value is still served from memory although the path remains a FIFO.
  EXPECT_EQ(Prefs::GetInt("cash"), 3);
  EXPECT_EQ(std::filesystem::status(dir.PathOf("prefs.json")).type(),
            std::filesystem::file_type::fifo);
  EXPECT_TRUE(log.Has(Log::Level::Warning, "is not a regular file"));
}

TEST_F(PrefsTest, AnotherGamesTemporaryFileIsLeftAlone) {
  dir.Write("prefs.json.tmp", "another game's save in progress");
  Prefs::Open(dir.Path());
  Prefs::SetInt("cash", 3);
  EXPECT_EQ(nlohmann::json::parse(dir.Read("prefs.json")), nlohmann::json({{"cash", 3}}));
  EXPECT_EQ(dir.Read("prefs.json.tmp"), "another game's save in progress");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    files += !!entry.exists();
  // The two are prefs.json and the planted prefs.json.tmp; a leftover under another name would
  // make three.
  EXPECT_EQ(files, 2);  // no temporary file of this game's own is left
}

// No case may hold a good entry, since the test expects prefs.json to be gone after opening. The
// last number is well-formed JSON but exceeds 2147483647, the largest 32-bit signed value.
INSTANTIATE_TEST_SUITE_P(Prefs, CorruptPrefsTest,
                         ::testing::Values("{\"cash\": 12", "", "[1, 2]", "{\"cash\": \"lots\"}",
                                           "{\"cash\": 1.5}", "{\"cash\": 99999999999}"));

}  // namespace
}  // namespace platform
