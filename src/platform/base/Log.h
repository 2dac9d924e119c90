// Log: the engine log. Every line goes to standard error and, with --log FILE, to FILE as
//   <game time, 3 decimals> <frame> <I|W|E> <message>
// Lines for standard error are gathered and written a few kilobytes at a time, at once for a
// warning or an error, and at the end of the run (FlushEcho writes them now).
// Errors the engine itself reports (bad scene data, a failed write) are counted apart from
// the game's own error lines: a headless run exits non-zero only for the former.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace platform {

class Log {
 public:
  enum class Level { Info, Warning, Error };

  static void Info(const std::string& message) { Write(Level::Info, message); }
  static void Warning(const std::string& message) { Write(Level::Warning, message); }
  static void Error(const std::string& message) { Write(Level::Error, message); }
  // An error of the engine's own (counted for the exit status).
  static void EngineError(const std::string& message);
  static void EngineWarning(const std::string& message) { Write(Level::Warning, message); }

  static void Write(Level level, const std::string& message);

  // Opens FILE for the copy of every line; false if it cannot be opened.
  static bool OpenFile(const std::string& path);
  static void CloseFile();
  // Hands the file's buffered lines to the system (the engine does it every frame; warnings
  // and errors go at once).
  static void Flush();
  // Writes the lines gathered for standard error (hosts that show a window do it every
  // frame, so that a player running from a terminal sees them as they come).
  static void FlushEcho();
  static void SetEchoToStderr(bool echo);
  static int EngineErrorCount();
  static void ResetCounts();
  // Sees every line (tests use it to read what was logged).
  static void SetListener(std::function<void(Level, const std::string&)> listener);
  // The text of a number as the log shows it: whole numbers without decimals.
  static std::string Number(double value);
  // Writes a line's prefix, "<seconds with 3 decimals> <frame> <level letter> ", exactly as
  // printf's "%.3f %llu %c " would, without its cost (a busy day logs thousands of lines).
  // Returns the length written; out needs 64 chars.
  static size_t Prefix(double seconds, unsigned long long frame, Level level, char* out);
};

}  // namespace platform
