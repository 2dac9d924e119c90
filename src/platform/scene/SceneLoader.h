// SceneLoader: builds scene and template files into objects.
//
// A scene file is {"objects": [object, ...]}; a template file is one object. An object:
//   {
//     "name": "Table1",
//     "template": "@Table",            // optional: a copy of a template...
//     "overrides": {"Chair": {...}},   // ...with changes to objects inside the copy
//     "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z] | s,
//     "components": {"TypeName": {"field": value, "enabled": false}, ...},
//     "children": [object, ...]
//   }
// An override entry takes "active", "position", "rotation", "scale" and "components".
// References are paths from the top of the file ("Salon/Table1/Zone"; in a template "." is
// its root) or "@name" for assets and templates. Problems never stop the load: each is
// reported as "file: object/path: field: what is wrong" and the value keeps its default.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Assets.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"

namespace platform {

class SceneLoader {
 public:
  explicit SceneLoader(AssetDatabase& assets) : assets_(assets) {}

  // Builds the scene file (a path relative to the assets folder) into world, which should be
  // loading (World::BeginLoading). False when the file is missing or not JSON at all.
  bool LoadScene(const std::string& relativePath, World& world, std::vector<LoadError>& errors);
  // Builds a template file into the prototypes World; null when it cannot be read.
  GameObject* LoadTemplate(const std::string& relativePath, World& prototypes,
                           std::vector<LoadError>& errors);

  // The same from text already read; relativePath names it in problems.
  bool LoadSceneText(const std::string& text, const std::string& relativePath, World& world,
                     std::vector<LoadError>& errors);
  GameObject* LoadTemplateText(const std::string& text, const std::string& relativePath,
                               World& prototypes, std::vector<LoadError>& errors);

  // Parses JSON text; on failure, reports the line and column.
  static bool ParseJson(const std::string& text, const std::string& file, Json& out,
                        std::vector<LoadError>& errors);

 private:
  AssetDatabase& assets_;
};

}  // namespace platform
