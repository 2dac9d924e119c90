/*
 * Exercises a navigation backend on its current mesh and records the numbers, which can be written
 * out as JSON. ProbeNavigation lays nine points over the largest floor, measures the path between
 * each pair, then walks one agent at a time between points in fixed steps. The mesh must already
 * be built, since the input serves only to place the points.
 */
#include "platform/navigation/NavigationProbe.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace platform {

namespace {
constexpr float kStep = 1.0f / 60.0f;
constexpr float kLongestWalk = 30.0f;
// Within an agent's radius and a little: a point on the edge of an obstacle is reached from beside
// it.
constexpr float kArrived = 0.4f;

// Each floor's area on the ground, for picking the largest.
float Area(const NavBox& box) {
  return box.halfExtents.x * box.halfExtents.z;
}
}  // namespace

NavigationProbeResult ProbeNavigation(NavigationBackend& backend, const NavMeshBuildInput& input) {
  NavigationProbeResult result;
  if (input.floors.empty() || !backend.HasMesh()) return result;
  const NavBox* floor = &input.floors.front();
  for (const NavBox& box : input.floors)
    if (Area(box) > Area(*floor)) floor = &box;
  const float radians = floor->yawDegrees * 3.14159265358979f / 180.0f;
  const float c = std::cos(radians), s = std::sin(radians);
  for (float fz : {0.15f, 0.5f, 0.85f})
    for (float fx : {0.15f, 0.5f, 0.85f}) {
      // The fractions 0.15, 0.5 and 0.85 become -0.7, 0 and 0.7 of the half size, which keeps the
      // points off the floor's edges.
      const float x = (fx * 2 - 1) * floor->halfExtents.x, z = (fz * 2 - 1) * floor->halfExtents.z;
      const Vec3 point(floor->center.x + x * c + z * s, floor->center.y + floor->halfExtents.y,
                       floor->center.z - x * s + z * c);
      // Starts as the unsnapped point, and a point is recorded whatever NearestPoint returns, so
      // the indices stay fixed.
      Vec3 onMesh = point;
      backend.NearestPoint(point, onMesh);
      result.points.push_back(onMesh);
    }
  const size_t n = result.points.size();
  // Nine points give 36 pairs, in the order 0-1, 0-2 and so on.
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      result.paths.push_back(backend.PathLength(result.points[i], result.points[j]));
  for (size_t k = 0; k < n; ++k) {
    // Four places on, wrapping round: point 0 walks to 4, and point 5 to 0.
    const Vec3 from = result.points[k], to = result.points[(k + 4) % n];
    const int agent = backend.AddAgent(from, NavAgentParams{});
    // Stays -1 when the agent cannot be placed, its target is refused or the walk runs out of
    // time.
    float arrival = -1;
    if (agent >= 0 && backend.SetTarget(agent, to)) {
      for (float t = 0; t < kLongestWalk; t += kStep) {
        const Vec3 at = backend.AgentPosition(agent);
        // Measured on the ground only, and before the step, so an agent that starts close enough
        // arrives at time 0.
        if (std::hypot(at.x - to.x, at.z - to.z) <= kArrived) {
          arrival = t;
          break;
        }
        backend.Update(kStep);
      }
    }
    // Removed before the next walk, so that no two probe agents meet.
    if (agent >= 0) backend.RemoveAgent(agent);
    result.arrivals.push_back(arrival);
  }
  return result;
}

std::string NavigationProbeJson(const NavigationProbeResult& result) {
  nlohmann::json points = nlohmann::json::array();
  for (const Vec3& p : result.points) points.push_back({p.x, p.y, p.z});
  return nlohmann::json{{"points", points}, {"paths", result.paths}, {"arrivals", result.arrivals}}
      .dump();
}

}  // namespace platform
