/*
 * Turns glTF bytes, text or binary, into one mesh per material in the renderer's left-handed
 * space. LoadGltf reads the file and hands its bytes to LoadGltfFromMemory, which has tinygltf
 * parse them through the callbacks here and then walks the scene's nodes with a Builder. The
 * Builder carries the world matrix down the tree, reads each primitive through AccessorReaders and
 * appends it to its material's part; Finish comes last and moves the parts out. Pieces that cannot
 * be used are skipped, so loading fails only when the bytes cannot be read or parsed, or when no
 * part comes out.
 */
#include "platform/render/GltfLoader.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <nlohmann/json.hpp>

// The loader is compiled here, with picture decoding left to the renderer's texture cache,
// so the model reader needs nothing beyond the header (also in the browser build). It uses
// the JSON library included above.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_INCLUDE_JSON
#include <tiny_gltf.h>

#include "platform/base/Files.h"

namespace platform {

namespace {

// Pictures are not decoded while loading; the texture cache reads them by path.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
  // Reporting success lets the parse go on; the picture's uri is what PartFor needs later.
  return true;
}

// Buffer files go through the engine's reader: only regular files, never a FIFO or a device.
bool BufferFileExists(const std::string& path, void*) {
  return Files::Exists(path);
}
bool ReadBufferFile(std::vector<unsigned char>* out, std::string* err, const std::string& path,
                    void*) {
  std::string bytes, error;
  if (!Files::ReadText(path, bytes, &error)) {
    // Added to the end, since err gathers the messages of the whole parse and LoadGltfFromMemory
    // puts them into its own error.
    if (err) *err += error + "\n";
    return false;
  }
  out->assign(bytes.begin(), bytes.end());
  return true;
}
// Fills the write slot of the file callbacks, so that a write asked of the loader ends in an
// error.
bool RefuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "the model loader writes no files\n";
  return false;
}

// Reads accessor element i as up to four floats (normalised integers become 0..1).
class AccessorReader {
 public:
  // Every index, offset and count is checked against the real sizes: a reader that is not
  // Valid() reads nothing.
  AccessorReader(const tinygltf::Model& model, int index) {
    // Absent data arrives here as -1 (an attribute the primitive does not have, or no index list)
    // and leaves the reader not Valid.
    if (index < 0 || index >= static_cast<int>(model.accessors.size())) return;
    const tinygltf::Accessor& accessor = model.accessors[static_cast<size_t>(index)];
    if (accessor.bufferView < 0 ||
        accessor.bufferView >= static_cast<int>(model.bufferViews.size()))
      return;
    const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(accessor.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) return;
    const tinygltf::Buffer& buffer = model.buffers[static_cast<size_t>(view.buffer)];
    const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type));
    const int componentSize =
        tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(accessor.componentType));
    // An unknown type gives a negative size, which must not reach the unsigned arithmetic below. A
    // count of zero would make count - 1 wrap to a huge number.
    if (components <= 0 || componentSize <= 0 || accessor.count == 0) return;
    const auto element = static_cast<size_t>(components * componentSize);
    // A stride of 0 means the elements are packed: three floats then step by 3 * 4 = 12 bytes.
    const size_t stride = view.byteStride ? view.byteStride : element;
    // The view lies in the buffer, and the accessor's elements in the view.
    const size_t size = buffer.data.size();
    // Compared by subtraction, because byteOffset + byteLength could overflow and look small.
    if (view.byteOffset > size || view.byteLength > size - view.byteOffset) return;
    if (accessor.byteOffset > view.byteLength) return;
    const size_t room = view.byteLength - accessor.byteOffset;
    // The last element needs only its own bytes, not a full stride. With room 44, element 12 and
    // stride 16, (44 - 12) / 16 = 2, so three elements fit: they start at 0, 16 and 32, and the
    // last ends at 44.
    if (room < element || (accessor.count - 1) > (room - element) / stride) return;
    // The members are set only after every check has passed, so a non-null data_ stands for all of
    // them.
    accessor_ = &accessor;
    components_ = components;
    componentSize_ = componentSize;
    stride_ = stride;
    data_ = buffer.data.data() + view.byteOffset + accessor.byteOffset;
  }

  bool Valid() const { return data_ != nullptr; }
  size_t Count() const { return data_ ? accessor_->count : 0; }

  // Does not check i: the caller keeps it below Count() on a Valid() reader. Components the
  // element lacks keep 0, 0, 0, 1, and those past the fourth are ignored.
  Vec4 Float(size_t i) const {
    Vec4 out(0, 0, 0, 1);
    const unsigned char* p = data_ + i * stride_;
    for (int c = 0; c < components_ && c < 4; ++c)
      out[c] = Component(p + static_cast<size_t>(c * componentSize_));
    return out;
  }

  uint32_t Index(size_t i) const {
    // By the element's size, which the bounds were checked with, whatever type it claims.
    const unsigned char* p = data_ + i * stride_;
    switch (componentSize_) {
      case 1:
        return *p;
      case 2: {
        uint16_t v;
        // Copied and not cast, since the file's offsets need not be aligned for the type.
        std::memcpy(&v, p, sizeof v);
        return v;
      }
      // An element wider than four bytes gives its first four, which still lie inside the checked
      // room.
      default: {
        uint32_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
      }
    }
  }

 private:
  float Component(const unsigned char* p) const {
    const bool normalized = accessor_->normalized;
    switch (accessor_->componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float v;
        std::memcpy(&v, p, sizeof v);
        return v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return normalized ? *p / 255.0f : *p;
      case TINYGLTF_COMPONENT_TYPE_BYTE: {
        const auto v = static_cast<int8_t>(*p);
        // Signed bytes reach -128, and -128 / 127 is about -1.008, so the result is held at -1.
        // Shorts have the same extra step below.
        return normalized ? std::max(v / 127.0f, -1.0f) : v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t v;
        std::memcpy(&v, p, sizeof v);
        return normalized ? v / 65535.0f : v;
      }
      case TINYGLTF_COMPONENT_TYPE_SHORT: {
        int16_t v;
        std::memcpy(&v, p, sizeof v);
        return normalized ? std::max(v / 32767.0f, -1.0f) : v;
      }
      default: {
        uint32_t v;
        std::memcpy(&v, p, sizeof v);
        return static_cast<float>(v);
      }
    }
  }

  // Both pointers lead into the model, which must outlive the reader and stay unchanged.
  const tinygltf::Accessor* accessor_ = nullptr;
  const unsigned char* data_ = nullptr;
  size_t stride_ = 0;
  int components_ = 0;
  int componentSize_ = 0;
};

glm::mat4 NodeMatrix(const tinygltf::Node& node) {
  // A full matrix wins over separate translation, rotation and scale. glTF and glm both store
  // columns first, so the 16 numbers are copied in order.
  if (node.matrix.size() == 16) {
    glm::mat4 m;
    for (int i = 0; i < 16; ++i)
      glm::value_ptr(m)[i] = static_cast<float>(node.matrix[static_cast<size_t>(i)]);
    return m;
  }
  // Built as translation * rotation * scale, so a point is scaled first and moved last; another
  // order would give another pose.
  glm::mat4 m(1);
  if (node.translation.size() == 3)
    m = glm::translate(m, Vec3(node.translation[0], node.translation[1], node.translation[2]));
  // glTF stores a quaternion as x, y, z, w, while glm's constructor takes w first.
  if (node.rotation.size() == 4)
    m *= glm::mat4_cast(
        glm::quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                  static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
  if (node.scale.size() == 3) m = glm::scale(m, Vec3(node.scale[0], node.scale[1], node.scale[2]));
  return m;
}

// Gathers the whole model's geometry. The two counters run across all nodes, so the limits hold
// for the model and not for each mesh. It keeps a reference to the model, which must outlive it.
class Builder {
 public:
  Builder(const tinygltf::Model& model, std::string folder)
      : model_(model), folder_(std::move(folder)) {}

  void Node(int index, const glm::mat4& parent, int depth) {
    // The depth limit also ends a cycle, where a node is its own descendant and the recursion
    // would not stop.
    if (index < 0 || index >= static_cast<int>(model_.nodes.size()) || depth > 64) return;
    // Nodes may share children: a small file could otherwise ask for endless copies.
    if (++visits_ > kMostNodeVisits || vertices_ > kMostVertices) return;
    const tinygltf::Node& node = model_.nodes[static_cast<size_t>(index)];
    const glm::mat4 world = parent * NodeMatrix(node);
    if (node.mesh >= 0 && node.mesh < static_cast<int>(model_.meshes.size()))
      for (const tinygltf::Primitive& primitive :
           model_.meshes[static_cast<size_t>(node.mesh)].primitives)
        Primitive(primitive, world);
    for (int child : node.children) Node(child, world, depth + 1);
  }

  // Moves the meshes out of parts_, so call it once, after the last Node. Parts come in order of
  // material index, those without a material (-1) first.
  ModelData Finish() {
    ModelData out;
    for (auto& [material, part] : parts_) {
      part.mesh.ComputeBounds();
      out.parts.push_back(std::move(part));
    }
    return out;
  }

 private:
  void Primitive(const tinygltf::Primitive& primitive, const glm::mat4& world) {
    // tinygltf leaves the mode at -1 when none is given, and glTF's default is triangles. Strips,
    // fans, lines and points are skipped.
    if (primitive.mode != -1 && primitive.mode != TINYGLTF_MODE_TRIANGLES) return;
    const auto attribute = [&](const char* name) {
      const auto it = primitive.attributes.find(name);
      return AccessorReader(model_, it == primitive.attributes.end() ? -1 : it->second);
    };
    const AccessorReader positions = attribute("POSITION");
    // A primitive over the limit is left out whole. The subtraction cannot wrap, because vertices_
    // grows only by counts that passed this test: after 200000 vertices, 262144 - 200000 = 62144
    // remain.
    if (!positions.Valid() || positions.Count() > kMostVertices - vertices_) return;
    vertices_ += positions.Count();
    const AccessorReader normals = attribute("NORMAL");
    const AccessorReader uvs = attribute("TEXCOORD_0");
    ModelPart& part = PartFor(primitive.material);
    MeshData& mesh = part.mesh;
    // A primitive's indices count from 0, but its vertices go behind those already in the part.
    // With 24 there, its index 2 becomes 26.
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling, where
    // the plain matrix would tilt them.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
    // Mirroring x turns the right-handed model into the salon's left-handed space.
    const Vec3 mirror(-1, 1, 1);
    for (size_t i = 0; i < positions.Count(); ++i) {
      MeshVertex v;
      v.position = Vec3(world * Vec4(Vec3(positions.Float(i)), 1)) * mirror;
      // A normal or uv list shorter than the positions is used as far as it goes; later vertices
      // keep MeshVertex's initial value.
      if (normals.Valid() && i < normals.Count())
        v.normal = glm::normalize(normalMatrix * Vec3(normals.Float(i))) * mirror;
      if (uvs.Valid() && i < uvs.Count()) v.uv = Vec2(uvs.Float(i));
      // glTF pictures start at the top row; the renderer's start at the bottom.
      v.uv.y = 1 - v.uv.y;
      mesh.vertices.push_back(v);
    }
    const AccessorReader indices(model_, primitive.indices);
    // Without a usable index list, the vertices form triangles in the order they come.
    const size_t count = indices.Valid() ? indices.Count() : positions.Count();
    std::vector<uint32_t> triangle;
    // Leftover corners are dropped: a count of 7 gives triangles at 0 and 3.
    for (size_t i = 0; i + 2 < count; i += 3) {
      uint32_t t[3];
      for (size_t k = 0; k < 3; ++k)
        t[k] = indices.Valid() ? indices.Index(i + k) : static_cast<uint32_t>(i + k);
      // Checked against this primitive's own vertices, so a bad index cannot reach another
      // primitive's. One bad corner drops the triangle.
      if (t[0] >= positions.Count() || t[1] >= positions.Count() || t[2] >= positions.Count())
        continue;
      // The mirror reverses the winding; swapping two corners restores it.
      mesh.indices.insert(mesh.indices.end(), {base + t[0], base + t[2], base + t[1]});
    }
    // Has to follow the loop above, since it works from the finished triangles.
    if (!normals.Valid()) FlatNormals(mesh, base);
  }

  // A model without normals gets each vertex the sum of its triangles' normals.
  static void FlatNormals(MeshData& mesh, uint32_t firstVertex) {
    for (size_t v = firstVertex; v < mesh.vertices.size(); ++v) mesh.vertices[v].normal = Vec3(0);
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
      // The scan covers the whole part, which may hold earlier primitives. A triangle's corners
      // share one base, so testing one corner is enough.
      if (a < firstVertex) continue;
      // The cross product's length is twice the triangle's area, so larger triangles weigh more in
      // the sum. The mirror and the swapped corners each flip its direction, which leaves it
      // facing outward.
      const Vec3 n = glm::cross(mesh.vertices[b].position - mesh.vertices[a].position,
                                mesh.vertices[c].position - mesh.vertices[a].position);
      for (uint32_t i : {a, b, c}) mesh.vertices[i].normal += n;
    }
    for (size_t v = firstVertex; v < mesh.vertices.size(); ++v) {
      const Vec3 n = mesh.vertices[v].normal;
      // A vertex with no triangle, or only flat ones, sums to zero and cannot be normalised, so it
      // points up.
      mesh.vertices[v].normal = glm::dot(n, n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0);
    }
  }

  ModelPart& PartFor(int material) {
    // Primitives with the same material share a part wherever they sit in the tree, and its colour
    // and picture are read only the first time. The returned reference survives later insertions,
    // as std::map does not move its elements.
    auto [it, added] = parts_.try_emplace(material);
    if (added && material >= 0 && material < static_cast<int>(model_.materials.size())) {
      const tinygltf::PbrMetallicRoughness& pbr =
          model_.materials[static_cast<size_t>(material)].pbrMetallicRoughness;
      if (pbr.baseColorFactor.size() == 4)
        it->second.baseColor = {
            static_cast<float>(pbr.baseColorFactor[0]), static_cast<float>(pbr.baseColorFactor[1]),
            static_cast<float>(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3])};
      const int texture = pbr.baseColorTexture.index;
      if (texture >= 0 && texture < static_cast<int>(model_.textures.size())) {
        const int source = model_.textures[static_cast<size_t>(texture)].source;
        if (source >= 0 && source < static_cast<int>(model_.images.size())) {
          // An embedded picture (a data: uri, or none at all) has no path to give, so the part
          // keeps only its base colour.
          const std::string& uri = model_.images[static_cast<size_t>(source)].uri;
          if (!uri.empty() && uri.rfind("data:", 0) != 0)
            it->second.texture = Files::Join(folder_, uri);
        }
      }
    }
    return it->second;
  }

  static constexpr size_t kMostNodeVisits = 1 << 13;
  static constexpr size_t kMostVertices = 1 << 18;

  const tinygltf::Model& model_;
  std::string folder_;
  std::map<int, ModelPart> parts_;
  size_t visits_ = 0;
  size_t vertices_ = 0;
};

}  // namespace

bool LoadGltf(const std::string& file, ModelData& out, std::string& error) {
  std::string bytes;
  if (!Files::ReadText(file, bytes, &error)) return false;
  // For "models/chair.gltf" the folder is "models"; a bare file name gives an empty one.
  const size_t slash = file.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash);
  return LoadGltfFromMemory(bytes, folder, file, out, error);
}

bool LoadGltfFromMemory(const std::string& bytes, const std::string& folder,
                        const std::string& file, ModelData& out, std::string& error) {
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(&SkipImage, nullptr);
  loader.SetFsCallbacks(
      {&BufferFileExists, &tinygltf::ExpandFilePath, &ReadBufferFile, &RefuseWrite, nullptr});
  tinygltf::Model model;
  std::string err, warn;
  // The binary form is told by its first four bytes, so the file's extension does not matter.
  const bool binary = bytes.size() >= 4 && bytes.compare(0, 4, "glTF") == 0;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const bool ok = binary
                      ? loader.LoadBinaryFromMemory(&model, &err, &warn, data,
                                                    static_cast<unsigned int>(bytes.size()), folder)
                      : loader.LoadASCIIFromString(&model, &err, &warn, bytes.data(),
                                                   static_cast<unsigned int>(bytes.size()), folder);
  if (!ok) {
    error = file + ": " + (err.empty() ? "not a glTF model" : err);
    return false;
  }
  Builder builder(model, folder);
  // tinygltf reports -1 when the file names no default scene; the first one is used then.
  const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
  if (scene < static_cast<int>(model.scenes.size())) {
    for (int node : model.scenes[static_cast<size_t>(scene)].nodes)
      builder.Node(node, glm::mat4(1), 0);
  } else {
    // No scene list: every node that is nobody's child is a root.
    std::set<int> children;
    for (const tinygltf::Node& node : model.nodes)
      children.insert(node.children.begin(), node.children.end());
    for (size_t i = 0; i < model.nodes.size(); ++i)
      if (!children.count(static_cast<int>(i))) builder.Node(static_cast<int>(i), glm::mat4(1), 0);
  }
  out = builder.Finish();
  if (out.parts.empty()) {
    error = file + ": no triangle meshes";
    return false;
  }
  return true;
}

}  // namespace platform
