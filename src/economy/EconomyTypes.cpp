/*
 * Makes the economy components known to the type registry and hooks in a check of their scene
 * data. RegisterEconomyTypes registers the types and passes CheckEconomyObjects to the platform as
 * a scene validator. The check looks through a World for the same components and appends a
 * LoadError for each problem it finds, so one pass can report several.
 */
#include "economy/EconomyTypes.h"

#include <string>
#include <vector>

#include "economy/CollectableUIManager.h"
#include "economy/Money.h"
#include "economy/ProfitController.h"
#include "platform/app/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/scene/TypeRegistry.h"

namespace salon {

namespace {

using platform::GameObject;
using platform::LoadError;

// The player recognises a bill through the parent of the collider it touches.
bool HasPickupChild(const GameObject& money) {
  // Only direct children count: a collider on the bill itself or on a grandchild has some other
  // object as its parent, so a touch would not lead back to the bill.
  for (const GameObject* child : money.Children())
    if (child->GetComponent<platform::Collider>()) return true;
  return false;
}

// Adds to errors and changes nothing in the scene. A missing part does not end the pass, so a
// counter lacking both its label and its image yields two entries.
void CheckEconomyObjects(const platform::World& scene, const std::string& file,
                         std::vector<LoadError>& errors) {
  for (const Money* money : scene.FindObjectsOfType<Money>(true))
    if (!HasPickupChild(money->Owner()))
      errors.push_back({file, money->Owner().Path(), "Money",
                        "needs a collider on a direct child for the player to collect it"});

  // Kept in a variable because the list is walked twice: once for each counter's own fields, then
  // against each ProfitController's key.
  const auto counters = scene.FindObjectsOfType<CollectableUIManager>(true);
  for (const CollectableUIManager* counter : counters) {
    const std::string path = counter->Owner().Path();
    if (!counter->Owner().GetComponentInChildren<platform::Text>(true))
      errors.push_back({file, path, "CollectableUIManager", "needs a Text label for the cash"});
    if (!counter->targetPosition)
      errors.push_back({file, path, "CollectableUIManager.targetPosition", "is not set"});
    if (!counter->collectableImage)
      errors.push_back({file, path, "CollectableUIManager.collectableImage", "is not set"});
  }

  // The counter's total is stored under the profit's key and read back under its own.
  for (const ProfitController* profit : scene.FindObjectsOfType<ProfitController>(true))
    for (const CollectableUIManager* counter : counters)
      if (counter->totalCashKey != profit->totalCashKey)
        errors.push_back({file, profit->Owner().Path(), "ProfitController.totalCashKey",
                          "\"" + profit->totalCashKey + "\" differs from the cash counter's \"" +
                              counter->totalCashKey + "\""});
}

}  // namespace

void RegisterEconomyTypes() {
  platform::TypeRegistry& types = platform::TypeRegistry::Get();
  types.Register<Money>();
  types.Register<CollectableUIManager>();
  types.Register<ProfitController>();
  platform::AddSceneValidator(CheckEconomyObjects);
}

}  // namespace salon
