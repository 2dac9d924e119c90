#include "platform/base/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {
// Opens path for reading only when it is a regular file: a FIFO, a device or a folder would
// block the game or never end. O_NONBLOCK keeps the open itself from waiting on a FIFO.
int OpenRegular(const std::string& path, int flags, std::string* error, mode_t mode = 0644) {
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
  if (fd < 0) {
    if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (error) *error = path + " is not a regular file";
    ::close(fd);
    return -1;
  }
  // Regular files never block; later writes go as usual (reads ignore the flag on them).
  if ((flags & O_ACCMODE) != O_RDONLY) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}
}  // namespace

bool Files::ReadText(const std::string& path, std::string& text, std::string* error) {
  const int fd = OpenRegular(path, O_RDONLY, error);
  if (fd < 0) return false;
  std::string out;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      if (error) *error = "cannot read " + path + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (got == 0) break;
    out.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  text = std::move(out);
  return true;
}

bool Files::IsRegularOrMissing(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return errno == ENOENT;
  return S_ISREG(info.st_mode);
}

bool Files::WriteTextAtomic(const std::string& path, const std::string& text, std::string* error) {
  if (!IsRegularOrMissing(path)) {
    if (error) *error = "cannot replace " + path + ": it is not a regular file";
    return false;
  }
  // A name of this process's own, so that two games sharing a folder never write one file.
  static unsigned counter = 0;
  const std::string temporary =
      path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++counter);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = "cannot write " + temporary + ": " + std::strerror(errno);
    return false;
  }
  bool ok = WriteAll(fd, text.data(), text.size());
  // On the disk before the rename, or a crash could leave an empty file under the real name.
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    if (error) *error = "cannot write " + temporary + ": " + std::strerror(errno);
    std::remove(temporary.c_str());
    return false;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    if (error) *error = "cannot replace " + path + ": " + std::strerror(errno);
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

bool Files::AppendLine(const std::string& path, const std::string& line, std::string* error) {
  const int fd = OpenRegular(path, O_RDWR | O_APPEND | O_CREAT, error);
  if (fd < 0) return false;
  // A line cut short earlier (a full disk) is ended first, so that this record stands alone.
  std::string record;
  record.reserve(line.size() + 2);
  struct stat info {};
  char last = '\n';
  if (::fstat(fd, &info) == 0 && info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) == 1 &&
      last != '\n')
    record += '\n';
  record += line;
  record += '\n';
  // One write of the whole record: readers never see two records glued together.
  bool ok = WriteAll(fd, record.data(), record.size());
  if (!ok && error) *error = "cannot write " + path + ": " + std::strerror(errno);
  if (::close(fd) != 0 && ok) {
    ok = false;
    if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
  }
  return ok;
}

std::string Files::KeepAside(const std::string& path, const std::string& text, std::string* error) {
  // path.bad, then path.bad.1, path.bad.2...: an earlier copy is never overwritten.
  for (int n = 0; n < 1000; ++n) {
    const std::string aside = path + ".bad" + (n == 0 ? "" : "." + std::to_string(n));
    const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      if (error) *error = "cannot write " + aside + ": " + std::strerror(errno);
      return {};
    }
    bool ok = WriteAll(fd, text.data(), text.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
      if (error) *error = "cannot write " + aside + ": " + std::strerror(errno);
      std::remove(aside.c_str());
      return {};
    }
    return aside;
  }
  if (error) *error = "too many copies of " + path + " kept aside already";
  return {};
}

bool Files::Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool Files::IsDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool Files::Rename(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool Files::CreateDirectories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

std::vector<std::string> Files::List(const std::string& dir, const std::string& extension) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    if (name.size() < extension.size() ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
      continue;
    // The names below dir, taken from the path the walk built: no symbolic link is resolved
    // (fs::relative would resolve every part of both paths, a system call each).
    const fs::path& path = it->path();
    auto part = path.end();
    for (int up = 0; up <= it.depth() && part != path.begin(); ++up) --part;
    fs::path relative;
    for (; part != path.end(); ++part) relative /= *part;
    out.push_back(relative.generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string Files::ExecutableDir() {
#if defined(__linux__)
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) return self.parent_path().string();
#endif
  return {};
}

std::string Files::Join(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a.back() == '/' ? a + b : a + "/" + b;
}

std::string Files::Stem(const std::string& path) {
  return fs::path(path).stem().string();
}

}  // namespace platform
