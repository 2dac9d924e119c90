/*
 * Drives the log through its static calls and compares the text that comes out, in a file or on
 * standard error, with exact expected lines. The clock behind the line prefixes is shared by the
 * whole process, so tests that expect exact times reset it first. Files are read back from a
 * temporary folder, while the log is still open where the moment of writing matters. The number
 * and prefix formatting is checked directly, without writing a line.
 */
#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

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
  // A sixtieth of a second prints as 0.017 on frame 1. The 99 steps of 0.125 below add 12.375,
  // which makes 12.3917, printed as 12.392 on frame 100.
  Time::BeginFrame(1.0 / 60);
  Log::Warning("dye low");
  for (int i = 0; i < 99; ++i) Time::BeginFrame(0.125);
  Log::Error("machine jammed");
  Log::CloseFile();
  EXPECT_EQ(dir.Read("run.log"),
            "0.000 0 I day begins\n"
            "0.017 1 W dye low\n"
            "12.392 100 E machine jammed\n");
  // Puts the shared clock back to zero, so the times used here do not leak into later tests.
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
  // Ends the first capture before FlushEcho runs, which separates what the warning pushed out from
  // what was still waiting. The exact comparison below also fails if the last line comes out too
  // early.
  const std::string atWarning = ::testing::internal::GetCapturedStderr();
  ::testing::internal::CaptureStderr();
  Log::FlushEcho();
  const std::string atFlush = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(atWarning, "0.000 0 I day begins\n0.000 0 W dye low\n");
  EXPECT_EQ(atFlush, "0.000 0 I customer seated\n");
}

TEST(LogTest, NumbersPrintWholeValuesWithoutDecimals) {
  // 0.1f widens to a double slightly above 0.1, so the text has to be rounded to fewer digits than
  // a double holds. 1e20 is whole, yet is expected in exponent form.
  const std::pair<double, const char*> cases[] = {
      {3, "3"}, {-2, "-2"}, {0, "0"}, {2.5, "2.5"}, {0.1f, "0.1"}, {1e20, "1e+20"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(Log::Number(value), text) << value;
}

TEST(LogTest, LinePrefixesReadAsPrintfWritesThem) {
  // Ties of the binary value, values just either side of them, large, tiny and odd values.
  std::vector<double> values = {0,
                                0.0005,
                                0.0015,
                                0.0025,
                                1.0005,
                                2.5e-4,
                                4.9e-4,
                                5.1e-4,
                                1e-300,
                                0.999,
                                0.9995,
                                0.9996,
                                59.9995,
                                119.6375,
                                12345.6785,
                                1e14 + 0.5,
                                9.99e14,
                                1e15,
                                2e15,
                                -0.0,
                                -1.25,
                                std::nan(""),
                                std::numeric_limits<double>::infinity()};
  // A fixed seed repeats the same values on each run with the same standard library, so a failure
  // can be reproduced.
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    // Stays below 2^20 frames, about 17476 seconds at 60 a second. Multiplied by 0.0005, odd
    // counts land next to a rounding tie: 3 gives 0.0015.
    const auto frames = static_cast<double>(random() % (1 << 20));
    values.push_back(frames / 60.0);
    values.push_back(frames * 0.0005);
    values.push_back(std::uniform_real_distribution<double>(0, 700)(random));
  }
  for (const double value : values) {
    // The longest finite text comes from 2e15: 20 characters for the number and 13 for the rest,
    // well within 64.
    char expected[64], actual[64];
    std::snprintf(expected, sizeof expected, "%.3f %llu %c ", value, 123456789ull, 'W');
    const size_t length = Log::Prefix(value, 123456789ull, Log::Level::Warning, actual);
    // Reads the buffer as a C string, so Prefix has to end it with a zero; the length it returns
    // leaves that zero out.
    EXPECT_STREQ(actual, expected) << "for " << value;
    EXPECT_EQ(length, std::strlen(expected));
  }
}

}  // namespace
}  // namespace platform
