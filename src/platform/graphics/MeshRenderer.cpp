/*
 * Hands out a renderer's materials, cloning a shared one the first time its slot is asked for by
 * GetMaterial(). The clones are owned by instances_, while materials only refers to them.
 */
#include "platform/graphics/MeshRenderer.h"

namespace platform {

Material* MeshRenderer::SharedMaterial() const {
  return materials.empty() ? nullptr : materials.front().Get();
}

Material* MeshRenderer::GetMaterial() {
  return GetMaterial(0);
}

Material* MeshRenderer::GetMaterial(size_t slot) {
  if (slot >= materials.size()) materials.resize(slot + 1);
  Material* current = materials[slot].Get();
  for (const auto& instance : instances_)
    if (instance.get() == current) return current;  // already this renderer's own
  // An empty slot gets a plain default material, so the result is never null.
  std::unique_ptr<Material> instance =
      current ? current->Clone() : std::make_unique<Material>("Default (Instance)");
  Material* made = instance.get();
  instances_.push_back(std::move(instance));
  materials[slot] = made;
  return made;
}

void MeshRenderer::SetMaterial(Material* material) {
  if (materials.empty()) materials.resize(1);
  materials[0] = material;
}

}  // namespace platform
