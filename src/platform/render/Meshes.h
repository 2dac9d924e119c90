// Meshes: the built-in shapes, made by code with normals and texture coordinates. Every
// shape fills the 1 x 1 x 1 box around its origin, so a scene's scale is the shape's size:
//   box, roundedBox   the whole box (roundedBox has its edges rounded by 0.1)
//   sphere            diameter 1
//   cylinder          diameter 1, height 1, standing on y
//   cone              base diameter 1 at y = -0.5, tip at y = 0.5
//   capsule           height 1 (y from -0.5 to 0.5), diameter 0.5
//   torus             lying flat (around y), outer diameter 1, tube diameter 0.25
//   plane             1 x 1 on the ground (x-z), facing up
//   quad              1 x 1 upright (x-y), facing -z (towards a camera looking along +z)
// Every triangle is wound so that cross(b - a, c - a) points out of the surface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Math.h"

namespace platform {

struct MeshVertex {
  Vec3 position{0, 0, 0};
  Vec3 normal{0, 1, 0};
  Vec2 uv{0, 0};
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  Vec3 boundsMin{0, 0, 0};
  Vec3 boundsMax{0, 0, 0};

  void ComputeBounds();
  // Flips every triangle whose winding disagrees with its vertices' normals and drops
  // degenerate ones, so shapes built from parametric grids all face outwards.
  void OrientTriangles();
};

// Builds the built-in shape called name; false if there is no such shape.
bool BuildPrimitive(const std::string& name, MeshData& out);
bool IsPrimitiveName(const std::string& name);

MeshData MakeBox();
MeshData MakeRoundedBox(float radius = 0.1f);
// Round shapes are tessellated for the game camera's distance: smooth outlines at phone
// sizes without spending triangles no one sees.
MeshData MakeSphere(int segments = 20, int rings = 10);
MeshData MakeCylinder(int segments = 20);
MeshData MakeCone(int segments = 20);
MeshData MakeCapsule(int segments = 20, int capRings = 5);
MeshData MakeTorus(int segments = 28, int sides = 10);
MeshData MakePlane(int cells = 10);
MeshData MakeQuad();

}  // namespace platform
