// HostOptions: the flags the drawing hosts read from the command line's extras:
//   --render               draw offscreen in a headless run
//   --size WxH             the picture's size in pixels (headless 1080x1920, window 540x960)
//   --screenshot FILE      write the frame at --screenshot-at T (game seconds, default 0) as
//   --screenshot-at T      a PNG
//   --fullscreen           the window covers the screen
//   --no-vsync             frames are not tied to the display; the game's target frame rate
//                          caps them instead
// Other extras belong to other hosts and are left alone.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct HostOptions {
  bool render = false;
  bool fullscreen = false;
  bool vsync = true;
  int width = 0, height = 0;  // 0: the host's default
  std::string screenshotFile;
  double screenshotAt = 0;
};

// False, with a message in error, for a flag with a bad value.
bool ParseHostOptions(const std::vector<std::string>& extra, HostOptions& out, std::string& error);

}  // namespace platform
