// Files: the engine's one way to the file system. Game code reads assets and writes saves
// only through here, so that the browser build can put preloaded assets and its own save
// storage behind the same calls.
#pragma once

#include <string>
#include <vector>

namespace platform {

class Files {
 public:
  static bool ReadText(const std::string& path, std::string& text);
  // Writes to a temporary file, flushes it to the disk, then renames it over path, so that a
  // crash leaves either the old file or the new one, never half of one.
  static bool WriteTextAtomic(const std::string& path, const std::string& text,
                              std::string* error = nullptr);
  // Appends one line (analytics and similar journals).
  static bool AppendLine(const std::string& path, const std::string& line,
                         std::string* error = nullptr);
  static bool Exists(const std::string& path);
  static bool Rename(const std::string& from, const std::string& to);
  static bool CreateDirectories(const std::string& path);
  // Files under dir (relative to dir, with '/' separators) whose names end in extension,
  // sorted, searched recursively.
  static std::vector<std::string> List(const std::string& dir, const std::string& extension);
  // The folder of the running executable, or empty if unknown.
  static std::string ExecutableDir();
  static std::string Join(const std::string& a, const std::string& b);
  // "scenes/Level01.json" -> "Level01"
  static std::string Stem(const std::string& path);
};

}  // namespace platform
