/*
 * Turns live particles into per-instance data and draws them as camera-facing quads. A frame runs
 * in a fixed order: BeginFrame empties the shared instance list, Add appends one effect and
 * returns its range, Upload sends the whole list, and Draw renders one range. Ranges index that
 * shared list, so they hold only until the next BeginFrame.
 */
#include "platform/render/ParticleRenderer.h"

#include <algorithm>
#include <cstddef>

#include "platform/graphics/ParticleEffect.h"
#include "platform/render/UiGeometry.h"

namespace platform {

bool ParticleRenderer::Init(bool withProgram) {
  const ShaderSource* source = FindShaderSource("particle");
  // A missing shader source fails even when the program is to be built later.
  if (!source || (withProgram && !program_.Build(*source))) return false;
  vao_ = gl::MakeVertexArray();
  corners_ = gl::MakeBuffer();
  instanceBuffer_ = gl::MakeBuffer();
  glBindVertexArray(vao_.Id());
  // Corner order suits a triangle strip: two at the bottom, then two at the top.
  const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glBindBuffer(GL_ARRAY_BUFFER, corners_.Id());
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.Id());
  glEnableVertexAttribArray(1);
  // A divisor of 1 advances the attribute once per particle, not per corner. The pointers for 1
  // and 2 are set in Draw, as they depend on the range.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
  return true;
}

ParticleRange ParticleRenderer::Add(const ParticleEffect& effect, const Vec3& eye,
                                    const Vec3& forward) {
  const std::vector<Particle>& particles = effect.Particles();
  ParticleRange range{static_cast<uint32_t>(instances_.size()), 0};
  order_.clear();
  for (uint32_t i = 0; i < particles.size(); ++i) {
    const Particle& p = particles[i];
    // Skipped particles would show nothing, so range.count can be smaller than the effect's
    // particle count.
    if (p.size <= 0 || p.color.a <= 0) continue;
    // Depth is measured along the view direction, not as straight distance to the eye.
    order_.emplace_back(glm::dot(p.position - eye, forward), i);
  }
  std::sort(order_.begin(), order_.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [depth, i] : order_) {
    const Particle& p = particles[i];
    Instance instance{Vec4(p.position, p.size), {}};
    PackColor(p.color, instance.color);
    instances_.push_back(instance);
  }
  range.count = static_cast<uint32_t>(order_.size());
  return range;
}

// Has to follow the last Add and precede the first Draw of the frame.
void ParticleRenderer::Upload() {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.Id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
               instances_.empty() ? nullptr : instances_.data(), GL_STREAM_DRAW);
}

void ParticleRenderer::Draw(const ParticleRange& range, const glm::mat4& viewProj,
                            const Vec3& right, const Vec3& up) {
  if (range.count == 0) return;
  program_.Use();
  program_.Set("uViewProj", viewProj);
  program_.Set("uCameraRight", right);
  program_.Set("uCameraUp", up);
  glBindVertexArray(vao_.Id());
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.Id());
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  // The draw call takes no first instance, so the range's start goes into the pointers as a byte
  // offset: an Instance is 20 bytes, so first = 100 begins at byte 2000.
  const size_t base = static_cast<size_t>(range.first) * sizeof(Instance);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(Instance, centreSize)));
  // GL_TRUE maps colour bytes 0..255 to 0..1 for the shader.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(base + offsetof(Instance, color)));
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(range.count));
  glBindVertexArray(0);
}

}  // namespace platform
