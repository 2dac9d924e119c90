// UiRenderer: draws canvases. Each canvas's elements go in hierarchy order (depth first, a
// parent under its children), the same order the UI hit test treats as "drawn last is on
// top". Images show their sprite (a picture file, code-drawn pixels or a built-in shape) in
// their colour, cut by their fill; a pressed button's image takes the button's pressed tint;
// labels come from the TextRenderer.
//
// All canvases of a frame are built first and uploaded once; the renderer then draws each
// canvas's range where it belongs (world-space canvases among the see-through things of the
// salon, screen-space ones over everything).
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/render/GlObjects.h"
#include "platform/render/Shaders.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/Textures.h"
#include "platform/render/UiGeometry.h"

namespace platform {

class Canvas;
class GameObject;
class Image;
class Text;

class UiRenderer {
 public:
  UiRenderer(TextureCache& textures, TextRenderer& text) : textures_(textures), text_(text) {}

  bool Init();
  void BeginFrame();
  // Adds the canvas's visible elements; returns its batches.
  UiRange AddCanvas(const Canvas& canvas);
  void Upload();
  void Draw(const UiRange& range, const glm::mat4& viewProj);

  size_t QuadCount() const { return geometry_.QuadCount(); }
  size_t BatchCount() const { return geometry_.BatchCount(); }

  // Shape names the UI shader draws, and their numbers in it (0 for "rect").
  static int ShapeId(const std::string& name);

 private:
  void AddObject(const GameObject& object, bool root);
  void AddImage(const Image& image, const Rect& rect, const glm::mat4& toWorld);
  void AddLabel(const Text& text, const Rect& rect, const glm::mat4& toWorld);
  void EnsureIndices(size_t quads);

  TextureCache& textures_;
  TextRenderer& text_;
  ShaderProgram program_;
  UiGeometry geometry_;
  gl::VertexArray vao_;
  gl::Buffer vertices_;
  gl::Buffer indices_;
  size_t indexQuads_ = 0;
  std::set<std::string> unknownShapes_;
};

}  // namespace platform
