// The time of each frame's stages: --frame-times writes one CSV row per frame, and the
// browser's copy is kept in memory.
#include "platform/app/FrameTimes.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../support/TestSupport.h"

namespace platform {
namespace {

using testsupport::TempDir;
using testsupport::TestEngine;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline drops the line ends, and a newline at the end of the text adds no empty line, so the
  // size is the header plus the rows.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const char* const kHeader =
    "frame,time,input,start,physics,update,routines,tweens,late_update,destruction";

TEST(FrameTimesTest, EveryFrameWritesOneRowOfItsStages) {
  TempDir dir;
  EngineConfig config;
  config.frameTimesFile = dir.PathOf("times.csv");
  {
    // The engine lives in an inner block so that it is gone, and its file finished, before the
    // rows are read back.
    TestEngine run(R"({"objects": [{"name": "Beat", "components": {"Pulse": {}}}]})", config);
    ASSERT_TRUE(run.started);
    run.Frames(30);
  }
  const std::vector<std::string> lines = Lines(dir.Read("times.csv"));
  // One header and 30 frames.
  ASSERT_EQ(lines.size(), 31u);
  EXPECT_EQ(lines[0], kHeader);
  // After the frame number and the time in three decimals come eight figures, one for each stage
  // column in kHeader.
  const std::regex row(R"((\d+),(\d+\.\d{3})(,\d+\.\d){8})");
  for (size_t i = 1; i < lines.size(); ++i) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[i], match, row)) << lines[i];
    EXPECT_EQ(std::stoul(match[1]), i);
    // The engine steps 1/60 s a frame. The tolerance covers the rounding to three decimals: frame
    // 1 is at 0.01667 and reads 0.017.
    EXPECT_NEAR(std::stod(match[2]), static_cast<double>(i) / 60, 1e-3);
  }
}

TEST(FrameTimesTest, AFileThatCannotBeWrittenStopsTheStart) {
  EngineConfig config;
  // The folder does not exist, so the file cannot be created. The start has to fail with a logged
  // error instead of running without the times.
  config.frameTimesFile = "/nonexistent-folder/times.csv";
  TestEngine run("{\"objects\": []}", config);
  EXPECT_FALSE(run.started);
  EXPECT_TRUE(run.log.Has(Log::Level::Error, "--frame-times: cannot write"));
}

TEST(FrameTimesTest, DrawnFramesEndWithTheirDrawingAndStayInMemory) {
  FrameTimes times;
  std::string error;
  ASSERT_TRUE(times.Start("", error)) << error;
  // With drawing on, EndLogic no longer completes a row; EndDraw does, once the draw time is
  // known.
  times.SetDrawn(true);
  times.BeginFrame(1, 0.5);
  times.EndStage(FrameStage::Update);
  times.EndLogic();
  EXPECT_TRUE(times.Rows().empty());  // the drawing is still to come
  times.BeginDraw();
  times.EndDraw();
  ASSERT_EQ(times.Rows().size(), 1u);
  const std::vector<std::string> csv = Lines(times.Csv());
  ASSERT_EQ(csv.size(), 2u);
  EXPECT_EQ(csv[0], std::string(kHeader) + ",draw");
  // Nine figures now: the eight stages and the drawing.
  EXPECT_TRUE(std::regex_match(csv[1], std::regex(R"(1,0\.500(,\d+\.\d){9})"))) << csv[1];

  // Only the latest rows are kept, so a long session holds a bounded amount.
  for (uint64_t frame = 2; frame <= FrameTimes::kKeptRows + 5; ++frame) {
    times.BeginFrame(frame, 0);
    times.BeginDraw();
    times.EndDraw();
  }
  EXPECT_EQ(times.Rows().size(), FrameTimes::kKeptRows);
  // Frame 1 and the loop make kKeptRows + 5 rows. The five oldest, frames 1 to 5, have been
  // dropped, which leaves 6 in front.
  EXPECT_EQ(times.Rows().front().frame, 6u);
}

TEST(FrameTimesTest, NothingIsKeptUntilStarted) {
  FrameTimes times;
  // The usual calls without a Start before them must be harmless and record nothing.
  times.BeginFrame(1, 0);
  times.EndStage(FrameStage::Input);
  times.EndLogic();
  EXPECT_FALSE(times.Recording());
  EXPECT_TRUE(times.Rows().empty());
}

}  // namespace
}  // namespace platform
