// Files: the engine's one way to the file system. Game code reads assets and writes saves
// only through here, so that the browser build can put preloaded assets and its own save
// storage behind the same calls.
#pragma once

#include <string>
#include <vector>

namespace platform {

class Files {
 public:
  // Reads a whole regular file; a FIFO, device or folder is refused without waiting on it.
  static bool ReadText(const std::string& path, std::string& text, std::string* error = nullptr);
  // Writes to a temporary file of this process's own, flushes it to the disk, then renames
  // it over path, so that a crash leaves either the old file or the new one, never half of
  // one. A path that is not a regular file is left alone.
  static bool WriteTextAtomic(const std::string& path, const std::string& text,
                              std::string* error = nullptr);
  // Appends one line (analytics and similar journals) in one write, after ending a line
  // that an earlier write left unfinished. Only to a regular file.
  static bool AppendLine(const std::string& path, const std::string& line,
                         std::string* error = nullptr);
  // Keeps text as a copy beside path, under the first free name of path.bad, path.bad.1...;
  // returns that name, or empty (with the reason) when it cannot be kept.
  static std::string KeepAside(const std::string& path, const std::string& text,
                               std::string* error = nullptr);
  // True when path is a regular file or does not exist.
  static bool IsRegularOrMissing(const std::string& path);
  static bool Exists(const std::string& path);
  static bool IsDirectory(const std::string& path);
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
