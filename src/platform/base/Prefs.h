// Prefs: the persistent key-value store of integers (progress, cash, settings). Kept as one
// JSON object in <data-dir>/prefs.json and written atomically on every change. A missing
// file gives defaults; a corrupt one gives defaults too, and is kept aside as
// prefs.json.bad with a warning, so nothing is lost.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace platform {

class Prefs {
 public:
  // Uses dataDir (created if needed) and reads its prefs.json.
  static void Open(const std::string& dataDir);
  // Forgets everything in memory (tests).
  static void Close();
  static const std::string& DataDir();
  // The default data folder: $XDG_DATA_HOME/salon, else ~/.local/share/salon.
  static std::string DefaultDataDir();

  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
  static void SetInt(const std::string& key, int32_t value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);

 private:
  static void Save();
};

}  // namespace platform
