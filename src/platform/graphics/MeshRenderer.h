// MeshRenderer: draws a mesh on its object with its materials. The mesh is a built-in shape
// ("box", "roundedBox", "cylinder", "cone", "sphere", "capsule", "torus", "plane", "quad")
// a glTF file under assets ("models/chair.gltf"), or a mesh shape described as data
// ("@HairBob", from assets/meshes/*.json; see MeshShape.h). Built-in
// shapes fill the 1 x 1 x 1 box around the object's origin (Meshes.h gives each one's size);
// a glTF model's parts and a shape's slots take material slots in order, each drawn in its
// slot's colour (times a glTF model's base colour).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Material.h"
#include "platform/scene/Component.h"

namespace platform {

class MeshRenderer : public Component {
  SALON_COMPONENT(MeshRenderer)
 public:
  std::string mesh = "box";
  std::vector<Ref<Material>> materials;
  bool castShadows = true;

  template <class F>
  static void Declare(F& f) {
    f.Field("mesh", &MeshRenderer::mesh);
    f.Field("materials", &MeshRenderer::materials);
    f.Field("castShadows", &MeshRenderer::castShadows);
  }

  // The first material as assigned (shared with other renderers).
  Material* SharedMaterial() const;
  // The renderer's own instance of its first material, made on first use; changing it
  // changes only this renderer.
  Material* GetMaterial();
  // Material slot i's own instance (slot 0 is GetMaterial()).
  Material* GetMaterial(size_t slot);
  // Puts material in slot 0 (as it is: shared, not copied).
  void SetMaterial(Material* material);

 private:
  std::vector<std::unique_ptr<Material>> instances_;
};

}  // namespace platform
