// ShadowMap: the directional light's depth picture. The light's view is fitted each frame to
// the part of the salon the camera sees (clipped to the scene's bounds), so the small
// salon gets sharp shadows without any tuning in the scene.
#pragma once

#include "platform/base/Math.h"
#include "platform/render/GlObjects.h"

namespace platform {

class ShadowMap {
 public:
  // Makes the depth texture and its frame buffer; false if the driver refuses them.
  bool Init(int size);
  int Size() const { return size_; }
  GLuint DepthTexture() const { return depth_.Id(); }
  // Binds the frame buffer and clears it, ready for the casters.
  void Begin() const;

  // The light's view-projection: lightDirection is where the light travels; cameraViewProj
  // is the camera's, seen up to maxDistance; the scene box bounds everything drawn.
  static glm::mat4 FitLight(const Vec3& lightDirection, const glm::mat4& cameraView,
                            const glm::mat4& cameraProjection, float maxDistance,
                            const Vec3& sceneMin, const Vec3& sceneMax, int size);

 private:
  int size_ = 0;
  gl::Texture depth_;
  gl::Framebuffer framebuffer_;
};

}  // namespace platform
