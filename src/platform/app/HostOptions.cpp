/*
 * Walks the extras once from left to right, storing each known flag in a HostOptions and stepping
 * over the value it takes; a name it does not know is passed over. A second pass then checks that
 * a screenshot time came with a file, which has to wait for the end because the two flags may
 * stand in either order.
 */
#include "platform/app/HostOptions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {

bool ParseHostOptions(const std::vector<std::string>& extra, HostOptions& out, std::string& error) {
  for (size_t i = 0; i < extra.size(); ++i) {
    const std::string& flag = extra[i];
    const bool hasValue = i + 1 < extra.size() && extra[i + 1].rfind("--", 0) != 0;
    const std::string value = hasValue ? extra[i + 1] : std::string();
    if (flag == "--render") {
      out.render = true;
    } else if (flag == "--fullscreen") {
      out.fullscreen = true;
    } else if (flag == "--no-vsync") {
      out.vsync = false;
    } else if (flag == "--size") {
      int w = 0, h = 0;
      char tail = 0;
      // The %c catches text after the height: 1080x1920 converts two items and passes, 1080x1920p
      // converts three and is refused.
      if (!hasValue || std::sscanf(value.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 ||
          h <= 0 || w > 16384 || h > 16384)
        return error = "--size takes the picture's size as WxH, e.g. 1080x1920", false;
      out.width = w;
      out.height = h;
      ++i;
    } else if (flag == "--screenshot") {
      if (!hasValue) return error = "--screenshot needs a file name", false;
      out.screenshotFile = value;
      ++i;
    } else if (flag == "--screenshot-at") {
      char* end = nullptr;
      const double t = hasValue ? std::strtod(value.c_str(), &end) : -1;
      if (!hasValue || !end || *end != '\0' || !std::isfinite(t) || t < 0)
        return error = "--screenshot-at takes a game time in seconds", false;
      out.screenshotAt = t;
      ++i;
    }
  }
  bool atGiven = false;
  for (const std::string& flag : extra) atGiven = atGiven || flag == "--screenshot-at";
  if (atGiven && out.screenshotFile.empty())
    return error = "--screenshot-at needs --screenshot FILE", false;
  return true;
}

}  // namespace platform
