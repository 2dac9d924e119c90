// Analytics reports as the journal file shows them, and how a failing write is taken.
#include "platform/services/Analytics.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Prefs.h"
#include "support/TestSupport.h"

namespace platform {
namespace {

// The same instant as 1798038245 seconds in the clock test at the end.
constexpr const char* kFixedTime = "2026-12-23T15:04:05Z";

// Sinks, clock, log counts and preferences are shared by the whole process, so the fixture resets
// them around each test.
class AnalyticsTest : public ::testing::Test {
 protected:
  AnalyticsTest() {
    Analytics::ResetSinks();
    Analytics::SetClock([] { return std::string(kFixedTime); });
    Log::ResetCounts();
  }
  // This body runs before the members are destroyed, so the preferences are closed while their
  // temporary folder still exists.
  ~AnalyticsTest() override {
    Analytics::SetClock({});
    Analytics::ResetSinks();
    Prefs::Close();
  }

  // Returns only text ended by a newline. A last record without one is left out, so a missing line
  // end shows up as a missing line.
  std::vector<std::string> JournalLines() const {
    std::vector<std::string> lines;
    std::string text = folder.Read("analytics.jsonl");
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1)
      lines.push_back(text.substr(start, end - start));
    return lines;
  }

  testsupport::LogCapture log;
  testsupport::TempDir folder;
};

// Compares raw text, because parsing would hide the key order. It also pins the details of the
// format: a whole score of 120 is written as 120.0, null props become an empty object, and a
// started level has null for completed and score.
TEST_F(AnalyticsTest, EachReportIsOneLineWithItsKeysInOrder) {
  Prefs::Open(folder.Path());
  Analytics::LevelStarted("DAY 1");
  Analytics::LevelFinished(true, 120, "DAY 1", {{"customers", 5}, {"lost", 0}});
  Analytics::LevelFinished(false, 12.5, "DAY 2", nullptr);

  const std::vector<std::string> expected = {
      R"({"event": "level_started", "level": "DAY 1", "completed": null, "score": null, )"
      R"("props": {}, "time": "2026-12-23T15:04:05Z"})",
      R"({"event": "level_finished", "level": "DAY 1", "completed": true, "score": 120.0, )"
      R"("props": {"customers": 5, "lost": 0}, "time": "2026-12-23T15:04:05Z"})",
      R"({"event": "level_finished", "level": "DAY 2", "completed": false, "score": 12.5, )"
      R"("props": {}, "time": "2026-12-23T15:04:05Z"})",
  };
  EXPECT_EQ(JournalLines(), expected);
}

// The byte ff never occurs in UTF-8, and c3 opens a two-byte character that is never finished. One
// sits in the level name and the other inside the props, so both places are covered.
TEST_F(AnalyticsTest, TextThatIsNotUtf8IsMendedRatherThanLost) {
  Prefs::Open(folder.Path());
  Analytics::LevelFinished(true, 1, "DAY \xff", {{"name", "bad \xc3"}});
  const std::vector<std::string> lines = JournalLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(Json::accept(lines[0])) << lines[0];
}

TEST_F(AnalyticsTest, AFailedWriteIsAWarningAndTheGameGoesOn) {
  // The data folder is a file, so nothing can be written below it.
  const std::string notAFolder = folder.Write("occupied", "x");
  Prefs::Open(notAFolder);
  Analytics::LevelStarted("DAY 1");
  Analytics::LevelFinished(true, 3, "DAY 1", {});
  EXPECT_TRUE(log.Has(Log::Level::Warning, "level_started"));
  EXPECT_TRUE(log.Has(Log::Level::Warning, "level_finished"));
  // The count was reset in the fixture's constructor, so zero means these two failed writes raised
  // no engine error.
  EXPECT_EQ(Log::EngineErrorCount(), 0);
}

TEST_F(AnalyticsTest, ARecordCutShortEarlierIsNeverGluedToTheNext) {
  Prefs::Open(folder.Path());
  // The fragment has no line end, as if the write had stopped halfway. The next report must close
  // that line first; otherwise both would form one unreadable line and the count below would be 1.
  folder.Write("analytics.jsonl", R"({"event": "level_started", "lev)");
  Analytics::LevelStarted("DAY 2");
  const std::vector<std::string> lines = JournalLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], R"({"event": "level_started", "lev)");
  EXPECT_TRUE(Json::accept(lines[1])) << lines[1];
}

TEST_F(AnalyticsTest, AJournalThatIsAFifoNeitherBlocksNorStopsTheGame) {
  // Opening a FIFO for writing normally waits for a reader, and there is none here, so a plain
  // open would hang the test.
  ASSERT_EQ(::mkfifo(folder.PathOf("analytics.jsonl").c_str(), 0600), 0);
  Prefs::Open(folder.Path());
  Analytics::LevelStarted("DAY 1");
  EXPECT_TRUE(log.Has(Log::Level::Warning, "is not a regular file"));
  EXPECT_EQ(Log::EngineErrorCount(), 0);
}

// Records what it is sent, as a network sink would receive it.
class RecordingSink : public AnalyticsSink {
 public:
  // The sink itself is handed over to Analytics, so it records into a vector the test keeps. That
  // vector must outlive the last report sent.
  explicit RecordingSink(std::vector<AnalyticsReport>& sent) : sent_(sent) {}
  void Send(const AnalyticsReport& report) override { sent_.push_back(report); }

 private:
  std::vector<AnalyticsReport>& sent_;
};

TEST_F(AnalyticsTest, WithoutADataFolderReportsStillReachTheOtherSinks) {
  Prefs::Close();
  std::vector<AnalyticsReport> sent;
  Analytics::AddSink(std::make_unique<RecordingSink>(sent));
  Analytics::LevelFinished(true, 7, "DAY 4", {{"stars", 3}});
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].event, "level_finished");
  EXPECT_EQ(sent[0].level, "DAY 4");
  EXPECT_EQ(sent[0].completed, true);
  EXPECT_EQ(sent[0].score, 7.0);
  EXPECT_EQ(sent[0].props, (Json{{"stars", 3}}));
  EXPECT_EQ(sent[0].time, kFixedTime);
  // Having no data folder is not a failure: unlike a write that fails, it logs nothing.
  EXPECT_TRUE(log.lines.empty());
}

// Needs no fixture, as FormatUtc takes the seconds since 1970 directly and the clock is not
// involved.
TEST(AnalyticsClockTest, TimesAreUtcIso8601) {
  EXPECT_EQ(Analytics::FormatUtc(0), "1970-01-01T00:00:00Z");
  EXPECT_EQ(Analytics::FormatUtc(1798038245), "2026-12-23T15:04:05Z");
}

}  // namespace
}  // namespace platform
