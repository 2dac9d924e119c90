#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <string>

#include "../support/TestSupport.h"
#include "platform/base/Time.h"

namespace platform {
namespace {

TEST(LogTest, FileLinesCarryGameTimeFrameAndLevel) {
  testsupport::TempDir dir;
  testsupport::LogCapture quiet;
  Time::Reset();
  ASSERT_TRUE(Log::OpenFile(dir.PathOf("run.log")));
  Log::Info("day begins");
  Time::BeginFrame(1.0 / 60);
  Log::Warning("dye low");
  for (int i = 0; i < 99; ++i) Time::BeginFrame(0.125);
  Log::Error("machine jammed");
  Log::CloseFile();
  EXPECT_EQ(dir.Read("run.log"),
            "0.000 0 I day begins\n"
            "0.017 1 W dye low\n"
            "12.392 100 E machine jammed\n");
  Time::Reset();
}

// A crash must leave the log up to its last frame: warnings and errors reach the file at
// once, the other lines by the end of the frame.
TEST(LogTest, WarningsReachTheFileAtOnceAndEveryFrameFlushes) {
  testsupport::TempDir dir;
  testsupport::LogCapture quiet;
  ASSERT_TRUE(Log::OpenFile(dir.PathOf("run.log")));
  Log::Info("day begins");
  Log::Warning("dye low");
  EXPECT_NE(dir.Read("run.log").find("dye low"), std::string::npos);
  Log::Info("customer seated");
  Log::Flush();
  EXPECT_NE(dir.Read("run.log").find("customer seated"), std::string::npos);
  Log::CloseFile();
}

// Standard error gets its lines in batches, in order: a warning brings the lines before it
// along at once, and FlushEcho whatever is still waiting.
TEST(LogTest, StandardErrorGetsEveryLineInOrderAndWarningsAtOnce) {
  Time::Reset();
  Log::SetEchoToStderr(true);
  ::testing::internal::CaptureStderr();
  Log::Info("day begins");
  Log::Warning("dye low");
  Log::Info("customer seated");
  const std::string atWarning = ::testing::internal::GetCapturedStderr();
  ::testing::internal::CaptureStderr();
  Log::FlushEcho();
  const std::string atFlush = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(atWarning, "0.000 0 I day begins\n0.000 0 W dye low\n");
  EXPECT_EQ(atFlush, "0.000 0 I customer seated\n");
}

TEST(LogTest, NumbersPrintWholeValuesWithoutDecimals) {
  const std::pair<double, const char*> cases[] = {
      {3, "3"}, {-2, "-2"}, {0, "0"}, {2.5, "2.5"}, {0.1f, "0.1"}, {1e20, "1e+20"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(Log::Number(value), text) << value;
}

}  // namespace
}  // namespace platform
