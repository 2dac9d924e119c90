// GltfLoader: reads a glTF model (.gltf with its buffers, or .glb) into meshes the renderer
// can upload, one part per glTF material with its base colour (and base colour picture).
// Node transforms are baked in. glTF is right-handed with the model's front facing +z; the
// salon is left-handed, so x is mirrored and the front still faces +z.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/render/Meshes.h"

namespace platform {

struct ModelPart {
  MeshData mesh;
  Color baseColor{1, 1, 1, 1};
  std::string texture;  // the base colour picture's path next to the model file; empty: none
};

struct ModelData {
  std::vector<ModelPart> parts;
};

// Loads file (a full path). False, with the reason in error, when it cannot be read.
bool LoadGltf(const std::string& file, ModelData& out, std::string& error);
// The same from the file's bytes; folder holds its buffers and pictures, file names it.
bool LoadGltfFromMemory(const std::string& bytes, const std::string& folder,
                        const std::string& file, ModelData& out, std::string& error);

}  // namespace platform
