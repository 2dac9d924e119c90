#include "platform/base/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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
  const size_t prefixLength = Prefix(
      Time::NowPrecise(), static_cast<unsigned long long>(Time::FrameCount()), level, prefix);
  if (s.echo) {
    s.echoed += prefix;
    s.echoed += message;
    s.echoed += '\n';
    if (level != Level::Info || s.echoed.size() >= kEchoBatch) s.WriteEcho();
  }
  if (s.file) {
    // The bytes of "%s%s\n" without parsing a format for every line.
    std::fwrite(prefix, 1, prefixLength, s.file);
    std::fputs(message.c_str(), s.file);
    std::fputc('\n', s.file);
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

namespace {
// Digits of value, most significant first, at out; returns the end.
char* WriteDigits(unsigned long long value, char* out) {
  char reversed[24];
  int n = 0;
  do {
    reversed[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n > 0) *out++ = reversed[--n];
  return out;
}

// The value in thousandths, rounded as printf rounds: the exact binary value to the nearest,
// a tie to even. False when it does not fit (printf writes those).
bool Thousandths(double value, unsigned long long& out) {
  if (!(value < 1e15)) return false;
  int exponent = 0;
  const double fraction = std::frexp(value, &exponent);  // value = fraction * 2^exponent
  const auto mantissa = static_cast<unsigned long long>(std::ldexp(fraction, 53));
  const int shift = 53 - exponent;  // value = mantissa / 2^shift, and shift >= 3 below 1e15
  if (shift > 63) {                 // under 2^-11: less than half a thousandth
    out = 0;
    return true;
  }
  // mantissa * 1000 < 2^63, so the product is exact.
  const unsigned long long scaled = mantissa * 1000;
  const unsigned long long whole = scaled >> shift;
  const unsigned long long rest = scaled & ((1ull << shift) - 1);
  const unsigned long long half = 1ull << (shift - 1);
  out = whole + ((rest > half || (rest == half && (whole & 1))) ? 1 : 0);
  return true;
}
}  // namespace

size_t Log::Prefix(double seconds, unsigned long long frame, Level level, char* out) {
  unsigned long long thousandths = 0;
  if (!std::signbit(seconds) && Thousandths(seconds, thousandths)) {
    char* at = WriteDigits(thousandths / 1000, out);
    const auto part = static_cast<unsigned>(thousandths % 1000);
    *at++ = '.';
    *at++ = static_cast<char>('0' + part / 100);
    *at++ = static_cast<char>('0' + part / 10 % 10);
    *at++ = static_cast<char>('0' + part % 10);
    *at++ = ' ';
    at = WriteDigits(frame, at);
    *at++ = ' ';
    *at++ = LevelLetter(level);
    *at++ = ' ';
    *at = '\0';
    return static_cast<size_t>(at - out);
  }
  const int n = std::snprintf(out, 64, "%.3f %llu %c ", seconds, frame, LevelLetter(level));
  return n < 0 ? 0 : std::min(static_cast<size_t>(n), size_t{63});
}

std::string Log::Number(double value) {
  if (std::isfinite(value) && value == std::floor(value) && std::abs(value) < 1e15)
    return std::to_string(static_cast<long long>(value));
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", value);  // as a stream with precision 7 writes it
  return text;
}

}  // namespace platform
