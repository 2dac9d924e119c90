// Asset: shared data that scene objects refer to by name ("@name" in scene files):
// materials, sprites and the like. Assets live in the AssetDatabase, outside any scene.
#pragma once

#include <string>

#include "platform/scene/Object.h"

namespace platform {

class Asset : public Object {
 public:
  explicit Asset(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  virtual const char* Kind() const = 0;

 private:
  std::string name_;
};

}  // namespace platform
