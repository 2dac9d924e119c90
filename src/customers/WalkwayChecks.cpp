/*
 * Tests a scene's layout for places where customers would get stuck and adds a readable error for
 * each one found. It first compares the entrance with the way out, then builds a navigation mesh
 * from the scene and tries each destination against it: is the point near enough to the floor, and
 * does a path lead there from the entrance? Limits come from NavMeshController, so the check and
 * the walking customers agree on what counts as arrived. Later steps need the mesh and the
 * entrance point, so a failure in either ends the check early.
 */
#include "customers/WalkwayChecks.h"

#include <algorithm>
#include <cstdio>
#include <glm/geometric.hpp>

#include "core/GameManager.h"
#include "customers/CustomerGenerator.h"
#include "customers/NavMeshController.h"
#include "customers/QueueController.h"
#include "customers/TableController.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/Navigation.h"
#include "platform/navigation/NavigationSystem.h"

namespace salon {

namespace {

using platform::LoadError;
using platform::Vec3;

float FlatDistance(const Vec3& a, const Vec3& b) {
  return glm::length(platform::Vec2(a.x - b.x, a.z - b.z));
}

// Two decimals for messages: 1.5 becomes "1.50". snprintf cuts the text to fit the buffer rather
// than overrun it.
std::string Metres(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

// The widest customer the generator can send.
float CustomerRadius(const CustomerGenerator& generator) {
  float radius = 0;
  for (const auto& look : generator.customerPrefab)
    if (look)
      if (const auto* agent = look->GetComponent<platform::NavMeshAgent>())
        radius = std::max(radius, agent->radius);
  // With no look that has an agent of positive radius, the radius of a default agent stands in.
  return radius > 0 ? radius : platform::NavMeshAgent().radius;
}

// One place customers are sent to, with the field that names it.
struct Destination {
  // Borrowed from the scene, so a Destination must not outlive it.
  const platform::GameObject* point;
  std::string owner;  // the object holding the field
  std::string field;
};

// Gathers the points customers walk to, each with the object and field to name in an error. Unset
// references are skipped without an error. Of a table's targets only the approach point is taken,
// because the release point is reached by a jump, not on foot.
std::vector<Destination> Destinations(const platform::World& scene,
                                      const CustomerGenerator& generator) {
  std::vector<Destination> places;
  const std::string generatorPath = generator.Owner().Path();
  if (const auto* exit = generator.gameEndTarget.Get())
    places.push_back({exit, generatorPath, "CustomerGenerator.gameEndTarget"});
  for (const GameManager* game : scene.FindObjectsOfType<GameManager>(true))
    for (size_t i = 0; i < game->dropPositions.size(); ++i)
      if (const auto* drop = game->dropPositions[i].Get())
        places.push_back(
            {drop, game->Owner().Path(), "GameManager.dropPositions[" + std::to_string(i) + "]"});
  for (const QueueController* queue : scene.FindObjectsOfType<QueueController>(true))
    for (size_t i = 0; i < queue->queuePoints.size(); ++i)
      if (const auto* spot = queue->queuePoints[i].Get())
        places.push_back({spot, queue->Owner().Path(),
                          "QueueController.queuePoints[" + std::to_string(i) + "]"});
  for (const TableController* table : scene.FindObjectsOfType<TableController>(true))
    if (!table->targets.empty())
      if (const auto* approach = table->targets[0].Get())
        places.push_back({approach, table->Owner().Path(), "TableController.targets[0]"});
  return places;
}

}  // namespace

void CheckWalkways(const platform::World& scene, const std::string& file,
                   std::vector<LoadError>& errors) {
  const auto generators = scene.FindObjectsOfType<CustomerGenerator>(true);
  // Without a generator no customers appear, so there is nothing to test. With several, the first
  // one supplies the entrance, the exit and the radius.
  if (generators.empty()) return;
  const CustomerGenerator& generator = *generators.front();
  const float radius = CustomerRadius(generator);
  const Vec3 entrance = generator.Owner().Position();

  // Customers must not be created where leaving ones finish, or they push them away.
  if (const auto* exit = generator.gameEndTarget.Get()) {
    // The exit area plus one customer's width: radius 0.5 gives 1.1 + 1.0 = 2.1 m. The widest
    // customer is used, so narrower ones fit as well.
    const float clearance = NavMeshController::ExitAreaRadius(radius) + 2 * radius;
    if (FlatDistance(entrance, exit->Position()) < clearance)
      errors.push_back({file, generator.Owner().Path(), "CustomerGenerator",
                        "customers are created " +
                            Metres(FlatDistance(entrance, exit->Position())) +
                            " from the way out (" + exit->Path() + "); keep them at least " +
                            Metres(clearance) + " apart"});
  }

  const platform::NavMeshBuildInput input = platform::NavigationSystem::CollectInput(scene);
  // A scene without floors gets no mesh checks; the distance between entrance and exit has been
  // tested by now.
  if (input.floors.empty()) return;
  const auto mesh = platform::CreateNavigationBackend();
  std::string error;
  if (!mesh->Build(input, error)) {
    errors.push_back({file, generator.Owner().Path(), "CustomerGenerator",
                      "customers have no floor to walk on: " + error});
    return;
  }
  Vec3 start;
  // Moves the entrance onto the mesh, where every path measured below begins.
  if (!mesh->NearestPoint(entrance, start)) {
    errors.push_back({file, generator.Owner().Path(), "CustomerGenerator",
                      "customers are created too far from the walkable floor"});
    return;
  }
  // The same distance at which a walking customer counts as arrived, so a point farther than this
  // from the mesh could not be reached closely enough.
  const float reach = NavMeshController::kArrivalDistance;
  for (const Destination& place : Destinations(scene, generator)) {
    const Vec3 at = place.point->Position();
    Vec3 onMesh;
    if (!mesh->NearestPoint(at, onMesh)) {
      errors.push_back({file, place.owner, place.field,
                        place.point->Path() + " lies far from the walkable floor"});
      continue;
    }
    // A spot 0.25 m off the mesh fails against the 0.1 m limit. Height is ignored, so a marker
    // floating above the floor is not blamed for it.
    const float off = FlatDistance(at, onMesh);
    if (off > reach) {
      errors.push_back({file, place.owner, place.field,
                        place.point->Path() + " lies " + Metres(off) +
                            " from the walkable floor (inside or against furniture); "
                            "customers sent there never come within " +
                            Metres(reach) + " of it"});
      continue;
    }
    // A negative length means no path. Both ends already lie on the mesh, so this finds floor
    // areas cut off from each other. The continues above keep it to one error per place.
    if (mesh->PathLength(start, onMesh) < 0)
      errors.push_back({file, place.owner, place.field,
                        place.point->Path() + " cannot be reached from where customers come in"});
  }
}

}  // namespace salon
