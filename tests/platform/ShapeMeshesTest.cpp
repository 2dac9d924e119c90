// Mesh shapes described as data: lathes, tubes, copies and slots, built on the CPU.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/graphics/MeshShape.h"
#include "platform/render/ShapeMeshes.h"

namespace platform {
namespace {

ShapePart Lathe(std::vector<Vec2> profile) {
  ShapePart part;
  part.kind = "lathe";
  part.profile = std::move(profile);
  part.segments = 24;
  return part;
}

Vec3 FaceNormal(const MeshData& mesh, size_t t) {
  const Vec3 a = mesh.vertices[mesh.indices[t]].position;
  const Vec3 b = mesh.vertices[mesh.indices[t + 1]].position;
  const Vec3 c = mesh.vertices[mesh.indices[t + 2]].position;
  return glm::cross(b - a, c - a);
}
Vec3 FaceCentre(const MeshData& mesh, size_t t) {
  return (mesh.vertices[mesh.indices[t]].position + mesh.vertices[mesh.indices[t + 1]].position +
          mesh.vertices[mesh.indices[t + 2]].position) /
         3.0f;
}

TEST(ShapeMeshes, ALatheTurnsItsOutlineAboutTheUpAxisFacingOutwards) {
  // A dome on a flat foot, the foot's edge sharp; listed top down and bottom up alike.
  const std::vector<Vec2> down = {{0, 1}, {0.4f, 0.8f}, {0.5f, 0.3f}, {0.5f, 0}, {0.5f, 0}, {0, 0}};
  std::vector<Vec2> up(down.rbegin(), down.rend());
  for (const auto& profile : {down, up}) {
    ShapePart part = Lathe(profile);
    part.subdivide = 2;
    const MeshData mesh = BuildShapePart(part);
    ASSERT_GT(mesh.indices.size(), 0u);
    // The smooth curve through the points may bulge a little past them.
    EXPECT_NEAR(mesh.boundsMax.x, 0.5f, 0.02f);
    EXPECT_NEAR(mesh.boundsMin.z, -0.5f, 0.02f);
    EXPECT_NEAR(mesh.boundsMin.y, 0, 1e-5f);
    EXPECT_NEAR(mesh.boundsMax.y, 1, 1e-5f);
    for (size_t t = 0; t < mesh.indices.size(); t += 3)
      ASSERT_GT(glm::dot(FaceNormal(mesh, t), FaceCentre(mesh, t) - Vec3(0, 0.4f, 0)), 0)
          << "triangle " << t / 3;
    // The foot is flat: its faces look straight down.
    int downward = 0;
    for (const MeshVertex& v : mesh.vertices) downward += v.normal.y < -0.999f;
    EXPECT_GE(downward, 24);
  }
}

TEST(ShapeMeshes, AnOpenLatheLeavesItsOpeningAndShowsBothSides) {
  ShapePart part = Lathe({{0.3f, 0.5f}, {0.4f, 0}, {0.3f, -0.5f}});
  part.arc = 270;  // centred on the back: the front quarter stays open
  const MeshData mesh = BuildShapePart(part);
  int outward = 0, inward = 0;
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    const Vec3 centre = FaceCentre(mesh, t);
    const float angle = std::atan2(centre.x, centre.z) * kRadToDeg;
    ASSERT_GT(std::fabs(angle), 44) << "a triangle in the opening";
    (glm::dot(FaceNormal(mesh, t), Vec3(centre.x, 0, centre.z)) > 0 ? outward : inward) += 1;
  }
  EXPECT_GT(outward, 0);
  EXPECT_EQ(outward, inward);

  // Open only below a height: above it the surface closes all the way round, in one piece.
  part.openBelow = 0;
  const MeshData fringe = BuildShapePart(part);
  int frontAbove = 0, frontBelow = 0;
  for (size_t t = 0; t < fringe.indices.size(); t += 3) {
    const Vec3 centre = FaceCentre(fringe, t);
    if (std::fabs(std::atan2(centre.x, centre.z) * kRadToDeg) > 40) continue;
    (centre.y > 0 ? frontAbove : frontBelow) += 1;
  }
  EXPECT_GT(frontAbove, 0) << "closed over the opening";
  EXPECT_EQ(frontBelow, 0) << "open below it";
}

TEST(ShapeMeshes, ATubeFollowsItsPathWithClosedEnds) {
  ShapePart part;
  part.kind = "tube";
  part.path = {{0, 0, 0}, {0, 0.5f, 0}, {0, 1, 0}};
  part.radii = {0.1f};
  part.subdivide = 3;
  const MeshData mesh = BuildShapePart(part);
  ASSERT_GT(mesh.indices.size(), 0u);
  EXPECT_NEAR(mesh.boundsMin.y, 0, 1e-4f);
  EXPECT_NEAR(mesh.boundsMax.y, 1, 1e-4f);
  int capped = 0;
  for (const MeshVertex& v : mesh.vertices) {
    const float off = std::hypot(v.position.x, v.position.z);
    if (std::fabs(v.normal.y) > 0.999f) {
      ++capped;  // the end discs
      EXPECT_LE(off, 0.1f + 1e-4f);
    } else {
      EXPECT_NEAR(off, 0.1f, 1e-4f);
    }
  }
  EXPECT_GT(capped, 0);

  // A bent path keeps its radius all along.
  part.path = {{0, 0, 0}, {0, 1, 0}, {0.5f, 1.5f, 0}};
  const MeshData bent = BuildShapePart(part);
  EXPECT_NEAR(bent.boundsMin.z, -0.1f, 1e-3f);
  EXPECT_NEAR(bent.boundsMax.z, 0.1f, 1e-3f);
}

TEST(ShapeMeshes, CopiesTurnAPartAboutTheUpAxis) {
  ShapePart box;
  box.kind = "box";
  box.position = {0, 0, 1};
  const MeshData one = BuildShapePart(box);
  box.copies = 4;
  const MeshData four = BuildShapePart(box);
  EXPECT_EQ(four.indices.size(), one.indices.size() * 4);
  EXPECT_NEAR(four.boundsMin.x, -1.5f, 1e-4f);
  EXPECT_NEAR(four.boundsMax.x, 1.5f, 1e-4f);
  EXPECT_NEAR(four.boundsMin.z, -1.5f, 1e-4f);
  // A shorter arc includes both of its ends: three copies over 90 degrees from the front.
  box.copies = 3;
  box.copyArc = 90;
  const MeshData quarter = BuildShapePart(box);
  EXPECT_NEAR(quarter.boundsMax.x, 1.5f, 1e-4f);
  EXPECT_NEAR(quarter.boundsMax.z, 1.5f, 1e-4f);
  EXPECT_NEAR(quarter.boundsMin.x, -0.5f, 1e-4f);
}

TEST(ShapeMeshes, PartsGoToTheirSlotsAndBadPartsAreReported) {
  MeshShape shape("Test");
  ShapePart sphere, box, blob;
  box.kind = "box";
  box.slot = 1;
  blob.kind = "blob";
  ShapePart thin = Lathe({{0.3f, 0}});
  shape.parts = {sphere, box, blob, thin};
  EXPECT_EQ(shape.SlotCount(), 2);
  std::vector<std::string> problems;
  const MeshData first = BuildShape(shape, 0, &problems);
  const MeshData second = BuildShape(shape, 1, &problems);
  EXPECT_EQ(first.indices.size(), BuildShapePart(sphere).indices.size());
  EXPECT_EQ(second.indices.size(), 12u * 3u);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("Test: parts[2]: no such kind of part: \"blob\""), std::string::npos);
  EXPECT_NE(problems[1].find("parts[3]"), std::string::npos);
  EXPECT_TRUE(BuildShape(shape, 2).indices.empty());
}

}  // namespace
}  // namespace platform
