// ParticleRenderer: draws particle effects as soft round dots that face the camera. Each
// effect's live particles are sorted far to near and drawn as one instanced batch.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/GlObjects.h"
#include "platform/render/Shaders.h"

namespace platform {

class ParticleEffect;

struct ParticleRange {
  uint32_t first = 0;
  uint32_t count = 0;
};

class ParticleRenderer {
 public:
  // withProgram false: the program is built later, through Program().
  bool Init(bool withProgram = true);
  ShaderProgram& Program() { return program_; }
  void BeginFrame() { instances_.clear(); }
  // Adds the effect's particles, far to near as seen from a camera at eye looking along
  // forward.
  ParticleRange Add(const ParticleEffect& effect, const Vec3& eye, const Vec3& forward);
  void Upload();
  void Draw(const ParticleRange& range, const glm::mat4& viewProj, const Vec3& right,
            const Vec3& up);
  size_t Count() const { return instances_.size(); }

 private:
  struct Instance {
    Vec4 centreSize;
    uint8_t color[4];
  };
  ShaderProgram program_;
  gl::VertexArray vao_;
  gl::Buffer corners_;
  gl::Buffer instanceBuffer_;
  std::vector<Instance> instances_;
  std::vector<std::pair<float, uint32_t>> order_;
};

}  // namespace platform
