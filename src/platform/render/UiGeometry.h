// UiGeometry: the UI's quads for one frame, in draw order, cut into batches that share one
// texture. Quads that need no texture (built-in shapes) join any batch, so a panel of shapes
// and labels stays one draw call.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/base/Math.h"
#include "platform/render/Gl.h"

namespace platform {

struct UiVertex {
  Vec3 position{0, 0, 0};
  Vec2 uv{0, 0};
  uint8_t color[4] = {255, 255, 255, 255};
  Vec4 local{0, 0, 1, 1};  // point from the element's centre, half size (element units)
  Vec4 mode{0, 0, -1, 0};  // kind (0 picture, 1 shape, 2 text), shape, radial fill, origin
  uint8_t outline[4] = {0, 0, 0, 0};
};

enum class UiKind { Picture = 0, Shape = 1, Text = 2 };

struct UiBatch {
  GLuint texture = 0;  // 0: none needed (draws with any)
  uint32_t firstQuad = 0;
  uint32_t quadCount = 0;
};

// A run of batches that belongs to one canvas.
struct UiRange {
  size_t firstBatch = 0;
  size_t batchCount = 0;
};

class UiGeometry {
 public:
  void Clear() {
    vertices_.clear();
    batches_.clear();
    breakNext_ = true;
  }
  // Corners in order: bottom left, bottom right, top right, top left.
  void AddQuad(const UiVertex (&corners)[4], GLuint texture) {
    const auto quad = static_cast<uint32_t>(vertices_.size() / 4);
    UiBatch* last = batches_.empty() || breakNext_ ? nullptr : &batches_.back();
    if (!last || (texture && last->texture && last->texture != texture)) {
      batches_.push_back({texture, quad, 0});
      last = &batches_.back();
      breakNext_ = false;
    }
    if (!last->texture) last->texture = texture;
    ++last->quadCount;
    vertices_.insert(vertices_.end(), corners, corners + 4);
  }
  // The next quad starts a new batch (each canvas draws its own run).
  void Break() { breakNext_ = true; }

  size_t BatchCount() const { return batches_.size(); }
  const std::vector<UiVertex>& Vertices() const { return vertices_; }
  const std::vector<UiBatch>& Batches() const { return batches_; }
  size_t QuadCount() const { return vertices_.size() / 4; }

 private:
  std::vector<UiVertex> vertices_;
  std::vector<UiBatch> batches_;
  bool breakNext_ = true;
};

inline void PackColor(const Color& c, uint8_t (&out)[4]) {
  const auto byte = [](float v) {
    return static_cast<uint8_t>(std::min(std::max(v, 0.0f), 1.0f) * 255.0f + 0.5f);
  };
  out[0] = byte(c.r);
  out[1] = byte(c.g);
  out[2] = byte(c.b);
  out[3] = byte(c.a);
}

}  // namespace platform
