/*
 * Finds station zones so close together that the player could touch two at once, and files one
 * load error per such pair. CheckStationZones measures the player's reach from its colliders,
 * turns zone triggers into four-cornered floor outlines (x and z, height dropped) and compares
 * them in pairs. OutlineDistance gives the gap: 0 unless an edge of either outline separates them,
 * otherwise the smallest corner-to-edge distance. Outlines must be convex with their corners in
 * order, since neighbouring corners are taken as edges.
 */
#include "stations/ZoneChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <limits>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "player/PlayerController.h"
#include "stations/DetectPlayer.h"

namespace salon {

namespace {

using platform::Vec2;
using platform::Vec3;

float PointToSegment(const Vec2& p, const Vec2& a, const Vec2& b) {
  const Vec2 ab = b - a;
  const float length = glm::dot(ab, ab);
  // `length` is the squared length, which makes t the fraction of the way from a to b, held within
  // the segment. For p (3, 1), a (0, 0), b (2, 0) it is 6 / 4, cut to 1, so the distance is
  // measured to b. A segment of no length counts as the point a.
  const float t = length > 0 ? std::clamp(glm::dot(p - a, ab) / length, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

// Whether some edge of `edges` separates the two outlines.
bool Separated(const std::vector<Vec2>& edges, const std::vector<Vec2>& a,
               const std::vector<Vec2>& b) {
  for (size_t i = 0; i < edges.size(); ++i) {
    const Vec2 edge = edges[(i + 1) % edges.size()] - edges[i];
    const Vec2 axis(-edge.y, edge.x);
    float aMin = std::numeric_limits<float>::max(), aMax = -aMin, bMin = aMin, bMax = -aMin;
    for (const Vec2& p : a)
      aMin = std::min(aMin, glm::dot(p, axis)), aMax = std::max(aMax, glm::dot(p, axis));
    for (const Vec2& p : b)
      bMin = std::min(bMin, glm::dot(p, axis)), bMax = std::max(bMax, glm::dot(p, axis));
    // Strict comparison: outlines that just touch are not separated and get distance 0. The axis
    // keeps the edge's length, as both projections are scaled alike.
    if (aMax < bMin || bMax < aMin) return true;
  }
  return false;
}

// A zone's floor outline: the trigger box turned with its object, or the box around it.
std::vector<Vec2> Outline(const platform::Collider& trigger) {
  if (const auto* box = dynamic_cast<const platform::BoxCollider*>(&trigger)) {
    const Vec3 half = box->size * 0.5f;
    std::vector<Vec2> corners;
    for (const Vec2& corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
      const Vec3 local = box->center + Vec3(half.x * corner.x, 0, half.z * corner.y);
      const Vec3 world = box->Owner().TransformPoint(local);
      corners.emplace_back(world.x, world.z);
    }
    return corners;
  }
  const platform::Bounds bounds = trigger.WorldBounds();
  return {Vec2(bounds.min.x, bounds.min.z), Vec2(bounds.max.x, bounds.min.z),
          Vec2(bounds.max.x, bounds.max.z), Vec2(bounds.min.x, bounds.max.z)};
}

// How far beyond its position the player's own colliders reach over the floor.
float PlayerReach(const PlayerController& player) {
  const Vec3 at = player.Owner().Position();
  float reach = 0;
  for (const platform::Collider* collider : player.Owner().GetComponents<platform::Collider>()) {
    const platform::Bounds b = collider->WorldBounds();
    // The longest of the four sides stands for the reach in all directions.
    reach = std::max({reach, b.max.x - at.x, at.x - b.min.x, b.max.z - at.z, at.z - b.min.z});
  }
  return reach;
}

std::string Metres(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

}  // namespace

float OutlineDistance(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
  // Convex outlines that lie apart can be parted along an edge of one of them, so both sets of
  // edges are tried. Without this test, overlapping outlines could get a positive distance.
  if (!Separated(a, a, b) && !Separated(b, a, b)) return 0;
  float nearest = std::numeric_limits<float>::max();
  for (size_t i = 0; i < b.size(); ++i)
    for (const Vec2& p : a)
      nearest = std::min(nearest, PointToSegment(p, b[i], b[(i + 1) % b.size()]));
  // The nearest corner may belong to either outline, so the search runs both ways.
  for (size_t i = 0; i < a.size(); ++i)
    for (const Vec2& p : b)
      nearest = std::min(nearest, PointToSegment(p, a[i], a[(i + 1) % a.size()]));
  return nearest;
}

void CheckStationZones(const platform::World& scene, const std::string& file,
                       std::vector<platform::LoadError>& errors) {
  const auto players = scene.FindObjectsOfType<PlayerController>();
  if (players.empty()) return;
  const float reach = PlayerReach(*players.front());
  if (reach <= 0) return;
  struct Zone {
    const DetectPlayer* zone;
    std::vector<Vec2> outline;
  };
  std::vector<Zone> zones;
  for (const DetectPlayer* zone : scene.FindObjectsOfType<DetectPlayer>())
    for (const auto* trigger : zone->Owner().GetComponentsInChildren<platform::Collider>())
      if (trigger->isTrigger) {
        zones.push_back({zone, Outline(*trigger)});
        // The first trigger found stands for the zone; a zone without one is left out.
        break;
      }
  for (size_t i = 0; i < zones.size(); ++i)
    for (size_t j = i + 1; j < zones.size(); ++j) {
      const float apart = OutlineDistance(zones[i].outline, zones[j].outline);
      // Halfway between two zones the player touches both if the gap is at most twice the reach:
      // with a reach of 0.5, a gap of 1.0 is reported and 1.01 passes.
      if (apart > 2 * reach) continue;
      errors.push_back({file, zones[i].zone->Owner().Path(), "DetectPlayer",
                        "the player can touch this zone and " + zones[j].zone->Owner().Path() +
                            " at once: they are " + Metres(apart) +
                            " apart and the player reaches " + Metres(reach) +
                            " into each; keep station zones more than " + Metres(2 * reach) +
                            " apart"});
    }
}

}  // namespace salon
