// NavMeshRecipe: how a navigation mesh is made from the scene's boxes, shared by the
// backends (Recast/Detour on the desktop, its WebAssembly build in the browser) so that
// both build the same mesh and steer agents the same way: the floor's triangles, the
// obstacles' footprints, the build settings in cells and the crowd's numbers.
#pragma once

#include <array>
#include <vector>

#include "platform/navigation/Navigation.h"

namespace platform {

namespace navrecipe {

inline constexpr int kMaxAgents = 64;
inline constexpr int kMaxPathPolys = 256;
inline constexpr int kMaxNodes = 4096;
inline constexpr unsigned short kWalkableFlag = 1;
// How far from the mesh a point may lie and still be placed on it.
inline constexpr float kSearchExtents[3] = {4.0f, 4.0f, 4.0f};
// The crowd's avoidance settings slot the agents use, and its coarse velocity search:
// customers walk a few at a time through an open salon, and the coarse search steers them
// round each other well enough at a fraction of the finest one's cost.
inline constexpr int kAvoidanceType = 3;
inline constexpr int kAvoidanceDivs = 5;
inline constexpr int kAvoidanceRings = 2;
inline constexpr int kAvoidanceDepth = 1;

// The top faces of the floor boxes as triangles wound to face up (x, y, z per vertex).
struct FloorMesh {
  std::vector<float> verts;
  std::vector<int> tris;
  int VertCount() const { return static_cast<int>(verts.size() / 3); }
  int TriCount() const { return static_cast<int>(tris.size() / 3); }
};
FloorMesh FloorTriangles(const std::vector<NavBox>& floors);

// The four corners of a box's footprint at height y, turned by its yaw.
std::array<float, 12> Footprint(const NavBox& box, float y);

// Recast's settings for the input, in cells.
struct BuildSettings {
  float cs = 0, ch = 0;
  float walkableSlopeAngle = 0;
  int walkableHeight = 0, walkableClimb = 0, walkableRadius = 0;
  int maxEdgeLen = 0;
  float maxSimplificationError = 0;
  int minRegionArea = 0, mergeRegionArea = 0;
  int maxVertsPerPoly = 0;
  float detailSampleDist = 0, detailSampleMaxError = 0;
  float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
  int width = 0, height = 0;  // of the grid
};
BuildSettings Settings(const NavMeshBuildInput& input, const FloorMesh& floor);

// A crowd agent's settings.
struct AgentSettings {
  float radius = 0, height = 0, maxAcceleration = 0, maxSpeed = 0;
  float collisionQueryRange = 0, pathOptimizationRange = 0, separationWeight = 0;
  unsigned char updateFlags = 0;  // DetourCrowd's update flags
};
AgentSettings Agent(const NavAgentParams& params);

}  // namespace navrecipe

}  // namespace platform
