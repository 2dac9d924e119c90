// Screenshot: a frame written to a PNG file, and the rule for which frame: the first one
// drawn at or after the requested game time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes RGBA rows (top row first) as a PNG; false with the reason logged.
bool WritePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba);

class ScreenshotRequest {
 public:
  ScreenshotRequest() = default;
  ScreenshotRequest(std::string file, double at) : file_(std::move(file)), at_(at) {}
  bool Wanted() const { return !file_.empty(); }
  // True once, for the first frame drawn at or after the time.
  bool Due(double now) const { return Wanted() && !taken_ && now + 1e-9 >= at_; }
  bool Taken() const { return taken_; }
  // Writes the frame's pixels; marks the request done either way.
  bool Take(int width, int height, const std::vector<uint8_t>& rgba);

 private:
  std::string file_;
  double at_ = 0;
  bool taken_ = false;
};

}  // namespace platform
