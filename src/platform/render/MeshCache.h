// MeshCache: the GPU copies of the meshes renderers name: built-in shapes and mesh shapes
// described as data ("@Name"), made on first use, and glTF models under the assets folder,
// read once. A name that gives no mesh is reported once and draws nothing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/render/GlObjects.h"
#include "platform/render/Meshes.h"
#include "platform/render/ShapeLibrary.h"

namespace platform {

// One uploaded mesh: vertices (position, normal, uv at locations 0..2) and triangles; its
// vertex array also reads per-instance values at locations 3..11.
class GpuMesh {
 public:
  explicit GpuMesh(const MeshData& data);

  void Bind() const { glBindVertexArray(vao_.Id()); }
  // Orders draws the same way every run: the driver names vertex arrays in the order the
  // meshes were made, where their addresses differ from run to run.
  GLuint DrawOrder() const { return vao_.Id(); }
  GLsizei IndexCount() const { return indexCount_; }
  Vec3 BoundsMin() const { return boundsMin_; }
  Vec3 BoundsMax() const { return boundsMax_; }

 private:
  gl::VertexArray vao_;
  gl::Buffer vertices_;
  gl::Buffer indices_;
  GLsizei indexCount_ = 0;
  Vec3 boundsMin_, boundsMax_;
};

// A drawable model: one part per material slot.
struct GpuModelPart {
  std::unique_ptr<GpuMesh> mesh;
  Color baseColor{1, 1, 1, 1};
  std::string texture;  // a model's own base colour picture under assets; empty: none
};

struct GpuModel {
  std::vector<GpuModelPart> parts;
};

class MeshCache {
 public:
  explicit MeshCache(std::string assetsRoot) : root_(assetsRoot), shapes_(std::move(assetsRoot)) {}

  // The model for a renderer's mesh name; null when there is none.
  const GpuModel* Get(const std::string& name);

 private:
  std::string root_;
  std::map<std::string, std::unique_ptr<GpuModel>> models_;
  ShapeLibrary shapes_;
  bool shapeProblemsTold_ = false;
};

}  // namespace platform
