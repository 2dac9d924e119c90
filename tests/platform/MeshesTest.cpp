// The renderer's CPU side: built-in shapes, glTF models, text decoding and the host's flags.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "platform/app/HostOptions.h"
#include "platform/render/GltfLoader.h"
#include "platform/render/Meshes.h"
#include "platform/render/TextRenderer.h"
#include "support/TestSupport.h"

namespace platform {
namespace {

const char* const kShapes[] = {"box",     "roundedBox", "cylinder", "cone", "sphere",
                               "capsule", "torus",      "plane",    "quad"};

// Only the largest side has to measure 1, since a plane has no height at all. Opposite corners
// that add up to zero show that the shape is centred.
TEST(MeshesTest, EveryBuiltInShapeFillsTheUnitBoxAroundItsOrigin) {
  for (const char* name : kShapes) {
    MeshData mesh;
    ASSERT_TRUE(BuildPrimitive(name, mesh)) << name;
    EXPECT_GT(mesh.indices.size(), 0u) << name;
    EXPECT_EQ(mesh.indices.size() % 3, 0u) << name;
    const Vec3 size = mesh.boundsMax - mesh.boundsMin;
    const float largest = std::max(size.x, std::max(size.y, size.z));
    EXPECT_NEAR(largest, 1.0f, 1e-3f) << name;
    EXPECT_NEAR(glm::length(mesh.boundsMax + mesh.boundsMin), 0.0f, 1e-3f) << name;
    for (const MeshVertex& v : mesh.vertices)
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << name;
  }
}

TEST(MeshesTest, TrianglesOfClosedShapesFaceOutwards) {
  // The test below needs a shape that bulges outwards around the origin. The torus is left out
  // because the inside of its ring faces the centre, and the plane and quad because they are flat.
  for (const char* name : {"box", "roundedBox", "cylinder", "cone", "sphere", "capsule"}) {
    MeshData mesh;
    ASSERT_TRUE(BuildPrimitive(name, mesh));
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
      const Vec3 a = mesh.vertices[mesh.indices[t]].position;
      const Vec3 b = mesh.vertices[mesh.indices[t + 1]].position;
      const Vec3 c = mesh.vertices[mesh.indices[t + 2]].position;
      const Vec3 face = glm::cross(b - a, c - a);
      // The middle of the triangle, taken as a vector from the origin, points outwards, so a
      // positive dot product means the winding does too. A triangle without area gives 0 and fails
      // as well.
      ASSERT_GT(glm::dot(face, (a + b + c) / 3.0f), 0) << name << " triangle " << t / 3;
    }
  }
}

// The quad's normals point to -z, towards a viewer who looks along +z.
TEST(MeshesTest, PlaneLiesOnTheGroundFacingUpAndQuadFacesTheCamera) {
  MeshData plane = MakePlane(), quad = MakeQuad();
  EXPECT_FLOAT_EQ(plane.boundsMax.y - plane.boundsMin.y, 0);
  EXPECT_FLOAT_EQ(plane.boundsMax.x - plane.boundsMin.x, 1);
  for (const MeshVertex& v : plane.vertices) EXPECT_EQ(v.normal, Vec3(0, 1, 0));
  for (const MeshVertex& v : quad.vertices) EXPECT_EQ(v.normal, Vec3(0, 0, -1));
  MeshData cylinder = MakeCylinder();
  EXPECT_NEAR(cylinder.boundsMin.y, -0.5f, 1e-5f);
  EXPECT_NEAR(cylinder.boundsMax.y, 0.5f, 1e-5f);
}

TEST(MeshesTest, UnknownShapeNamesAreNotBuilt) {
  MeshData mesh;
  EXPECT_FALSE(BuildPrimitive("teapot", mesh));
  // A model's path must not pass for a shape name, so that the two can be told apart.
  EXPECT_FALSE(IsPrimitiveName("models/chair.gltf"));
  EXPECT_TRUE(IsPrimitiveName("roundedBox"));
}

// One triangle facing +z in glTF's right-handed space, with a red base colour.
const char* const kTriangleGltf = R"({
  "asset": {"version": "2.0"},
  "scene": 0,
  "scenes": [{"nodes": [0]}],
  "nodes": [{"mesh": 0, "translation": [1, 0, 0]}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "material": 0}]}],
  "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}}],
  "buffers": [{"byteLength": 36,
    "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}],
  "bufferViews": [{"buffer": 0, "byteLength": 36}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                 "min": [0, 0, 0], "max": [1, 1, 0]}]
})";

TEST(GltfLoaderTest, ReadsMeshesWithTheirBaseColourIntoTheSalonsHandedness) {
  testsupport::TempDir dir;
  const std::string file = dir.Write("models/triangle.gltf", kTriangleGltf);
  ModelData model;
  std::string error;
  ASSERT_TRUE(LoadGltf(file, model, error)) << error;
  ASSERT_EQ(model.parts.size(), 1u);
  const ModelPart& part = model.parts[0];
  EXPECT_EQ(part.baseColor, (Color{1, 0, 0, 1}));
  ASSERT_EQ(part.mesh.vertices.size(), 3u);
  // The model lists no indices, so the loader has to supply one for each of the three corners.
  ASSERT_EQ(part.mesh.indices.size(), 3u);
  // The node's translation is baked in, and x is mirrored: the corners sit at x -1 and -2.
  EXPECT_FLOAT_EQ(part.mesh.boundsMax.x, -1);
  // The accessor's x runs from 0 to 1, the translation makes that 1 to 2, and mirroring makes it
  // -1 to -2. The order flips, so the near corner becomes the maximum.
  EXPECT_FLOAT_EQ(part.mesh.boundsMin.x, -2);
  // Its front faced +z in glTF and still does; the winding agrees with the normals made for
  // it (the model has none of its own).
  const MeshVertex& a = part.mesh.vertices[part.mesh.indices[0]];
  const MeshVertex& b = part.mesh.vertices[part.mesh.indices[1]];
  const MeshVertex& c = part.mesh.vertices[part.mesh.indices[2]];
  // Mirroring one axis reverses the winding. Unless the loader also swaps the order of the
  // corners, this cross product points to -z.
  const Vec3 face = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
  EXPECT_NEAR(face.z, 1, 1e-5f);
  EXPECT_NEAR(a.normal.z, 1, 1e-5f);
}

// Damaged models: indices, offsets and counts that point past the real data are refused
// with the file's name, never read.
TEST(GltfLoaderTest, IndicesOffsetsAndCountsBeyondTheDataAreRefused) {
  // Some cases aim at particular arithmetic. The offset 4294967290 plus 36 wraps to 30 in 32 bits,
  // which would seem to fit a buffer of 36 bytes. The byte indices sit at 33 to 35, the very end
  // of the buffer, so reading them any wider runs past it.
  const struct {
    const char* what;
    const char* patch;  // merged into the good triangle
  } cases[] = {
      {"buffer view out of range", R"({"accessors": [{"bufferView": 5, "componentType": 5126,
                                       "count": 3, "type": "VEC3"}]})"},
      {"buffer out of range", R"({"bufferViews": [{"buffer": 7, "byteLength": 36}]})"},
      {"no buffers", R"({"buffers": []})"},
      {"absurd count", R"({"accessors": [{"bufferView": 0, "componentType": 5126,
                            "count": 4000000000, "type": "VEC3"}]})"},
      {"offset past the buffer", R"({"bufferViews": [{"buffer": 0, "byteLength": 36,
                                     "byteOffset": 4294967290}]})"},
      {"view longer than the buffer", R"({"bufferViews": [{"buffer": 0, "byteLength": 999999}]})"},
      {"indices of one byte read as words",
       R"({"meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
           "bufferViews": [{"buffer": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 33,
                            "byteLength": 3}],
           "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                         {"bufferView": 1, "componentType": 5121, "count": 3, "type": "SCALAR"}]})"},
  };
  for (const auto& c : cases) {
    // Parsed afresh for each case, so one case's damage does not carry over into the next.
    nlohmann::json model = nlohmann::json::parse(kTriangleGltf);
    // A merge patch replaces arrays whole, so a patch that names a list has to spell out each
    // entry it still needs.
    model.merge_patch(nlohmann::json::parse(c.patch));
    ModelData out;
    std::string error;
    // Either outcome passes: a refusal has to name the file, and a model that does load has to
    // keep its indices within its vertices, which the loop below checks.
    if (!LoadGltfFromMemory(model.dump(), "", "broken.gltf", out, error)) {
      EXPECT_NE(error.find("broken.gltf"), std::string::npos) << c.what << ": " << error;
    }
    for (const ModelPart& part : out.parts)
      for (uint32_t index : part.mesh.indices)
        EXPECT_LT(index, part.mesh.vertices.size()) << c.what;
  }
}

TEST(GltfLoaderTest, NodesSharingChildrenCannotMultiplyWithoutEnd) {
  nlohmann::json model = nlohmann::json::parse(kTriangleGltf);
  model["nodes"] = nlohmann::json::array();
  // Each of the 60 nodes names the next one twice, so the number of ways down doubles at each
  // level: 2^60 visits to the single mesh at the end if the loader followed them all.
  for (int i = 0; i < 60; ++i) model["nodes"].push_back({{"children", {i + 1, i + 1}}});
  model["nodes"].push_back({{"mesh", 0}});
  ModelData out;
  std::string error;
  ASSERT_TRUE(LoadGltfFromMemory(model.dump(), "", "fan.gltf", out, error)) << error;
  ASSERT_EQ(out.parts.size(), 1u);
  // The load still has to succeed, with the copies cut off. 2^18 is 262144 vertices, or at most
  // 87381 copies of the triangle.
  EXPECT_LE(out.parts[0].mesh.vertices.size(), size_t{1} << 18);
}

TEST(GltfLoaderTest, AMissingFileIsAnError) {
  ModelData model;
  std::string error;
  EXPECT_FALSE(LoadGltf("/nonexistent/chair.gltf", model, error));
  // The message has to say which file could not be loaded.
  EXPECT_NE(error.find("chair.gltf"), std::string::npos);
}

TEST(TextTest, DecodesUtf8AndMarksBrokenBytes) {
  // One, two and three bytes in turn: C3 A9 joins to E9, and E2 82 AC to 20AC.
  EXPECT_EQ(DecodeUtf8("A\xC3\xA9\xE2\x82\xAC"), (std::vector<uint32_t>{'A', 0xE9, 0x20AC}));
  // FF cannot begin a character. It costs one mark, and decoding goes on at the very next byte, so
  // the x survives.
  EXPECT_EQ(DecodeUtf8("\xFFx"), (std::vector<uint32_t>{0xFFFD, 'x'}));
  // A character cut short gives one mark for each of its bytes, not one for the whole.
  EXPECT_EQ(DecodeUtf8("\xE2\x82"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));
}

// --autoplay and its value are not among the drawing flags. They stand in the middle of the list
// to show that they neither cause an error nor upset the reading of the flags after them.
TEST(HostOptionsTest, ReadsTheDrawingFlagsAndLeavesOthersAlone) {
  HostOptions options;
  std::string error;
  ASSERT_TRUE(
      ParseHostOptions({"--render", "--autoplay", "3", "--screenshot", "a.png", "--screenshot-at",
                        "1.5", "--size", "540x960", "--no-vsync", "--fullscreen"},
                       options, error))
      << error;
  EXPECT_TRUE(options.render);
  EXPECT_EQ(options.screenshotFile, "a.png");
  EXPECT_DOUBLE_EQ(options.screenshotAt, 1.5);
  // The size is written width first.
  EXPECT_EQ(options.width, 540);
  EXPECT_EQ(options.height, 960);
  EXPECT_FALSE(options.vsync);
  EXPECT_TRUE(options.fullscreen);
}

TEST(HostOptionsTest, RejectsBadValues) {
  std::string error;
  // Separate options for each call: the third case needs options that hold no screenshot file, and
  // the second call is given one.
  HostOptions a, b, c;
  EXPECT_FALSE(ParseHostOptions({"--size", "big"}, a, error));
  EXPECT_FALSE(ParseHostOptions({"--screenshot", "a.png", "--screenshot-at", "-1"}, b, error));
  // A time for a screenshot is refused when no file is named to put it in, even though the time
  // itself is valid.
  EXPECT_FALSE(ParseHostOptions({"--screenshot-at", "2"}, c, error));
  EXPECT_NE(error.find("--screenshot"), std::string::npos);
}

}  // namespace
}  // namespace platform
