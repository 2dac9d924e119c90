// What the harnesses share: the shipped assets, the game's types registered once, a quiet log
// and a throwaway folder.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "GameTypes.h"
#include "platform/base/Log.h"
#include "platform/scene/TypeRegistry.h"

namespace fuzz {

inline std::string ShippedAssets() {
  return SALON_SOURCE_DIR "/assets";
}

// The engine's and the game's types and the game's checks, registered once; the log stays
// quiet, since every input is meant to be wrong somewhere.
inline void SetUpGame() {
  static const bool done = [] {
    platform::RegisterPlatformTypes();
    salon::RegisterGameTypes();
    platform::Log::SetEchoToStderr(false);
    return true;
  }();
  (void)done;
}

// A folder of its own for the run, under the system's temporary folder.
inline std::string MakeTempDir(const char* name) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace fuzz
