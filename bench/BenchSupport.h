// A throwaway assets folder for the engine benchmarks, removed with its contents.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace benchsupport {

// Creates a uniquely named directory under the system temp path, lets a benchmark fill it through
// Write, and deletes the tree on destruction; copying is disabled so that two objects never delete
// one folder.
class TempAssets {
 public:
  TempAssets() {
    std::string pattern = (std::filesystem::temp_directory_path() / "salon-bench-XXXXXX").string();
    // mkdtemp rewrites the X characters in place, so path_ copies the finished name.
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempAssets() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  const std::string& Path() const { return path_; }
  void Write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path full = std::filesystem::path(path_) / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << text;
  }

 private:
  std::string path_;
};

}  // namespace benchsupport
