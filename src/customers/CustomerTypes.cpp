/*
 * Registers the customer components with the type registry and installs the scene checks that go
 * with them. The two checks written here read a loaded scene and append their findings to a shared
 * error list, without changing the scene or stopping at the first problem. Each error names the
 * file, the object's path and the field, so that the author of a scene can find the spot.
 */
#include "customers/CustomerTypes.h"

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "customers/AnimationController.h"
#include "customers/CustomerController.h"
#include "customers/CustomerGenerator.h"
#include "customers/EmojiController.h"
#include "customers/HairDresserController.h"
#include "customers/NavMeshController.h"
#include "customers/QueueController.h"
#include "customers/TableController.h"
#include "customers/TableCounter.h"
#include "customers/WalkwayChecks.h"
#include "customers/WishBubbleLayout.h"
#include "platform/app/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/TypeRegistry.h"
#include "stations/DetectPlayer.h"

namespace salon {

namespace {

using platform::LoadError;

// A table whose approach point lies at a queue spot would call a customer who never walks
// (a walk that short is skipped), and wait for it for ever.
constexpr float kShortestWalk = 0.25f;

// A day must bring customers, or it can never be won. Test scenes stage parts of a day and
// are not held to it.
void CheckCustomerSupply(const platform::World& scene, const std::string& file,
                         std::vector<LoadError>& errors) {
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test: "scenes/tests/a" is skipped, "old/scenes/tests/a" is checked.
  if (file.rfind("scenes/tests/", 0) == 0) return;
  for (const GameManager* game : scene.FindObjectsOfType<GameManager>(true))
    if (game->customerSpawnAmount < 1)
      errors.push_back({file, game->Owner().Path(), "GameManager.customerSpawnAmount",
                        "a level needs at least one customer (has " +
                            std::to_string(game->customerSpawnAmount) + ")"});
  for (const CustomerGenerator* generator : scene.FindObjectsOfType<CustomerGenerator>(true)) {
    const std::string path = generator->Owner().Path();
    if (generator->customerPrefab.empty())
      errors.push_back(
          {file, path, "CustomerGenerator.customerPrefab", "needs at least one customer template"});
    // An empty list runs this loop zero times, so it yields just the error above. The index counts
    // from 0: an empty third entry is reported as customerPrefab[2].
    for (size_t i = 0; i < generator->customerPrefab.size(); ++i) {
      const platform::GameObject* look = generator->customerPrefab[i].Get();
      const std::string field = "CustomerGenerator.customerPrefab[" + std::to_string(i) + "]";
      if (!look)
        errors.push_back({file, path, field, "is empty"});
      else if (!look->GetComponent<CustomerController>() ||
               !look->GetComponent<NavMeshController>() ||
               !look->GetComponent<platform::NavMeshAgent>())
        errors.push_back({file, path, field,
                          "\"" + look->Name() +
                              "\" needs CustomerController, NavMeshController and NavMeshAgent "
                              "on its root"});
    }
    // CustomerController::EndMove takes its destination from this field; without it the customer
    // logs an error and does not set off.
    if (!generator->gameEndTarget)
      errors.push_back({file, path, "CustomerGenerator.gameEndTarget", "is not set"});
  }
}

// Compares each table's first target with the spots of all queues. kShortestWalk has to stay equal
// to kMoveThreshold in CustomerController.cpp, or this check and the walk it protects would
// disagree about which distances are skipped.
void CheckTables(const platform::World& scene, const std::string& file,
                 std::vector<LoadError>& errors) {
  const std::vector<QueueController*> queues = scene.FindObjectsOfType<QueueController>(true);
  for (const TableController* table : scene.FindObjectsOfType<TableController>(true)) {
    const std::string path = table->Owner().Path();
    // A table without a first target has no approach point to measure, so it is passed over here
    // without an error.
    if (table->targets.empty() || !table->targets[0]) continue;
    const platform::Vec3 approach = table->targets[0]->Position();
    for (const QueueController* queue : queues) {
      for (size_t i = 0; i < queue->queuePoints.size(); ++i) {
        const platform::GameObject* spot = queue->queuePoints[i].Get();
        // The limit itself counts as too close, as it does in MoveTo: distances of 0.2 and 0.25
        // are reported, 0.3 is accepted. A table near two spots gets two errors.
        if (spot && glm::distance(spot->Position(), approach) <= kShortestWalk)
          errors.push_back({file, path, "TableController.targets[0]",
                            "the approach point lies within 0.25 of queue spot " +
                                std::to_string(i) + " (" + spot->Path() + ")"});
      }
    }
  }
}

}  // namespace

void RegisterCustomerTypes() {
  platform::TypeRegistry& types = platform::TypeRegistry::Get();
  types.Register<CustomerGenerator>();
  types.Register<QueueController>();
  types.Register<CustomerController>();
  types.Register<NavMeshController>();
  types.Register<AnimationController>();
  types.Register<EmojiController>();
  types.Register<HairDresserController>();
  types.Register<TableController>();
  types.Register<TableCounter>();
  types.Register<WishBubbleLayout>();
  platform::AddSceneValidator(CheckCustomerSupply);
  platform::AddSceneValidator(CheckTables);
  platform::AddSceneValidator(CheckWalkways);
}

}  // namespace salon
