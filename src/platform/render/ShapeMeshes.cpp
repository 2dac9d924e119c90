#include "platform/render/ShapeMeshes.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

namespace {
constexpr float kPi = 3.14159265358979323846f;

// A point on the smooth curve through p1 and p2 (p0 and p3 their neighbours), t in 0..1.
template <class V>
V CatmullRom(const V& p0, const V& p1, const V& p2, const V& p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

// Splits a polyline where a point repeats (a sharp edge): each run is smooth on its own.
template <class V>
std::vector<std::vector<V>> Runs(const std::vector<V>& points) {
  std::vector<std::vector<V>> runs(1);
  for (size_t i = 0; i < points.size(); ++i) {
    if (i > 0 && points[i] == points[i - 1]) {
      runs.push_back({});
    }
    runs.back().push_back(points[i]);
  }
  return runs;
}

// The run with `extra` points added between each pair, on the curve through all of them.
template <class V>
std::vector<V> Subdivide(const std::vector<V>& run, int extra) {
  if (extra <= 0 || run.size() < 2) return run;
  std::vector<V> out;
  const size_t n = run.size();
  for (size_t k = 0; k + 1 < n; ++k) {
    const V& p0 = run[k == 0 ? 0 : k - 1];
    const V& p3 = run[std::min(k + 2, n - 1)];
    out.push_back(run[k]);
    for (int s = 1; s <= extra; ++s)
      out.push_back(CatmullRom(p0, run[k], run[k + 1], p3,
                               static_cast<float>(s) / static_cast<float>(extra + 1)));
  }
  out.push_back(run.back());
  return out;
}

uint32_t Index(size_t i) {
  return static_cast<uint32_t>(i);
}

// Two triangles per cell of a grid of rows x columns vertices starting at base; winding is
// settled later from the normals.
void AddCells(MeshData& mesh, size_t base, size_t rows, size_t columns) {
  for (size_t j = 0; j + 1 < rows; ++j)
    for (size_t i = 0; i + 1 < columns; ++i) {
      const uint32_t a = Index(base + j * columns + i), b = a + 1;
      const uint32_t c = Index(base + (j + 1) * columns + i), d = c + 1;
      mesh.indices.insert(mesh.indices.end(), {a, b, d, a, d, c});
    }
}

// The same surface seen from behind, so an open shell shows its inside too.
void AddBackFaces(MeshData& mesh, size_t firstVertex, size_t firstIndex) {
  const size_t vertexCount = mesh.vertices.size() - firstVertex;
  const size_t indexEnd = mesh.indices.size();
  const auto offset = Index(vertexCount);
  for (size_t v = 0; v < vertexCount; ++v) {
    MeshVertex back = mesh.vertices[firstVertex + v];
    back.normal = -back.normal;
    mesh.vertices.push_back(back);
  }
  for (size_t t = firstIndex; t < indexEnd; ++t) mesh.indices.push_back(mesh.indices[t] + offset);
}

// Twice the signed area of the outline (closed along the axis unless it closes on itself, as
// a ring's does): negative when it runs clockwise in (radius, height), which puts the outside
// on the left of the direction of travel.
float OutlineArea(const std::vector<Vec2>& profile) {
  std::vector<Vec2> closed = profile;
  if (profile.front() != profile.back()) {
    closed.push_back({0, profile.back().y});
    closed.push_back({0, profile.front().y});
  }
  float area = 0;
  for (size_t i = 0; i < closed.size(); ++i) {
    const Vec2& a = closed[i];
    const Vec2& b = closed[(i + 1) % closed.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area;
}

bool BuildLathe(const ShapePart& part, MeshData& mesh, std::string* problem) {
  if (part.profile.size() < 2) {
    if (problem) *problem = "a lathe needs a profile of two points or more";
    return false;
  }
  const int columns = std::max(3, part.segments);
  const float arc = std::clamp(part.arc, 1.0f, 360.0f);
  const bool open = arc < 359.99f;
  // An opening that starts lower down: the grid goes all the way round and the cells of the
  // opening below that height are left out.
  const bool partlyOpen = open && part.openBelow < 1e5f;
  const float drawnArc = partlyOpen ? 360.0f : arc;
  const float start = (part.arcCentre - drawnArc / 2) * kDegToRad;
  const float sweep = drawnArc * kDegToRad;
  // The outside is to the left of travel for a clockwise outline, to the right otherwise.
  const float side = OutlineArea(part.profile) < 0 ? 1.0f : -1.0f;
  const size_t firstVertex = mesh.vertices.size(), firstIndex = mesh.indices.size();
  const size_t stride = static_cast<size_t>(columns) + 1;

  float length = 0;
  bool firstRun = true;
  Vec2 previous{0};
  for (const std::vector<Vec2>& coarse : Runs(part.profile)) {
    const std::vector<Vec2> run = Subdivide(coarse, part.subdivide);
    if (!firstRun && !run.empty()) length += glm::length(run.front() - previous);
    firstRun = false;
    const size_t base = mesh.vertices.size();
    for (size_t k = 0; k < run.size(); ++k) {
      if (k > 0) length += glm::length(run[k] - run[k - 1]);
      const Vec2 along = run[std::min(k + 1, run.size() - 1)] - run[k == 0 ? 0 : k - 1];
      Vec2 outward = side * Vec2(-along.y, along.x);
      outward = glm::dot(outward, outward) > 1e-12f ? glm::normalize(outward) : Vec2(0, 1);
      for (int i = 0; i <= columns; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(columns);
        const float a = start + sweep * u;
        const float lobe = 1 + part.lobeDepth * std::cos(static_cast<float>(part.lobes) * a);
        const float bulge = 1 + part.frontBulge * (0.5f + 0.5f * std::cos(a));
        const float r = run[k].x * lobe * bulge;
        MeshVertex v;
        v.position = {r * std::sin(a), run[k].y, r * std::cos(a)};
        v.normal = {outward.x * std::sin(a), outward.y, outward.x * std::cos(a)};
        v.uv = Vec2(u * drawnArc / 360.0f, length) * part.uvScale;
        mesh.vertices.push_back(v);
      }
    }
    // Ridges and swells tilt the surface: take the normals from the built grid itself where it
    // is not pinched to a point, keeping the outline's sense of outside.
    if (part.lobeDepth != 0 || part.frontBulge != 0) {
      std::vector<Vec3> normals(run.size() * stride);
      for (size_t k = 0; k < run.size(); ++k)
        for (size_t i = 0; i < stride; ++i) {
          auto at = [&](size_t kk, size_t ii) { return mesh.vertices[base + kk * stride + ii]; };
          const bool wraps = !open || partlyOpen;
          size_t left = i == 0 ? (wraps ? stride - 2 : 0) : i - 1;
          size_t right = i + 1 == stride ? (wraps ? 1 : stride - 1) : i + 1;
          const Vec3 across = at(k, right).position - at(k, left).position;
          const Vec3 down =
              at(std::min(k + 1, run.size() - 1), i).position - at(k == 0 ? 0 : k - 1, i).position;
          Vec3 n = glm::cross(down, across);
          const Vec3 guide = at(k, i).normal;
          if (glm::dot(n, n) < 1e-14f) {
            n = guide;
          } else {
            n = glm::normalize(n);
            if (glm::dot(n, guide) < 0) n = -n;
          }
          normals[k * stride + i] = n;
        }
      for (size_t v = 0; v < normals.size(); ++v) mesh.vertices[base + v].normal = normals[v];
    }
    if (partlyOpen) {
      for (size_t k = 0; k + 1 < run.size(); ++k)
        for (size_t i = 0; i + 1 < stride; ++i) {
          const float middle =
              start + sweep * (static_cast<float>(i) + 0.5f) / static_cast<float>(columns);
          // Angle from the arc's centre, wrapped into -180..180 degrees.
          const float off = std::remainder(middle - part.arcCentre * kDegToRad, 2 * kPi);
          const bool inOpening = std::fabs(off) > arc * kDegToRad / 2;
          if (inOpening && std::max(run[k].y, run[k + 1].y) <= part.openBelow + 1e-5f) continue;
          const uint32_t a = Index(base + k * stride + i), b = a + 1;
          const uint32_t c = Index(base + (k + 1) * stride + i), d = c + 1;
          mesh.indices.insert(mesh.indices.end(), {a, b, d, a, d, c});
        }
    } else {
      AddCells(mesh, base, run.size(), stride);
    }
    previous = run.back();
  }
  if (open) AddBackFaces(mesh, firstVertex, firstIndex);
  return true;
}

// A flat disc of `segments` steps around centre, facing along normal.
void AddCap(MeshData& mesh, const Vec3& centre, const Vec3& normal, const Vec3& x, const Vec3& y,
            float radius, int segments) {
  const size_t middle = mesh.vertices.size();
  mesh.vertices.push_back({centre, normal, {0.5f, 0.5f}});
  for (int i = 0; i <= segments; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    const Vec3 p = centre + (x * std::cos(a) + y * std::sin(a)) * radius;
    mesh.vertices.push_back({p, normal, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
  }
  for (int i = 0; i < segments; ++i)
    mesh.indices.insert(mesh.indices.end(),
                        {Index(middle), Index(middle + 1 + static_cast<size_t>(i)),
                         Index(middle + 2 + static_cast<size_t>(i))});
}

bool BuildTube(const ShapePart& part, MeshData& mesh, std::string* problem) {
  if (part.path.size() < 2) {
    if (problem) *problem = "a tube needs a path of two points or more";
    return false;
  }
  // The radius rides along as the fourth coordinate, so it follows the smoothed path.
  std::vector<Vec4> coarse;
  for (size_t k = 0; k < part.path.size(); ++k) {
    const float r = part.radii.empty() ? 0.05f : part.radii[std::min(k, part.radii.size() - 1)];
    coarse.emplace_back(part.path[k], r);
  }
  std::vector<Vec4> points;
  for (const std::vector<Vec4>& run : Runs(coarse)) {
    const std::vector<Vec4> smooth = Subdivide(run, part.subdivide);
    points.insert(points.end(), smooth.begin(), smooth.end());
  }
  const int sides = std::max(3, part.segments);
  const size_t n = points.size();
  std::vector<Vec3> tangents(n);
  for (size_t k = 0; k < n; ++k) {
    const Vec3 d = Vec3(points[std::min(k + 1, n - 1)]) - Vec3(points[k == 0 ? 0 : k - 1]);
    tangents[k] = glm::dot(d, d) > 1e-12f ? glm::normalize(d) : Vec3(0, 1, 0);
  }
  // A frame carried along the path without twisting.
  Vec3 normal = std::fabs(tangents[0].y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  normal = glm::normalize(normal - tangents[0] * glm::dot(normal, tangents[0]));
  const size_t base = mesh.vertices.size();
  float length = 0;
  Vec3 firstX{0}, firstY{0}, lastX{0}, lastY{0};
  for (size_t k = 0; k < n; ++k) {
    const Vec3 t = tangents[k];
    normal = normal - t * glm::dot(normal, t);
    normal = glm::dot(normal, normal) > 1e-12f ? glm::normalize(normal) : Vec3(1, 0, 0);
    const Vec3 binormal = glm::cross(t, normal);
    if (k == 0) firstX = normal, firstY = binormal;
    lastX = normal, lastY = binormal;
    if (k > 0) length += glm::length(Vec3(points[k]) - Vec3(points[k - 1]));
    for (int i = 0; i <= sides; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(sides);
      const float a = 2 * kPi * u;
      const Vec3 out = normal * std::cos(a) + binormal * std::sin(a);
      mesh.vertices.push_back(
          {Vec3(points[k]) + out * points[k].w, out, Vec2(u, length) * part.uvScale});
    }
  }
  AddCells(mesh, base, n, static_cast<size_t>(sides) + 1);
  if (points.front().w > 1e-4f)
    AddCap(mesh, Vec3(points.front()), -tangents.front(), firstX, firstY, points.front().w, sides);
  if (points.back().w > 1e-4f)
    AddCap(mesh, Vec3(points.back()), tangents.back(), lastX, lastY, points.back().w, sides);
  return true;
}

// Appends `from` moved by placement (normals by its inverse transpose).
void AppendPlaced(MeshData& to, const MeshData& from, const glm::mat4& placement) {
  const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(placement)));
  const auto offset = Index(to.vertices.size());
  for (const MeshVertex& v : from.vertices) {
    const Vec3 n = normals * v.normal;
    to.vertices.push_back({Vec3(placement * Vec4(v.position, 1)),
                           glm::dot(n, n) > 1e-20f ? glm::normalize(n) : v.normal, v.uv});
  }
  for (const uint32_t i : from.indices) to.indices.push_back(i + offset);
}
}  // namespace

MeshData BuildShapePart(const ShapePart& part, std::string* problem) {
  MeshData local;
  bool built;
  if (part.kind == "lathe") {
    built = BuildLathe(part, local, problem);
  } else if (part.kind == "tube") {
    built = BuildTube(part, local, problem);
  } else {
    built = BuildPrimitive(part.kind, local);
    if (!built && problem) *problem = "no such kind of part: \"" + part.kind + "\"";
    for (MeshVertex& v : local.vertices) v.uv *= part.uvScale;
  }
  MeshData placed;
  if (!built) return placed;
  const glm::mat4 own = glm::translate(glm::mat4(1), part.position) *
                        glm::mat4_cast(FromEuler(part.rotation)) *
                        glm::scale(glm::mat4(1), part.scale);
  const int copies = std::max(1, part.copies);
  const bool fullTurn = part.copyArc >= 359.99f;
  const float step =
      copies == 1 ? 0 : part.copyArc / static_cast<float>(fullTurn ? copies : copies - 1);
  for (int c = 0; c < copies; ++c) {
    const float yaw = part.copyStart + step * static_cast<float>(c);
    AppendPlaced(placed, local, glm::mat4_cast(FromEuler({0, yaw, 0})) * own);
  }
  placed.OrientTriangles();
  placed.ComputeBounds();
  return placed;
}

MeshData BuildShape(const MeshShape& shape, int32_t slot, std::vector<std::string>* problems) {
  MeshData mesh;
  for (size_t p = 0; p < shape.parts.size(); ++p) {
    const ShapePart& part = shape.parts[p];
    if (part.slot != slot) continue;
    std::string problem;
    const MeshData built = BuildShapePart(part, &problem);
    if (!problem.empty() && problems)
      problems->push_back(shape.Name() + ": parts[" + std::to_string(p) + "]: " + problem);
    AppendPlaced(mesh, built, glm::mat4(1));
  }
  mesh.ComputeBounds();
  return mesh;
}

}  // namespace platform
