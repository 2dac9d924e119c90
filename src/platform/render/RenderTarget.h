// RenderTarget: an offscreen picture to draw into (headless runs, tests, benchmarks): a
// colour and a depth buffer, optionally multisampled for smooth edges, and the read-back of
// its pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/GlObjects.h"

namespace platform {

class RenderTarget {
 public:
  // samples > 1 draws multisampled and resolves on read-back. False if the driver refuses.
  bool Create(int width, int height, int samples = 1);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The frame buffer to draw into.
  GLuint Framebuffer() const { return draw_.Id(); }
  // RGBA rows, top row first (as pictures are stored).
  std::vector<uint8_t> ReadPixels();

 private:
  int width_ = 0, height_ = 0, samples_ = 1;
  gl::Framebuffer draw_, resolve_;
  gl::Renderbuffer color_, depth_, resolvedColor_;
};

// Reads the bound read frame buffer's pixels (RGBA, top row first).
std::vector<uint8_t> ReadFramebufferPixels(GLuint framebuffer, int width, int height);

}  // namespace platform
