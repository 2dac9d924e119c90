/*
 * Keeps GPU textures for picture files and sprite pixels, so that drawing code can ask for them on
 * every frame. File and SpritePixels look in their own cache first and on a miss go through
 * Upload, which does the GL work, so a GL context must be current by then. Failures are cached as
 * a white pixel in the same way as successes.
 */
#include "platform/render/Textures.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>

#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/graphics/Sprite.h"

namespace platform {

TextureCache::TextureCache(std::string assetsRoot) : root_(std::move(assetsRoot)) {}

void TextureCache::Upload(Entry& entry, int width, int height, const uint8_t* rgba, bool repeat) {
  // An entry uploaded again keeps its texture object, so ids handed out earlier show the new
  // picture.
  if (!entry.texture) entry.texture = gl::MakeTexture();
  entry.info = {entry.texture.Id(), width, height};
  // GL's first row is the bottom one: flip so texture coordinate (0, 0) is the bottom left.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> flipped(row * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    std::memcpy(flipped.data() + static_cast<size_t>(height - 1 - y) * row,
                rgba + static_cast<size_t>(y) * row, row);
  glBindTexture(GL_TEXTURE_2D, entry.texture.Id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               flipped.data());
  // Mipmaps are built from the level just uploaded, so this has to follow glTexImage2D; the
  // minifying filter below samples them.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

TextureInfo TextureCache::White() {
  if (!white_.texture) {
    const uint8_t white[4] = {255, 255, 255, 255};
    Upload(white_, 1, 1, white, true);
  }
  return white_.info;
}

TextureInfo TextureCache::File(const std::string& path) {
  if (auto it = files_.find(path); it != files_.end()) return it->second.info;
  // The entry exists before the read, so a failed file is found next time and neither read nor
  // reported again. The key is the path as given: two spellings of one file make two textures.
  Entry& entry = files_[path];
  const std::string full = !path.empty() && path[0] == '/' ? path : Files::Join(root_, path);
  std::string bytes;
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = nullptr;
  if (Files::ReadText(full, bytes))
    pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                   static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (!pixels) {
    Log::EngineWarning("texture " + path + ": cannot read the picture; drawing it white");
    const uint8_t white[4] = {255, 255, 255, 255};
    Upload(entry, 1, 1, white, true);
    return entry.info;
  }
  Upload(entry, width, height, pixels, true);
  stbi_image_free(pixels);
  return entry.info;
}

TextureInfo TextureCache::SpritePixels(Sprite& sprite) {
  const ObjectRegistry::Handle handle = sprite.Handle();
  auto it = std::find_if(pixels_.begin(), pixels_.end(),
                         [&](const PixelEntry& e) { return e.sprite == handle; });
  if (it == pixels_.end()) {
    pixels_.push_back({handle, 0, {}});
    it = pixels_.end() - 1;
  }
  // The texture test covers a new entry, whose version 0 could equal the sprite's.
  if (!it->entry.texture || it->version != sprite.Version()) {
    it->version = sprite.Version();
    const int w = sprite.PixelWidth(), h = sprite.PixelHeight();
    // Upload copies w * h * 4 bytes, so a 2 x 3 sprite must hold at least 24 or the copy would
    // read past the end.
    const bool sized =
        w > 0 && h > 0 &&
        sprite.Pixels().size() >= static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    if (sized) {
      Upload(it->entry, w, h, sprite.Pixels().data(), false);
      // Painted pixels can be painted again; the texture is what is kept.
      sprite.DropPaintedPixels();
    } else {
      const uint8_t white[4] = {255, 255, 255, 255};
      Upload(it->entry, 1, 1, white, false);
    }
  }
  return it->entry.info;
}

void TextureCache::DropDeadSprites() {
  // Handles are kept instead of pointers, so a sprite can be tested after it is gone.
  pixels_.erase(
      std::remove_if(pixels_.begin(), pixels_.end(),
                     [](const PixelEntry& e) { return !ObjectRegistry::Resolve(e.sprite); }),
      pixels_.end());
}

}  // namespace platform
