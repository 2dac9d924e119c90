/*
 * Creates an offscreen framebuffer from renderbuffers and reads its picture back to memory. Create
 * builds the drawing framebuffer and, when multisampled, a second single-sample one. ReadPixels
 * first resolves into that second one if it exists, then hands over to ReadFramebufferPixels,
 * which copies the pixels and flips the rows.
 */
#include "platform/render/RenderTarget.h"

#include <cstring>

namespace platform {

namespace {
// A null depth makes a colour-only framebuffer, enough for a resolve target. Whatever framebuffer
// was bound before, 0 is bound afterwards.
bool Attach(gl::Framebuffer& framebuffer, gl::Renderbuffer& color, gl::Renderbuffer* depth,
            int width, int height, int samples) {
  framebuffer = gl::MakeFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Id());
  color = gl::MakeRenderbuffer();
  glBindRenderbuffer(GL_RENDERBUFFER, color.Id());
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color.Id());
  if (depth) {
    *depth = gl::MakeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, depth->Id());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depth->Id());
  }
  // Checks the framebuffer bound at this moment, so it has to come before the unbinding below.
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}
}  // namespace

bool RenderTarget::Create(int width, int height, int samples) {
  width_ = width;
  height_ = height;
  // Zero and negative counts are treated as 1. GL is then given 0, which asks for plain
  // single-sample storage.
  samples_ = samples > 1 ? samples : 1;
  if (!Attach(draw_, color_, &depth_, width, height, samples_ > 1 ? samples_ : 0)) return false;
  if (samples_ > 1 && !Attach(resolve_, resolvedColor_, nullptr, width, height, 0)) return false;
  return true;
}

std::vector<uint8_t> RenderTarget::ReadPixels() {
  // glReadPixels cannot read a multisampled framebuffer, so the samples are first averaged by a
  // blit between two areas of equal size.
  if (samples_ > 1) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, draw_.Id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.Id());
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ReadFramebufferPixels(resolve_.Id(), width_, height_);
  }
  return ReadFramebufferPixels(draw_.Id(), width_, height_);
}

std::vector<uint8_t> ReadFramebufferPixels(GLuint framebuffer, int width, int height) {
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> pixels(row * static_cast<size_t>(height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  // This setting stays in force after the call.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL reads bottom-up; pictures are stored top row first.
  std::vector<uint8_t> line(row);
  // Swaps rows from both ends towards the middle. With height 5, rows 0 and 4 and rows 1 and 3
  // change places and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = pixels.data() + static_cast<size_t>(y) * row;
    uint8_t* b = pixels.data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(line.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, line.data(), row);
  }
  return pixels;
}

}  // namespace platform
