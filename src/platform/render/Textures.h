// Textures: the GPU copies of pictures. Picture files (PNG, JPEG... under the assets folder)
// are read once and kept by path; a sprite's code-drawn pixels are uploaded again only when
// the sprite's version changes. A picture that cannot be read shows plain white (reported
// once), so a missing file never stops a level.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/render/GlObjects.h"
#include "platform/scene/Object.h"

namespace platform {

class Sprite;

struct TextureInfo {
  GLuint id = 0;
  int width = 1;
  int height = 1;
};

class TextureCache {
 public:
  explicit TextureCache(std::string assetsRoot);

  // A picture file: a path under the assets folder, or a full path.
  TextureInfo File(const std::string& path);
  // The sprite's code-drawn pixels (row 0 at the top).
  TextureInfo SpritePixels(Sprite& sprite);
  // A 1 x 1 white texture, for untextured surfaces.
  TextureInfo White();
  // Forgets the pixel textures of sprites that no longer exist.
  void DropDeadSprites();

  size_t FileCount() const { return files_.size(); }

 private:
  struct Entry {
    gl::Texture texture;
    TextureInfo info;
  };
  struct PixelEntry {
    ObjectRegistry::Handle sprite;
    uint32_t version = 0;
    Entry entry;
  };
  // Uploads RGBA rows (top row first) into entry; repeat says whether it tiles.
  static void Upload(Entry& entry, int width, int height, const uint8_t* rgba, bool repeat);

  std::string root_;
  std::map<std::string, Entry> files_;
  std::vector<PixelEntry> pixels_;
  Entry white_;
};

}  // namespace platform
