/*
 * Renders scene depth from a directional light into a texture that shaders sample with a depth
 * comparison. Init creates the texture and its frame buffer and must succeed before Begin, which
 * binds and clears them for a shadow pass. FitLight keeps no state: it computes the matrix for
 * that pass from the light, the camera and the scene box, and its size should match the one given
 * to Init.
 */
#include "platform/render/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

bool ShadowMap::Init(int size) {
  size_ = size;
  depth_ = gl::MakeTexture();
  glBindTexture(GL_TEXTURE_2D, depth_.Id());
  // 16 bits: the light's depth range is the salon's few metres, so this is ample and halves
  // the map.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  // With the comparison mode below, linear filtering blends the results of neighbouring depth
  // tests, which softens shadow edges.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  framebuffer_ = gl::MakeFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_.Id(), 0);
  // There is no colour attachment, so drawing and reading colour are both turned off.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}

void ShadowMap::Begin() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Id());
  glViewport(0, 0, size_, size_);
  // glClear obeys the depth mask; if an earlier pass had left it off, the old depths would remain.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

glm::mat4 ShadowMap::FitLight(const Vec3& lightDirection, const glm::mat4& cameraView,
                              const glm::mat4& cameraProjection, float maxDistance,
                              const Vec3& sceneMin, const Vec3& sceneMax, int size) {
  const Vec3 forward = glm::normalize(lightDirection);
  // lookAt breaks down when up is parallel to the view direction, so a nearly vertical light takes
  // z as up.
  const Vec3 up = std::abs(forward.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const glm::mat4 view = glm::lookAtLH(Vec3(0), forward, up);

  const auto grow = [&](Vec3& lo, Vec3& hi, const Vec3& world) {
    const Vec3 p = Vec3(view * Vec4(world, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  };
  Vec3 sceneLo(1e30f), sceneHi(-1e30f);
  // The bits of i choose the corner: i = 5 takes the maximum x, minimum y and maximum z.
  for (int i = 0; i < 8; ++i)
    grow(sceneLo, sceneHi,
         Vec3(i & 1 ? sceneMax.x : sceneMin.x, i & 2 ? sceneMax.y : sceneMin.y,
              i & 4 ? sceneMax.z : sceneMin.z));

  // The camera's view volume up to maxDistance, in the light's view.
  const Vec4 farClip = cameraProjection * Vec4(0, 0, maxDistance, 1);
  // Depth of maxDistance in clip space, where -1 is near and 1 is far. With near 0.1, far 100 and
  // maxDistance 20 it is about 0.992; distances past the far plane clamp to 1.
  const float farNdc = std::clamp(farClip.z / farClip.w, -1.0f, 1.0f);
  const glm::mat4 toWorld = glm::inverse(cameraProjection * cameraView);
  Vec3 viewLo(1e30f), viewHi(-1e30f);
  for (int i = 0; i < 8; ++i) {
    const Vec4 ndc(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? farNdc : -1, 1);
    const Vec4 world = toWorld * ndc;
    // Dividing by w undoes the perspective.
    grow(viewLo, viewHi, Vec3(world) / world.w);
  }
  Vec3 lo = glm::max(sceneLo, viewLo), hi = glm::min(sceneHi, viewHi);
  // The camera sees none of the scene box, so the whole box is used rather than an empty or
  // inverted range.
  if (lo.x >= hi.x || lo.y >= hi.y) {
    lo = sceneLo;
    hi = sceneHi;
  }
  // Casters outside the camera's view still throw shadows into it: depth spans the scene.
  lo.z = sceneLo.z - 1;
  // The extra unit at each end keeps surfaces on the scene's bounds off the clipping planes.
  hi.z = sceneHi.z + 1;
  // Whole texels, so the shadows' edges stay put while the camera slides.
  const float extent = std::max(hi.x - lo.x, hi.y - lo.y) + 0.5f;
  const float texel = extent / static_cast<float>(size);
  const Vec2 centre = Vec2(lo + hi) * 0.5f;
  // With extent 10.24 and size 1024 a texel is 0.01, so a centre at 3.456 moves to 3.45.
  const Vec2 snapped = glm::floor(centre / texel) * texel;
  const float half = extent * 0.5f;
  const glm::mat4 projection = glm::orthoLH_NO(snapped.x - half, snapped.x + half, snapped.y - half,
                                               snapped.y + half, lo.z, hi.z);
  return projection * view;
}

}  // namespace platform
