/*
 * Checks a frame's pixels, writes them as a PNG and records that a request has had its attempt.
 */
#include "platform/render/Screenshot.h"

#include <stb_image_write.h>

#include "platform/base/Log.h"

namespace platform {

bool WritePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba) {
  // Widened before multiplying, so a large size does not overflow int; 2 x 2 needs 16 bytes.
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::EngineError("screenshot " + file + ": no picture to write");
    return false;
  }
  if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
    Log::EngineError("screenshot " + file + ": cannot write the file");
    return false;
  }
  return true;
}

bool ScreenshotRequest::Take(int width, int height, const std::vector<uint8_t>& rgba) {
  // Set before the write, so Due stays false even after a failure.
  taken_ = true;
  const bool ok = WritePng(file_, width, height, rgba);
  if (ok) Log::Info("Screenshot " + file_);
  return ok;
}

}  // namespace platform
