// Prefs: the persistent key-value store of integers (progress, cash, settings). Kept as one
// JSON object in <data-dir>/prefs.json and written atomically on every change. A missing
// file gives defaults; a corrupt one gives defaults too, and a copy is kept aside under the
// first free name of prefs.json.bad, prefs.json.bad.1, ... with a warning, so nothing is lost.
// A value that is not a 32-bit whole number costs only its key. A file that can be neither
// read nor kept aside (a FIFO, say) is never written over: the run keeps progress in memory.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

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

  // The values of a prefs.json text, and the keys whose values are not 32-bit whole
  // numbers; false when the text is not a JSON object at all.
  static bool Parse(const std::string& text, std::map<std::string, int32_t>& values,
                    std::vector<std::string>& badKeys);

 private:
  static void ReadFile();
  static void Save();
};

}  // namespace platform
