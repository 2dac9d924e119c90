// AssetDatabase: everything a scene refers to by name ("@name"): templates (object trees
// copied into scenes), and asset libraries such as materials and sprites. Templates are
// loaded from <assets>/templates/<name>.json on first use and kept as prototypes in a World
// that never runs; asset libraries are JSON files under <assets>/<folder>/ holding
// {"Name": {fields...}, ...}, one folder per asset type.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Asset.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"

namespace platform {

// One problem found while loading: shown as "file: object/path: field: what is wrong".
struct LoadError {
  std::string file;
  std::string object;
  std::string field;
  std::string message;
  std::string Text() const;
};

struct AssetTypeInfo {
  std::string folder;
  std::string kind;
  std::function<std::unique_ptr<Asset>(const std::string& name)> create;
  void* (*cast)(Asset*) = nullptr;
  std::vector<FieldInfo> fields;
};

class AssetDatabase {
 public:
  explicit AssetDatabase(std::string root);
  ~AssetDatabase();

  const std::string& Root() const { return root_; }
  std::string PathOf(const std::string& relative) const;

  // Asset types, registered once at start-up like component types.
  template <class T>
  static void RegisterType(const std::string& folder) {
    FieldBuilder<T> builder;
    T::Declare(builder);
    AssetTypeInfo info;
    info.folder = folder;
    info.kind = T::kKind;
    info.create = [](const std::string& name) -> std::unique_ptr<Asset> {
      return std::make_unique<T>(name);
    };
    info.cast = [](Asset* a) -> void* { return static_cast<T*>(a); };
    info.fields = std::move(builder.Fields());
    for (const AssetTypeInfo& known : Types())
      if (known.folder == folder) return;
    Types().push_back(std::move(info));
  }
  static std::vector<AssetTypeInfo>& Types();

  // Reads every asset library; problems are appended to errors.
  void LoadLibraries(std::vector<LoadError>& errors);
  // The template named name (loading it on first use), or null.
  GameObject* Template(const std::string& name, std::vector<LoadError>& errors);
  // Names of the template files under <assets>/templates.
  std::vector<std::string> TemplateNames() const;
  // A prototype's reference name: "@Template" for a template root, "@Template/Child" below.
  std::string PrototypeName(const GameObject& prototype) const;

  Asset* Find(const std::string& name) const;
  template <class T>
  T* Find(const std::string& name) const {
    return dynamic_cast<T*>(Find(name));
  }
  // Adds an asset made by code (pictures drawn at load time); replaces one of the same name.
  Asset* Add(std::unique_ptr<Asset> asset);
  template <class T>
  std::vector<T*> All() const {
    std::vector<T*> out;
    for (const auto& [name, asset] : assets_)
      if (auto* t = dynamic_cast<T*>(asset.get())) out.push_back(t);
    return out;
  }

  World& Prototypes() { return prototypes_; }

 private:
  std::string root_;
  World prototypes_{World::Kind::Prototypes, "templates"};
  std::map<std::string, GameObject*> templates_;
  std::map<const GameObject*, std::string> templateNames_;
  std::map<std::string, std::unique_ptr<Asset>> assets_;
  std::vector<std::string> loadingTemplates_;
};

}  // namespace platform
