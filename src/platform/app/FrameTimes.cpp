/*
 * Writes the timed rows as CSV, either to a file as each frame ends or into a bounded queue in
 * memory. Commit ends a row, and Finish commits one still open before closing the file; both Start
 * and the destructor go through Finish.
 */
#include "platform/app/FrameTimes.h"

#include <cerrno>
#include <cstring>

namespace platform {

namespace {
// In the order of FrameStage, whose values index this table. Draw must stay last, because undrawn
// runs leave out the column by stopping one short.
constexpr const char* kStageNames[kFrameStageCount] = {
    "input",  "start",       "physics",     "update", "routines",
    "tweens", "late_update", "destruction", "draw",
};
}  // namespace

FrameTimes::~FrameTimes() {
  Finish();
}

bool FrameTimes::Start(const std::string& path, std::string& error) {
  Finish();
  if (!path.empty()) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
      error = "cannot write " + path + ": " + std::strerror(errno);
      return false;
    }
  }
  rows_.clear();
  headerWritten_ = false;
  pending_ = false;
  recording_ = true;
  return true;
}

std::string FrameTimes::Header() const {
  std::string header = "frame,time";
  const size_t stages = drawn_ ? kFrameStageCount : kFrameStageCount - 1;
  for (size_t i = 0; i < stages; ++i) header += std::string(",") + kStageNames[i];
  return header;
}

std::string FrameTimes::Format(const Row& row) const {
  char text[32];
  std::snprintf(text, sizeof text, "%llu,%.3f", static_cast<unsigned long long>(row.frame),
                row.time);
  std::string line = text;
  const size_t stages = drawn_ ? kFrameStageCount : kFrameStageCount - 1;
  for (size_t i = 0; i < stages; ++i) {
    std::snprintf(text, sizeof text, ",%.1f", static_cast<double>(row.micros[i]));
    line += text;
  }
  return line;
}

std::string FrameTimes::Csv() const {
  std::string csv = Header() + "\n";
  for (const Row& row : rows_) csv += Format(row) + "\n";
  return csv;
}

void FrameTimes::Commit() {
  // Cleared so that Finish does not write the same row again.
  pending_ = false;
  if (file_) {
    // The header waits for the first row because its columns depend on SetDrawn, which may be
    // called after Start.
    if (!headerWritten_) std::fprintf(file_, "%s\n", Header().c_str());
    headerWritten_ = true;
    std::fprintf(file_, "%s\n", Format(row_).c_str());
    return;
  }
  if (rows_.size() == kKeptRows) rows_.pop_front();
  rows_.push_back(row_);
}

void FrameTimes::Finish() {
  if (recording_ && pending_) Commit();
  if (file_) {
    // A run that ended without a row still leaves a file with its header.
    if (!headerWritten_) std::fprintf(file_, "%s\n", Header().c_str());
    std::fclose(file_);
    file_ = nullptr;
  }
  recording_ = false;
}

}  // namespace platform
