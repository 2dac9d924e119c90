// ShapeLibrary: the mesh shapes described in <assets>/meshes/*.json, read the first time one
// is asked for (so only a run that draws ever reads them). Each file holds
// {"Name": {"parts": [...]}, ...}; a name is unique across the files.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/MeshShape.h"

namespace platform {

class World;
struct LoadError;

class ShapeLibrary {
 public:
  explicit ShapeLibrary(std::string assetsRoot) : root_(std::move(assetsRoot)) {}

  // The shape called name, or null.
  const MeshShape* Find(const std::string& name);
  std::vector<std::string> Names();
  // What was wrong in the files, one line each: "meshes/FILE.json: Name: what".
  const std::vector<std::string>& Problems();

  // For --validate: the files' problems and every shape's parts that do not build.
  void Check(std::vector<LoadError>& errors);
  // For --validate: every renderer of the scene that names a shape ("@Name") names one here.
  void CheckNames(const World& scene, const std::string& file, std::vector<LoadError>& errors);

 private:
  void Read();

  std::string root_;
  bool read_ = false;
  std::map<std::string, std::unique_ptr<MeshShape>> shapes_;
  std::vector<std::string> problems_;
};

}  // namespace platform
