// FrameTimes: the wall time each stage of each frame took, in microseconds, for
// `--frame-times FILE` and the browser's `window.salon.frameTimes()`. Nothing is timed until
// Start: a run that does not ask pays one branch per stage.
//
// One CSV row per frame:
//   frame,time,input,start,physics,update,routines,tweens,late_update,destruction[,draw]
// time is the game time (3 decimals), every stage in microseconds (1 decimal); the draw
// column is there when the host draws. The engine times the stages of Engine::Frame (the
// clock goes with input; snapshots and scene loads are in no stage); the host times its
// drawing between BeginDraw and EndDraw. Rows go to a file as they end, or are kept in
// memory (the latest kKeptRows) for Csv().
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>

namespace platform {

enum class FrameStage : uint8_t {
  Input,
  Start,
  Physics,
  Update,
  Routines,
  Tweens,
  LateUpdate,
  Destruction,
  Draw,
};
inline constexpr size_t kFrameStageCount = 9;

class FrameTimes {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr size_t kKeptRows = 36000;  // ten minutes at 60 frames a second

  struct Row {
    uint64_t frame = 0;
    double time = 0;
    std::array<float, kFrameStageCount> micros{};
  };

  FrameTimes() = default;
  ~FrameTimes();
  FrameTimes(const FrameTimes&) = delete;
  FrameTimes& operator=(const FrameTimes&) = delete;

  // Starts timing; rows go to path as they end (false, with the reason, when it cannot be
  // written), or with an empty path stay in memory.
  bool Start(const std::string& path, std::string& error);
  bool Recording() const { return recording_; }
  // The host draws every frame: rows get a draw column and end with EndDraw. Set before
  // the first frame.
  void SetDrawn(bool drawn) { drawn_ = drawn; }
  bool Drawn() const { return drawn_; }

  // --- the engine, once per frame, stages in order
  void BeginFrame(uint64_t frame, double time) {
    if (!recording_) return;
    row_ = Row{frame, time, {}};
    pending_ = true;
    lap_ = Clock::now();
  }
  // The time since the last mark goes to stage (a stage may be marked more than once).
  void EndStage(FrameStage stage) {
    if (!recording_) return;
    const Clock::time_point now = Clock::now();
    row_.micros[static_cast<size_t>(stage)] +=
        std::chrono::duration<float, std::micro>(now - lap_).count();
    lap_ = now;
  }
  // Restarts the lap without charging a stage (after work that belongs to none).
  void Skip() {
    if (recording_) lap_ = Clock::now();
  }
  // The frame's logic is over: the row ends here unless the host draws.
  void EndLogic() {
    if (recording_ && !drawn_) Commit();
  }

  // --- the host, around its drawing of the frame
  void BeginDraw() { Skip(); }
  void EndDraw() {
    if (!recording_ || !drawn_) return;
    EndStage(FrameStage::Draw);
    Commit();
  }

  // Rows kept in memory (none when they go to a file).
  const std::deque<Row>& Rows() const { return rows_; }
  // The header and the rows kept, as the file would hold them.
  std::string Csv() const;
  std::string Header() const;
  std::string Format(const Row& row) const;
  // Ends the row of a frame left undrawn (the run stopped), and closes the file.
  void Finish();

 private:
  void Commit();

  bool recording_ = false;
  bool drawn_ = false;
  bool headerWritten_ = false;
  bool pending_ = false;  // a frame has begun and its row has not ended
  FILE* file_ = nullptr;
  Row row_;
  Clock::time_point lap_;
  std::deque<Row> rows_;
};

}  // namespace platform
