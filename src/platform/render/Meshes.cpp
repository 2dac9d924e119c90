/*
 * Generates shapes by sampling parametric surfaces on regular grids. AddGrid and AddDisc append
 * vertices and triangle indices to one MeshData, so a shape can be put together from several
 * pieces. Each Make function then returns through Finish, which fixes the winding and measures the
 * box. A surface therefore has to supply correct outward normals, while its triangle order may be
 * either way round. BuildPrimitive picks a Make function by name and runs it with its default
 * detail.
 */
#include "platform/render/Meshes.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform {

namespace {
constexpr float kPi = 3.14159265358979323846f;

using Surface = std::function<MeshVertex(float u, float v)>;

// A (columns + 1) x (rows + 1) grid of a parametric surface, two triangles per cell.
void AddGrid(MeshData& mesh, int columns, int rows, const Surface& surface) {
  // Indices count from the vertices already in the mesh, so a second grid or disc does not point
  // into the first.
  const auto base = static_cast<uint32_t>(mesh.vertices.size());
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= columns; ++i)
      mesh.vertices.push_back(surface(static_cast<float>(i) / static_cast<float>(columns),
                                      static_cast<float>(j) / static_cast<float>(rows)));
  // A row holds columns + 1 vertices: the last column is separate from the first even on closed
  // shapes, so texture u can run to 1 there instead of jumping back to 0.
  const auto stride = static_cast<uint32_t>(columns + 1);
  for (uint32_t j = 0; j < static_cast<uint32_t>(rows); ++j)
    for (uint32_t i = 0; i < static_cast<uint32_t>(columns); ++i) {
      // With base 0, one column and one row, the stride is 2 and a, b, c, d are 0, 1, 2, 3, giving
      // triangles 0-1-3 and 0-3-2 that share the diagonal a-d.
      const uint32_t a = base + j * stride + i, b = a + 1, c = a + stride, d = c + 1;
      mesh.indices.insert(mesh.indices.end(), {a, b, d, a, d, c});
    }
}

// A flat disc facing along normal (y up or down) at height y.
void AddDisc(MeshData& mesh, float y, float radius, float normalY, int segments) {
  // The centre is followed by segments + 1 rim vertices, the last repeating the first, so the
  // triangle fan needs no wrap-around. 20 segments make 22 vertices and 20 triangles.
  const auto centre = static_cast<uint32_t>(mesh.vertices.size());
  mesh.vertices.push_back({{0, y, 0}, {0, normalY, 0}, {0.5f, 0.5f}});
  for (int i = 0; i <= segments; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    const float x = std::sin(a), z = std::cos(a);
    mesh.vertices.push_back(
        {{x * radius, y, z * radius}, {0, normalY, 0}, {0.5f + x * 0.5f, 0.5f + z * 0.5f}});
  }
  for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i)
    mesh.indices.insert(mesh.indices.end(), {centre, centre + 1 + i, centre + 2 + i});
}

MeshData Finish(MeshData mesh) {
  mesh.OrientTriangles();
  mesh.ComputeBounds();
  return mesh;
}
}  // namespace

void MeshData::ComputeBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = Vec3(0);
    return;
  }
  // Starts from a real vertex, not from zero, so a mesh that lies away from the origin does not
  // get a box stretched to include it.
  boundsMin = boundsMax = vertices.front().position;
  for (const MeshVertex& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

// Rebuilds the index list only; vertices stay where they are, including those no triangle uses
// afterwards. An incomplete triple at the end of the list is dropped.
void MeshData::OrientTriangles() {
  std::vector<uint32_t> kept;
  kept.reserve(indices.size());
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    const MeshVertex &va = vertices[a], &vb = vertices[b], &vc = vertices[c];
    const Vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    // The cross product is twice the triangle's area long, so this drops triangles whose doubled
    // area is below 1e-7. Grids produce them where a whole row shrinks to a point, as at a
    // sphere's poles or a cone's tip.
    if (glm::dot(face, face) < 1e-14f) continue;
    // Compares the geometric normal with the sum of the three vertex normals. Swapping two corners
    // reverses the cross product and with it the winding.
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
    kept.insert(kept.end(), {a, b, c});
  }
  indices = std::move(kept);
}

MeshData MakeBox() {
  MeshData mesh;
  // Each face: its normal and two axes spanning it.
  const Vec3 faces[6][3] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                            {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                            {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
  for (const auto& f : faces) {
    // Each face gets its own four vertices, 24 in all, because a corner shared between faces could
    // hold just one normal and the edges would shade as if round.
    AddGrid(mesh, 1, 1, [&](float u, float v) {
      return MeshVertex{f[0] * 0.5f + f[1] * (u - 0.5f) + f[2] * (v - 0.5f), f[0], {u, v}};
    });
  }
  return Finish(std::move(mesh));
}

MeshData MakeRoundedBox(float radius) {
  MeshData mesh;
  // The lower limit keeps p and core apart below, so normalize never gets a zero vector; the upper
  // one keeps inner from going negative. At 0.5 inner is 0 and the shape becomes a sphere.
  const float r = std::clamp(radius, 0.001f, 0.5f);
  const float inner = 0.5f - r;
  // Samples along each face axis: dense over the rounded edges (evenly spaced in angle once
  // projected onto the rounding), one span over the flat middle.
  constexpr int kEdgeSteps = 4;
  std::vector<float> coords;
  // With radius 0.1, inner is 0.4: k = 0 gives -0.4 - 0.1 * tan(45 degrees) = -0.5 and k = 4 gives
  // -0.4.
  for (int k = 0; k <= kEdgeSteps; ++k)
    coords.push_back(-inner - r * std::tan(kPi / 4 * (1 - static_cast<float>(k) / kEdgeSteps)));
  // Counts down so the list keeps rising, here from 0.4 to 0.5. That makes 10 coordinates and n =
  // 9 spans.
  for (int k = kEdgeSteps; k >= 0; --k)
    coords.push_back(inner + r * std::tan(kPi / 4 * (1 - static_cast<float>(k) / kEdgeSteps)));
  const int n = static_cast<int>(coords.size()) - 1;
  const Vec3 faces[6][3] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                            {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                            {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
  for (const auto& f : faces) {
    AddGrid(mesh, n, n, [&](float u, float v) {
      // AddGrid passes u = i / n; rounding u * n recovers i exactly, where truncating could land
      // on the neighbour below.
      const float cu = coords[static_cast<size_t>(std::lround(u * static_cast<float>(n)))];
      const float cv = coords[static_cast<size_t>(std::lround(v * static_cast<float>(n)))];
      const Vec3 p = f[0] * 0.5f + f[1] * cu + f[2] * cv;
      // core is the nearest point of the inner box, and the surface lies r away from it. Over the
      // flat middle the normal is the face's own; at the corner (0.5, 0.5, 0.5) with radius 0.1,
      // core is 0.4 on each axis and the vertex lands at about 0.458.
      const Vec3 core = glm::clamp(p, Vec3(-inner), Vec3(inner));
      const Vec3 normal = glm::normalize(p - core);
      return MeshVertex{core + normal * r, normal, {cu + 0.5f, cv + 0.5f}};
    });
  }
  return Finish(std::move(mesh));
}

MeshData MakeSphere(int segments, int rings) {
  MeshData mesh;
  AddGrid(mesh, segments, rings, [](float u, float v) {
    // v runs from the bottom pole (y = -0.5) to the top one, and u = 0 faces +z.
    const float theta = u * 2 * kPi, phi = v * kPi;
    const Vec3 n{std::sin(phi) * std::sin(theta), -std::cos(phi), std::sin(phi) * std::cos(theta)};
    return MeshVertex{n * 0.5f, n, {u, v}};
  });
  return Finish(std::move(mesh));
}

MeshData MakeCylinder(int segments) {
  MeshData mesh;
  AddGrid(mesh, segments, 1, [](float u, float v) {
    const float a = u * 2 * kPi;
    const Vec3 n{std::sin(a), 0, std::cos(a)};
    return MeshVertex{{n.x * 0.5f, v - 0.5f, n.z * 0.5f}, n, {u, v}};
  });
  // The caps bring their own rim vertices, so the side keeps horizontal normals and the caps
  // vertical ones, with a sharp edge between them.
  AddDisc(mesh, 0.5f, 0.5f, 1, segments);
  AddDisc(mesh, -0.5f, 0.5f, -1, segments);
  return Finish(std::move(mesh));
}

MeshData MakeCone(int segments) {
  MeshData mesh;
  // The side's normal leans up by the slope (radius 0.5 over height 1).
  const float slope = std::atan2(0.5f, 1.0f);
  AddGrid(mesh, segments, 1, [&](float u, float v) {
    const float a = u * 2 * kPi;
    const Vec3 n{std::sin(a) * std::cos(slope), std::sin(slope), std::cos(a) * std::cos(slope)};
    const float radius = 0.5f * (1 - v);
    // The tip row keeps its own normals so the point shades smoothly.
    return MeshVertex{{std::sin(a) * radius, v - 0.5f, std::cos(a) * radius}, n, {u, v}};
  });
  AddDisc(mesh, -0.5f, 0.5f, -1, segments);
  return Finish(std::move(mesh));
}

MeshData MakeCapsule(int segments, int capRings) {
  MeshData mesh;
  // One grid from the bottom pole to the top pole; the middle band is the straight side.
  const int rows = capRings * 2 + 1;
  // With 5 cap rings there are 11 grid rows: vertex rows 0 to 5 form the lower half sphere around
  // y = -0.25, and rows 6 to 11 the upper one around y = 0.25. Rows 5 and 6 both lie at the
  // equator angle, so the cells between them are the straight side.
  AddGrid(mesh, segments, rows, [&](float u, float v) {
    const float theta = u * 2 * kPi;
    const int row = static_cast<int>(std::lround(v * static_cast<float>(rows)));
    float phi, centreY;
    if (row <= capRings) {
      phi = static_cast<float>(row) / static_cast<float>(capRings) * kPi / 2;
      centreY = -0.25f;
    } else {
      phi =
          kPi / 2 + static_cast<float>(row - capRings - 1) / static_cast<float>(capRings) * kPi / 2;
      centreY = 0.25f;
    }
    const Vec3 n{std::sin(phi) * std::sin(theta), -std::cos(phi), std::sin(phi) * std::cos(theta)};
    const Vec3 p = n * 0.25f + Vec3(0, centreY, 0);
    // Texture v follows the height, not the row number, so the picture is not squeezed where rows
    // lie close together.
    return MeshVertex{p, n, {u, p.y + 0.5f}};
  });
  return Finish(std::move(mesh));
}

MeshData MakeTorus(int segments, int sides) {
  MeshData mesh;
  // 0.375 + 0.125 = 0.5 puts the outer edge on the unit box.
  constexpr float kRing = 0.375f, kTube = 0.125f;
  AddGrid(mesh, segments, sides, [&](float u, float v) {
    const float a = u * 2 * kPi, b = v * 2 * kPi;
    const Vec3 out{std::sin(a), 0, std::cos(a)};
    const Vec3 n = out * std::cos(b) + Vec3(0, std::sin(b), 0);
    return MeshVertex{out * kRing + n * kTube, n, {u, v}};
  });
  return Finish(std::move(mesh));
}

MeshData MakePlane(int cells) {
  MeshData mesh;
  AddGrid(mesh, cells, cells, [](float u, float v) {
    return MeshVertex{{u - 0.5f, 0, v - 0.5f}, {0, 1, 0}, {u, v}};
  });
  return Finish(std::move(mesh));
}

MeshData MakeQuad() {
  MeshData mesh;
  AddGrid(mesh, 1, 1, [](float u, float v) {
    // The grid's own order would face +z here; the -z normal makes OrientTriangles flip both
    // triangles.
    return MeshVertex{{u - 0.5f, v - 0.5f, 0}, {0, 0, -1}, {u, v}};
  });
  return Finish(std::move(mesh));
}

// Repeats the names BuildPrimitive handles, so a new shape has to be added in both places. The
// match is exact, including case.
bool IsPrimitiveName(const std::string& name) {
  for (const char* known :
       {"box", "roundedBox", "cylinder", "cone", "sphere", "capsule", "torus", "plane", "quad"})
    if (name == known) return true;
  return false;
}

// An unknown name leaves out untouched.
bool BuildPrimitive(const std::string& name, MeshData& out) {
  if (name == "box")
    out = MakeBox();
  else if (name == "roundedBox")
    out = MakeRoundedBox();
  else if (name == "cylinder")
    out = MakeCylinder();
  else if (name == "cone")
    out = MakeCone();
  else if (name == "sphere")
    out = MakeSphere();
  else if (name == "capsule")
    out = MakeCapsule();
  else if (name == "torus")
    out = MakeTorus();
  else if (name == "plane")
    out = MakePlane();
  else if (name == "quad")
    out = MakeQuad();
  else
    return false;
  return true;
}

}  // namespace platform
