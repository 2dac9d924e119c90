/*
 * Turns a mesh name into GPU buffers on first use and hands out the same model afterwards.
 * MeshCache::Get tries a name starting with '@' as a mesh shape, any other name as a built-in
 * primitive and then, unless SALON_NO_GLTF is set, as a glTF file under root_. Each way ends in
 * GpuMesh, whose constructor uploads the vertices and indices, so the first Get of a name needs a
 * current GL context.
 */
#include "platform/render/MeshCache.h"

#include <cstddef>

#include "platform/base/Files.h"
#include "platform/base/Log.h"
#ifndef SALON_NO_GLTF
#include "platform/render/GltfLoader.h"
#endif
#include "platform/render/ShapeMeshes.h"

namespace platform {

GpuMesh::GpuMesh(const MeshData& data)
    : vao_(gl::MakeVertexArray()),
      vertices_(gl::MakeBuffer()),
      indices_(gl::MakeBuffer()),
      indexCount_(static_cast<GLsizei>(data.indices.size())),
      boundsMin_(data.boundsMin),
      boundsMax_(data.boundsMax) {
  glBindVertexArray(vao_.Id());
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.Id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  // The vertex array remembers this binding, so it must be made while the array is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.Id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
               GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  // Takes its data from the buffer bound to GL_ARRAY_BUFFER at this moment, so vertices_ has to be
  // bound already.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
  // Locations 3..11 take one value per instance; the renderer points them at its instance
  // buffer for each batch.
  for (GLuint location = 3; location <= 11; ++location) {
    glEnableVertexAttribArray(location);
    glVertexAttribDivisor(location, 1);
  }
  // Unbound so that a later index buffer binding does not replace the one stored in this array.
  glBindVertexArray(0);
}

const GpuModel* MeshCache::Get(const std::string& name) {
  if (auto it = models_.find(name); it != models_.end()) return it->second.get();
  // A reference to the cache's own entry: filling model stores the result, and the cache keeps
  // owning what the returned pointer leads to.
  std::unique_ptr<GpuModel>& model = models_[name];
  if (!name.empty() && name.front() == '@') {
    const MeshShape* shape = shapes_.Find(name.substr(1));
    // Told once, at the first '@' name, and before the missing-shape warning that such a problem
    // may explain.
    if (!shapeProblemsTold_) {
      shapeProblemsTold_ = true;
      for (const std::string& problem : shapes_.Problems()) Log::EngineWarning(problem);
    }
    if (!shape) {
      Log::EngineWarning("mesh \"" + name + "\": no such mesh shape under meshes/");
      return nullptr;
    }
    model = std::make_unique<GpuModel>();
    std::vector<std::string> problems;
    // One part per slot, in slot order, so a part's index is its slot number.
    for (int32_t slot = 0; slot < shape->SlotCount(); ++slot)
      model->parts.push_back(
          {std::make_unique<GpuMesh>(BuildShape(*shape, slot, &problems)), {1, 1, 1, 1}, {}});
    for (const std::string& problem : problems) Log::EngineWarning("mesh shape " + problem);
    return model.get();
  }
  MeshData data;
  if (BuildPrimitive(name, data)) {
    model = std::make_unique<GpuModel>();
    model->parts.push_back({std::make_unique<GpuMesh>(data), {1, 1, 1, 1}, {}});
    return model.get();
  }
#ifdef SALON_NO_GLTF
  // The browser build ships no model files and leaves the glTF reader out.
  Log::EngineWarning("mesh \"" + name + "\": not a built-in shape (no model files in this build)");
  return nullptr;
#else
  ModelData loaded;
  std::string error;
  if (!LoadGltf(Files::Join(root_, name), loaded, error)) {
    Log::EngineWarning("mesh \"" + name + "\": not a built-in shape, and " + error);
    return nullptr;  // the empty entry stays, so the warning comes once
  }
  model = std::make_unique<GpuModel>();
  // The added slash makes only whole folder names match: with root "assets", "assets/wood.png"
  // becomes "wood.png", while "assets2/wood.png" stays as it is.
  const std::string prefix = root_.empty() || root_.back() == '/' ? root_ : root_ + "/";
  for (ModelPart& part : loaded.parts) {
    // The model's pictures are named like any other: by their path under the assets folder.
    std::string texture = std::move(part.texture);
    if (!prefix.empty() && texture.rfind(prefix, 0) == 0) texture.erase(0, prefix.size());
    model->parts.push_back({std::make_unique<GpuMesh>(part.mesh), part.baseColor, texture});
  }
  return model.get();
#endif
}

}  // namespace platform
