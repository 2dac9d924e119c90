/*
 * Turns the object trees of canvases into one vertex buffer and draws it in batches. After a
 * successful Init, a frame runs BeginFrame, AddCanvas for each canvas, Upload, then Draw for each
 * returned range. The adding step collects quads in geometry_ and may create textures and glyphs
 * on the way; Upload then sends glyphs and vertices, so quads added after it would be missing from
 * the buffer. A UiRange holds indices into the current batches and means nothing once BeginFrame
 * has cleared them.
 */
#include "platform/render/UiRenderer.h"

#include <cstddef>

#include "platform/base/Log.h"
#include "platform/graphics/Sprite.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {
Color Multiply(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// An element without a RectTransform is a 100 x 100 square around its object.
Rect ElementRect(const GameObject& object) {
  if (const auto* rect = object.GetComponent<RectTransform>()) return rect->LocalRect();
  return {{-50, -50}, {100, 100}};
}
}  // namespace

// The numbers go to the shader in mode.y, so they must agree with it. An unknown name gives -1,
// which AddImage turns into a rectangle.
int UiRenderer::ShapeId(const std::string& name) {
  static const std::map<std::string, int> ids = {{"rect", 0}, {"roundedRect", 1}, {"circle", 2},
                                                 {"ring", 3}, {"star", 4},        {"heart", 5},
                                                 {"hand", 6}, {"arrow", 7}};
  const auto it = ids.find(name);
  return it == ids.end() ? -1 : it->second;
}

bool UiRenderer::Init() {
  const ShaderSource* source = FindShaderSource("ui");
  if (!source || !program_.Build(*source)) return false;
  vao_ = gl::MakeVertexArray();
  vertices_ = gl::MakeBuffer();
  indices_ = gl::MakeBuffer();
  glBindVertexArray(vao_.Id());
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.Id());
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, local)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, mode)));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, outline)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.Id());
  glBindVertexArray(0);
  EnsureIndices(1024);
  return true;
}

void UiRenderer::EnsureIndices(size_t quads) {
  if (quads <= indexQuads_) return;
  // At least doubling keeps rebuilds rare: 1500 quads after 1024 make room for 2048. Quad 1 gets
  // 4, 5, 6, 6, 7, 4, two triangles over the corner order of AddQuad.
  indexQuads_ = std::max(quads, indexQuads_ * 2);
  std::vector<uint32_t> indices;
  indices.reserve(indexQuads_ * 6);
  for (uint32_t q = 0; q < indexQuads_; ++q)
    for (uint32_t k : {0u, 1u, 2u, 2u, 3u, 0u}) indices.push_back(q * 4 + k);
  // The index buffer binding belongs to the vertex array, so vao_ must be bound or the data would
  // go to another buffer.
  glBindVertexArray(vao_.Id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
}

void UiRenderer::BeginFrame() {
  geometry_.Clear();
}

UiRange UiRenderer::AddCanvas(const Canvas& canvas) {
  // Without the break, this canvas's first quad could join the previous canvas's last batch and be
  // drawn with that one's matrix.
  geometry_.Break();
  const size_t first = geometry_.BatchCount();
  AddObject(canvas.Owner(), true);
  return {first, geometry_.BatchCount() - first};
}

// Visits a parent before its children and an image before its label, so quads are stored back to
// front. An inactive object or a disabled nested canvas hides its whole subtree; a disabled Image
// or Text hides just itself.
void UiRenderer::AddObject(const GameObject& object, bool root) {
  if (!object.ActiveInHierarchy()) return;
  // A canvas nested in another is drawn as part of the outer one.
  if (!root) {
    if (const auto* canvas = object.GetComponent<Canvas>(); canvas && !canvas->Enabled()) return;
  }
  const auto* image = object.GetComponent<Image>();
  const auto* text = object.GetComponent<Text>();
  if ((image && image->Enabled()) || (text && text->Enabled())) {
    const Rect rect = ElementRect(object);
    const glm::mat4 toWorld = object.LocalToWorld();
    if (image && image->Enabled()) AddImage(*image, rect, toWorld);
    if (text && text->Enabled()) AddLabel(*text, rect, toWorld);
  }
  for (const GameObject* child : object.Children()) AddObject(*child, false);
}

void UiRenderer::AddImage(const Image& image, const Rect& rect, const glm::mat4& toWorld) {
  const bool filled = image.fillMethod != Image::FillMethod::None;
  const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (filled && fill <= 0) return;
  Color color = image.color;
  Sprite* sprite = image.sprite.Get();
  if (sprite) color = Multiply(color, sprite->tint);
  if (const auto* button = image.Owner().GetComponent<Button>(); button && button->IsPressed())
    color = Multiply(color, button->pressedTint);
  if (color.a <= 0) return;

  // What the quad shows: a picture, or a shape drawn by the shader.
  UiKind kind = UiKind::Picture;
  int shape = 0;
  TextureInfo texture = textures_.White();
  bool textured = false;
  // A picture file wins over painted pixels, and those over a built-in shape. With no sprite the
  // quad is a plain coloured one on the white texture.
  if (sprite && !sprite->image.empty()) {
    texture = textures_.File(sprite->image);
    textured = true;
  } else if (sprite && sprite->PixelWidth() > 0) {
    texture = textures_.SpritePixels(*sprite);
    textured = true;
  } else if (sprite) {
    shape = ShapeId(sprite->shape);
    if (shape < 0 && unknownShapes_.insert(sprite->shape).second)
      Log::EngineWarning("sprite " + sprite->Name() + ": no built-in shape \"" + sprite->shape +
                         "\"; drawing a rectangle");
    // Shape 0 and unknown names stay a Picture on the white texture, which already gives a
    // rectangle.
    if (shape > 0) kind = UiKind::Shape;
    shape = std::max(shape, 0);
  }

  Rect shown = rect;
  // The picture shrinks to fit and stays centred: a square one in a 200 x 100 rectangle is drawn
  // 100 x 100. Shapes keep the full rectangle, as textured is false for them.
  if (image.preserveAspect && textured && texture.height > 0 && rect.size.y > 0) {
    const float aspect = static_cast<float>(texture.width) / static_cast<float>(texture.height);
    Vec2 size = rect.size;
    if (size.x / size.y > aspect)
      size.x = size.y * aspect;
    else
      size.y = size.x / aspect;
    shown = {rect.Center() - size * 0.5f, size};
  }

  // Horizontal and vertical fills cut the quad; the radial fill is cut per pixel.
  Vec2 lo = shown.min, hi = shown.Max();
  Vec2 uvLo(0, 0), uvHi(1, 1);
  // Position and texture coordinate are cut together, so the picture is revealed and not squeezed.
  // At fill 0.25 on x 0..200, origin 1 keeps 150..200 with u 0.75..1, and other origins keep 0..50
  // with u 0..0.25.
  if (image.fillMethod == Image::FillMethod::Horizontal) {
    if (image.fillOrigin == 1) {
      lo.x = hi.x - shown.size.x * fill;
      uvLo.x = 1 - fill;
    } else {
      hi.x = lo.x + shown.size.x * fill;
      uvHi.x = fill;
    }
  } else if (image.fillMethod == Image::FillMethod::Vertical) {
    if (image.fillOrigin == 1) {
      lo.y = hi.y - shown.size.y * fill;
      uvLo.y = 1 - fill;
    } else {
      hi.y = lo.y + shown.size.y * fill;
      uvHi.y = fill;
    }
  }
  // A full radial fill cuts nothing, so it is sent as -1 like no radial fill.
  const bool radial = image.fillMethod == Image::FillMethod::Radial360 && fill < 1;

  UiVertex v;
  PackColor(color, v.color);
  v.mode = Vec4(static_cast<float>(kind), static_cast<float>(shape), radial ? fill : -1.0f,
                image.fillOrigin == 1 ? 1.0f : 0.0f);
  const Vec2 centre = shown.Center(), half = shown.size * 0.5f;
  const Vec2 points[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  const Vec2 uvs[4] = {{uvLo.x, uvLo.y}, {uvHi.x, uvLo.y}, {uvHi.x, uvHi.y}, {uvLo.x, uvHi.y}};
  UiVertex corners[4] = {v, v, v, v};
  for (int k = 0; k < 4; ++k) {
    corners[k].position = Vec3(toWorld * Vec4(points[k], 0, 1));
    corners[k].uv = uvs[k];
    // Measured from the uncut rectangle, so a partly filled shape is cut and not rescaled: a width
    // of 200 filled to 0.25 from the left has x from -100 to -50.
    corners[k].local = Vec4(points[k] - centre, half);
  }
  // A shape passes texture 0 and can join a batch of any texture; an untextured picture names the
  // white one and may start a new batch.
  geometry_.AddQuad(corners, kind == UiKind::Shape ? 0 : texture.id);
}

void UiRenderer::AddLabel(const Text& text, const Rect& rect, const glm::mat4& toWorld) {
  if (text.text.empty() || text.color.a <= 0) return;
  TextStyle style;
  style.fontSize = text.fontSize;
  // TextRenderer reads 1 as centre and 2 as right, so the enum's values must keep to that.
  style.alignment = static_cast<int>(text.alignment);
  style.bold = text.bold;
  style.color = text.color;
  style.outline = text.outline;
  text_.Add(text.text, style, rect, toWorld, geometry_);
}

void UiRenderer::Upload() {
  text_.Upload();
  EnsureIndices(geometry_.QuadCount());
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.Id());
  const std::vector<UiVertex>& vertices = geometry_.Vertices();
  // A fresh store each frame: the driver need not wait for last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)),
               vertices.empty() ? nullptr : vertices.data(), GL_STREAM_DRAW);
}

void UiRenderer::Draw(const UiRange& range, const glm::mat4& viewProj) {
  if (range.batchCount == 0) return;
  program_.Use();
  program_.Set("uViewProj", viewProj);
  program_.Set("uSdfRange", text_.SdfRange());
  glBindVertexArray(vao_.Id());
  glActiveTexture(GL_TEXTURE0);
  const GLuint white = textures_.White().id;
  for (size_t b = range.firstBatch; b < range.firstBatch + range.batchCount; ++b) {
    const UiBatch& batch = geometry_.Batches()[b];
    glBindTexture(GL_TEXTURE_2D, batch.texture ? batch.texture : white);
    // The stored indices count from the start of the vertex buffer, so a batch needs just a byte
    // offset: firstQuad 10 starts at 10 * 6 * 4 = 240.
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<size_t>(batch.firstQuad) * 6 * sizeof(uint32_t)));
  }
  glBindVertexArray(0);
}

}  // namespace platform
