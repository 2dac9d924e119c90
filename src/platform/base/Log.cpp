#include "platform/base/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "platform/base/Time.h"

namespace platform {

namespace {
// Lines for standard error wait here, so that a busy day writes them a few kilobytes at a
// time rather than one system call each; warnings and errors go at once.
constexpr size_t kEchoBatch = 8192;

struct LogState {
  FILE* file = nullptr;
  bool echo = true;
  int engineErrors = 0;
  std::function<void(Log::Level, const std::string&)> listener;
  std::string echoed;
  ~LogState() { WriteEcho(); }
  void WriteEcho() {
    if (echoed.empty()) return;
    std::fwrite(echoed.data(), 1, echoed.size(), stderr);
    std::fflush(stderr);
    echoed.clear();
  }
};
LogState& state() {
  static LogState s;
  return s;
}
char LevelLetter(Log::Level level) {
  switch (level) {
    case Log::Level::Info:
      return 'I';
    case Log::Level::Warning:
      return 'W';
    case Log::Level::Error:
      return 'E';
  }
  return 'I';
}
}  // namespace

void Log::Write(Level level, const std::string& message) {
  LogState& s = state();
  char prefix[64];
  std::snprintf(prefix, sizeof prefix, "%.3f %llu %c ", Time::NowPrecise(),
                static_cast<unsigned long long>(Time::FrameCount()), LevelLetter(level));
  if (s.echo) {
    s.echoed += prefix;
    s.echoed += message;
    s.echoed += '\n';
    if (level != Level::Info || s.echoed.size() >= kEchoBatch) s.WriteEcho();
  }
  if (s.file) {
    std::fprintf(s.file, "%s%s\n", prefix, message.c_str());
    // A warning or an error may come just before a crash: it must be on the disk.
    if (level != Level::Info) std::fflush(s.file);
  }
  if (s.listener) s.listener(level, message);
}

void Log::EngineError(const std::string& message) {
  ++state().engineErrors;
  Write(Level::Error, message);
}

bool Log::OpenFile(const std::string& path) {
  CloseFile();
  // Opened without waiting: a FIFO nobody reads would otherwise hold the game at its start
  // (it fails to open instead); one with a reader, or a terminal, takes the log as a file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  state().file = ::fdopen(fd, "w");
  if (!state().file) ::close(fd);
  return state().file != nullptr;
}

void Log::Flush() {
  if (state().file) std::fflush(state().file);
}

void Log::FlushEcho() {
  state().WriteEcho();
}

void Log::CloseFile() {
  state().WriteEcho();
  if (state().file) std::fclose(state().file);
  state().file = nullptr;
}

void Log::SetEchoToStderr(bool echo) {
  state().WriteEcho();
  state().echo = echo;
}
int Log::EngineErrorCount() {
  return state().engineErrors;
}
void Log::ResetCounts() {
  state().engineErrors = 0;
}
void Log::SetListener(std::function<void(Level, const std::string&)> listener) {
  state().listener = std::move(listener);
}

std::string Log::Number(double value) {
  if (std::isfinite(value) && value == std::floor(value) && std::abs(value) < 1e15)
    return std::to_string(static_cast<long long>(value));
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", value);  // as a stream with precision 7 writes it
  return text;
}

}  // namespace platform
