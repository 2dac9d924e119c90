#include "platform/navigation/NavMeshRecipe.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::navrecipe {

std::array<float, 12> Footprint(const NavBox& box, float y) {
  const float radians = box.yawDegrees * 3.14159265358979f / 180.0f;
  const float c = std::cos(radians), s = std::sin(radians);
  const Vec3& half = box.halfExtents;
  const float corners[4][2] = {
      {-half.x, -half.z}, {half.x, -half.z}, {half.x, half.z}, {-half.x, half.z}};
  std::array<float, 12> out{};
  for (int i = 0; i < 4; ++i) {
    const float x = corners[i][0], z = corners[i][1];
    // A turn about y by yaw: x' = x cos + z sin, z' = -x sin + z cos.
    out[static_cast<size_t>(i * 3)] = box.center.x + x * c + z * s;
    out[static_cast<size_t>(i * 3 + 1)] = y;
    out[static_cast<size_t>(i * 3 + 2)] = box.center.z - x * s + z * c;
  }
  return out;
}

FloorMesh FloorTriangles(const std::vector<NavBox>& floors) {
  FloorMesh mesh;
  for (const NavBox& floor : floors) {
    const std::array<float, 12> corners = Footprint(floor, floor.center.y + floor.halfExtents.y);
    const int base = mesh.VertCount();
    mesh.verts.insert(mesh.verts.end(), corners.begin(), corners.end());
    for (int t : {0, 2, 1, 0, 3, 2}) mesh.tris.push_back(base + t);
  }
  // Keep whichever winding faces up (a box turned by its yaw keeps its winding, but a mirrored
  // scale would flip it).
  for (int t = 0; t < mesh.TriCount(); ++t) {
    int* tri = &mesh.tris[static_cast<size_t>(t * 3)];
    const float* a = &mesh.verts[static_cast<size_t>(tri[0]) * 3];
    const float* b = &mesh.verts[static_cast<size_t>(tri[1]) * 3];
    const float* c = &mesh.verts[static_cast<size_t>(tri[2]) * 3];
    const float e0[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float e1[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const float upward = e0[2] * e1[0] - e0[0] * e1[2];
    if (upward < 0) std::swap(tri[1], tri[2]);
  }
  return mesh;
}

BuildSettings Settings(const NavMeshBuildInput& input, const FloorMesh& floor) {
  BuildSettings cfg;
  cfg.cs = input.cellSize;
  cfg.ch = input.cellHeight;
  cfg.walkableSlopeAngle = input.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(input.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(input.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(input.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch * 1.0f;
  for (int axis = 0; axis < 3; ++axis) {
    cfg.bmin[axis] = floor.verts.empty() ? 0 : floor.verts[static_cast<size_t>(axis)];
    cfg.bmax[axis] = cfg.bmin[axis];
  }
  for (size_t i = 0; i < floor.verts.size(); i += 3)
    for (size_t axis = 0; axis < 3; ++axis) {
      cfg.bmin[axis] = std::min(cfg.bmin[axis], floor.verts[i + axis]);
      cfg.bmax[axis] = std::max(cfg.bmax[axis], floor.verts[i + axis]);
    }
  // A hair above a cell boundary, so that a floor at a whole number of cells does not round
  // up into the cell above it (agents would float one cell high).
  cfg.bmin[1] -= 1.0f - input.cellHeight * 0.01f;
  cfg.bmax[1] += input.agentHeight + 1.0f;
  // As Recast's rcCalcGridSize.
  cfg.width = static_cast<int>((cfg.bmax[0] - cfg.bmin[0]) / cfg.cs + 0.5f);
  cfg.height = static_cast<int>((cfg.bmax[2] - cfg.bmin[2]) / cfg.cs + 0.5f);
  return cfg;
}

AgentSettings Agent(const NavAgentParams& params) {
  // DetourCrowd's flags: anticipate turns 1, obstacle avoidance 2, optimise visibility 8,
  // optimise topology 16.
  AgentSettings a;
  a.radius = params.radius;
  a.height = params.height;
  a.maxAcceleration = params.maxAcceleration;
  a.maxSpeed = params.maxSpeed;
  a.collisionQueryRange = params.radius * 12.0f;
  a.pathOptimizationRange = params.radius * 30.0f;
  a.separationWeight = 0;
  a.updateFlags = 1 | 8 | 16;
  if (params.steering) a.updateFlags |= 2;
  return a;
}

}  // namespace platform::navrecipe
