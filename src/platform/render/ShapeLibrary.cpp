/*
 * Loads named mesh shapes from JSON files on first use and answers lookups by name. Each public
 * query ends up calling Read once, which fills shapes_ and collects every complaint in problems_
 * instead of stopping. Check and CheckNames turn those complaints, shapes that do not build and
 * unknown names in a scene into LoadErrors for the caller.
 */
#include "platform/render/ShapeLibrary.h"

#include "platform/base/Files.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/render/ShapeMeshes.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/World.h"

namespace platform {

namespace {
// Shapes refer to nothing: every reference is a mistake, reported like any other.
class ShapeReader : public FieldReader {
 public:
  ShapeReader(std::vector<std::string>& problems, std::string where)
      : problems_(problems), where_(std::move(where)) {}
  void Error(const std::string& message) override { problems_.push_back(where_ + ": " + message); }
  void DeferObject(const void*, const std::string& path,
                   std::function<std::string(GameObject*)>) override {
    // The callback is dropped, so the field stays unset and the mistake is recorded at once.
    Error("a mesh shape cannot refer to \"" + path + "\"");
  }
  GameObject* FindTemplate(const std::string&) override { return nullptr; }
  Asset* FindAsset(const std::string&) override { return nullptr; }

 private:
  // Borrowed from the library, so a reader must not outlive it; Read makes one for each shape.
  std::vector<std::string>& problems_;
  std::string where_;
};
}  // namespace

void ShapeLibrary::Read() {
  // Set before any work, so a missing or broken folder is not read again and its problems are
  // listed once.
  read_ = true;
  for (const std::string& file : Files::List(Files::Join(root_, "meshes"), ".json")) {
    const std::string relative = "meshes/" + file;
    std::string text;
    if (!Files::ReadText(Files::Join(root_, relative), text)) {
      problems_.push_back(relative + ": cannot read the file");
      continue;
    }
    Json j;
    std::vector<LoadError> errors;
    if (!SceneLoader::ParseJson(text, relative, j, errors) || !j.is_object()) {
      for (const LoadError& e : errors) problems_.push_back(e.Text());
      // Text that parses but is not an object, such as a list, leaves errors empty and needs its
      // own message.
      if (errors.empty()) problems_.push_back(relative + ": expected {\"Name\": {parts}, ...}");
      continue;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      ShapeReader reader(problems_, relative + ": " + it.key());
      // The first shape read under a name stays; later ones are reported and skipped.
      if (shapes_.count(it.key())) {
        reader.Error("another mesh shape already has this name");
        continue;
      }
      auto shape = std::make_unique<MeshShape>(it.key());
      ReadFields(StructFields<MeshShape>(), shape.get(), *it, reader, "a mesh shape");
      // Stored even if some fields were reported, so Find can still return a shape that has
      // problems.
      shapes_[it.key()] = std::move(shape);
    }
  }
}

// The library owns the result. Shapes are not removed or replaced once read, so the pointer holds
// for the library's lifetime.
const MeshShape* ShapeLibrary::Find(const std::string& name) {
  if (!read_) Read();
  const auto it = shapes_.find(name);
  return it == shapes_.end() ? nullptr : it->second.get();
}

std::vector<std::string> ShapeLibrary::Names() {
  if (!read_) Read();
  std::vector<std::string> names;
  // The map keeps its keys sorted, so the names come out in order.
  for (const auto& [name, shape] : shapes_) names.push_back(name);
  return names;
}

const std::vector<std::string>& ShapeLibrary::Problems() {
  if (!read_) Read();
  return problems_;
}

void ShapeLibrary::Check(std::vector<LoadError>& errors) {
  // Problems also triggers Read, so it has to run before the loop over shapes_.
  for (const std::string& problem : Problems()) errors.push_back({"meshes", "-", "-", problem});
  for (const auto& [name, shape] : shapes_)
    for (int32_t slot = 0; slot < shape->SlotCount(); ++slot) {
      std::vector<std::string> problems;
      // If a slot's only part is a tube with one path point, two errors result: the part's own
      // message and the one saying the slot draws nothing.
      if (BuildShape(*shape, slot, &problems).indices.empty())
        problems.push_back(name + ": slot " + std::to_string(slot) + " draws nothing");
      for (const std::string& problem : problems) errors.push_back({"meshes", "-", "-", problem});
    }
}

void ShapeLibrary::CheckNames(const World& scene, const std::string& file,
                              std::vector<LoadError>& errors) {
  for (const MeshRenderer* renderer : scene.FindObjectsOfType<MeshRenderer>(true)) {
    const std::string& mesh = renderer->mesh;
    // "@Lamp" looks up "Lamp"; an empty mesh name or one without the "@" is not checked here.
    if (!mesh.empty() && mesh.front() == '@' && !Find(mesh.substr(1)))
      errors.push_back({file, renderer->Owner().Path(), "MeshRenderer.mesh",
                        "no mesh shape named \"" + mesh.substr(1) + "\" under meshes/"});
  }
}

}  // namespace platform
