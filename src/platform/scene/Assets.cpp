/*
 * Fills one name-keyed map of assets from JSON libraries and loads template trees on demand into a
 * prototype world. LoadLibraries walks the registered types and their files, creating each asset
 * and passing its fields through a LibraryReader, which sends references back to Find and Template
 * and gathers problems in the caller's list. Types must therefore be registered before
 * LoadLibraries runs. Template also records each root's name, which PrototypeName reads to turn an
 * object back into a reference.
 */
#include "platform/scene/Assets.h"

#include <algorithm>

#include "platform/base/Files.h"
#include "platform/scene/SceneLoader.h"

namespace platform {

// Empty parts become "-", so the layout stays the same: file "a.json" with only the message "bad"
// gives "a.json: -: -: bad".
std::string LoadError::Text() const {
  return file + ": " + (object.empty() ? "-" : object) + ": " + (field.empty() ? "-" : field) +
         ": " + message;
}

std::vector<AssetTypeInfo>& AssetDatabase::Types() {
  static std::vector<AssetTypeInfo> types;
  return types;
}

AssetDatabase::AssetDatabase(std::string root) : root_(std::move(root)) {}

AssetDatabase::~AssetDatabase() = default;

std::string AssetDatabase::PathOf(const std::string& relative) const {
  return Files::Join(root_, relative);
}

namespace {
// Asset files resolve nothing but other assets.
class LibraryReader : public FieldReader {
 public:
  LibraryReader(AssetDatabase& assets, std::string file, std::vector<LoadError>& errors)
      : assets_(assets), file_(std::move(file)), errors_(errors) {}
  // Where the reading stands: LoadLibraries updates these as it moves along, and Error stamps them
  // on the problem.
  std::string object, field;
  void Error(const std::string& message) override {
    errors_.push_back({file_, object, field, message});
  }
  void DeferObject(const void*, const std::string& path,
                   std::function<std::string(GameObject*)>) override {
    Error("an asset cannot refer to the scene object \"" + path + "\"");
  }
  GameObject* FindTemplate(const std::string& name) override {
    return assets_.Template(name, errors_);
  }
  // Sees only assets stored so far, so an asset can refer to earlier types, files or entries, but
  // not to itself or later ones.
  Asset* FindAsset(const std::string& name) override { return assets_.Find(name); }

 private:
  AssetDatabase& assets_;
  std::string file_;
  std::vector<LoadError>& errors_;
};
}  // namespace

void AssetDatabase::LoadLibraries(std::vector<LoadError>& errors) {
  for (const AssetTypeInfo& type : Types()) {
    for (const std::string& file : Files::List(PathOf(type.folder), ".json")) {
      const std::string relative = type.folder + "/" + file;
      std::string text;
      if (!Files::ReadText(PathOf(relative), text)) {
        errors.push_back({relative, "-", "-", "cannot read the file"});
        continue;
      }
      Json j;
      if (!SceneLoader::ParseJson(text, relative, j, errors)) continue;
      if (!j.is_object()) {
        errors.push_back({relative, "-", "-", "expected {\"Name\": {fields}, ...}"});
        continue;
      }
      LibraryReader reader(*this, relative, errors);
      for (auto it = j.begin(); it != j.end(); ++it) {
        reader.object = it.key();
        reader.field = "-";
        // All asset types share one set of names, and the first holder keeps the name.
        if (assets_.count(it.key())) {
          reader.Error("another asset already has this name");
          continue;
        }
        std::unique_ptr<Asset> asset = type.create(it.key());
        if (!it->is_object()) {
          reader.Error("expected an object of fields");
          continue;
        }
        for (auto field = it->begin(); field != it->end(); ++field) {
          reader.field = field.key();
          auto info = std::find_if(type.fields.begin(), type.fields.end(),
                                   [&](const FieldInfo& f) { return f.name == field.key(); });
          if (info == type.fields.end()) {
            // A bad or unknown field does not cost the asset: the remaining fields are still read
            // and the asset is stored.
            reader.Error("unknown field of a " + type.kind);
            continue;
          }
          info->read(type.cast(asset.get()), *field, reader);
        }
        assets_[it.key()] = std::move(asset);
      }
    }
  }
}

GameObject* AssetDatabase::Template(const std::string& name, std::vector<LoadError>& errors) {
  if (auto it = templates_.find(name); it != templates_.end()) return it->second;
  const std::string relative = "templates/" + name + ".json";
  // Names still being loaded form a stack. If loading A asks for B and B asks for A, the stack
  // holds A and B, so the second request for A stops here instead of recursing forever.
  if (std::find(loadingTemplates_.begin(), loadingTemplates_.end(), name) !=
      loadingTemplates_.end()) {
    errors.push_back({relative, "-", "-", "the template contains a copy of itself"});
    return nullptr;
  }
  // A missing file gives null without an error, so reporting it is left to the caller.
  if (!Files::Exists(PathOf(relative))) return nullptr;
  loadingTemplates_.push_back(name);
  SceneLoader loader(*this);
  GameObject* root = loader.LoadTemplate(relative, prototypes_, errors);
  loadingTemplates_.pop_back();
  // A failed load is not remembered: the next request reads the file again and can append its
  // errors again.
  if (!root) return nullptr;
  templates_[name] = root;
  templateNames_[root] = name;
  return root;
}

std::vector<std::string> AssetDatabase::TemplateNames() const {
  std::vector<std::string> names;
  // Drops the five characters of ".json": "chair.json" becomes "chair".
  for (const std::string& file : Files::List(PathOf("templates"), ".json"))
    names.push_back(file.substr(0, file.size() - 5));
  return names;
}

std::string AssetDatabase::PrototypeName(const GameObject& prototype) const {
  std::string suffix;
  // Climbs until it meets a recorded template root, whose template name stands in for its object
  // name. Leg under Seat in template Chair builds "/Leg", then "/Seat/Leg", and returns
  // "@Chair/Seat/Leg".
  for (const GameObject* o = &prototype; o; o = o->Parent()) {
    if (auto it = templateNames_.find(o); it != templateNames_.end())
      return "@" + it->second + suffix;
    suffix = "/" + o->Name() + suffix;
  }
  return "@?" + suffix;
}

Asset* AssetDatabase::Find(const std::string& name) const {
  auto it = assets_.find(name);
  return it == assets_.end() ? nullptr : it->second.get();
}

Asset* AssetDatabase::Add(std::unique_ptr<Asset> asset) {
  Asset* added = asset.get();
  // Replacing an asset destroys the old one, so pointers to it obtained earlier must no longer be
  // used.
  assets_[asset->Name()] = std::move(asset);
  return added;
}

}  // namespace platform
