/*
 * Registers the component types with the type registry and hands the engine a validator that
 * inspects a scene for the children, colliders and references these components rely on.
 * CheckPlayerObjects walks the scene by component type and sends the conveyor templates to
 * CheckPiece, which in turn sends their hair model to CheckHair. Findings are appended to one
 * shared LoadError list with the file, object path, field and message, so a single pass can report
 * several faults instead of stopping at the first. The scene is only read, not changed.
 */
#include "player/PlayerTypes.h"

#include <string>
#include <vector>

#include "core/SceneMarkers.h"
#include "platform/app/Engine.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/scene/TypeRegistry.h"
#include "player/BeltMover.h"
#include "player/Collectable.h"
#include "player/CollectableSpawner.h"
#include "player/DropDelayer.h"
#include "player/Hair.h"
#include "player/PlayerController.h"
#include "player/TrashController.h"

namespace salon {

namespace {

using platform::GameObject;
using platform::LoadError;

// True as soon as one collider on the object is a trigger, so solid colliders may sit beside it;
// an object without colliders gives false. CheckPiece reaches children by calling this on one
// child at a time.
bool HasTrigger(const GameObject& object) {
  for (const platform::Collider* collider : object.GetComponents<platform::Collider>())
    if (collider->isTrigger) return true;
  return false;
}

// A hair model needs a variant per style and both effects, wherever it is used.
void CheckHair(const Hair& hair, const std::string& file, const std::string& where,
               std::vector<LoadError>& errors) {
  // The styles are looked up by child name, separately from the goodHairs reference tested below,
  // so a model can pass one check and fail the other.
  const GameObject* styles = hair.Owner().Find("GoodHair");
  if (!styles || styles->ChildCount() == 0)
    errors.push_back(
        {file, where, "Hair", "needs a child \"GoodHair\" with one variant per style"});
  if (!hair.goodHairs) errors.push_back({file, where, "Hair.goodHairs", "is not set"});
  if (!hair.badHairs || hair.badHairs->ChildCount() == 0)
    errors.push_back({file, where, "Hair.badHairs", "needs a container with a bad-hair child"});
  if (!hair.particles || hair.particles->ChildCount() < 2)
    errors.push_back(
        {file, where, "Hair.particles", "needs a container with two effects (Good, Bad)"});
}

// The piece the conveyor copies: Collectable on the root, its model, and the pickup collider
// on a direct child (the player recognises pieces through that collider's parent).
void CheckPiece(const GameObject& piece, const std::string& file, const std::string& where,
                std::vector<LoadError>& errors) {
  const Collectable* collectable = piece.GetComponent<Collectable>();
  // The checks below read through collectable, so a template without one ends here with this
  // single error.
  if (!collectable) {
    errors.push_back({file, where, "CollectableSpawner.collectablePrefab",
                      "the template " + piece.Name() + " has no Collectable on its root"});
    return;
  }
  // The template's name is added to the spawner's path, as in "Belt/Spawner (Piece)", so that a
  // hair fault points at the template and not at the spawner's own object.
  if (!collectable->_hair)
    errors.push_back({file, where, "Collectable._hair", "is not set on " + piece.Name()});
  else
    CheckHair(*collectable->_hair, file, where + " (" + piece.Name() + ")", errors);
  bool pickup = false;
  // Goes one level deep: a trigger on the root or on a grandchild leaves pickup false.
  for (const GameObject* child : piece.Children()) pickup = pickup || HasTrigger(*child);
  if (!pickup)
    errors.push_back({file, where, "CollectableSpawner.collectablePrefab",
                      "the template " + piece.Name() +
                          " needs a trigger collider on a direct child to be picked up"});
}

void CheckPlayerObjects(const platform::World& scene, const std::string& file,
                        std::vector<LoadError>& errors) {
  for (const PlayerController* player : scene.FindObjectsOfType<PlayerController>(true)) {
    const GameObject& object = player->Owner();
    const std::string path = object.Path();
    if (!object.GetComponentInChildren<CarryPositionRef>(true))
      errors.push_back({file, path, "PlayerController", "needs a CarryPositionRef descendant"});
    if (!object.GetComponent<platform::CharacterMover>())
      errors.push_back({file, path, "PlayerController", "needs a CharacterMover on its object"});
    if (!HasTrigger(object))
      errors.push_back(
          {file, path, "PlayerController", "needs a trigger collider on its object to pick up"});
  }
  // Kept in a variable because the spawner loop below also needs to know whether the scene has a
  // bin at all.
  const auto bins = scene.FindObjectsOfType<TrashController>(true);
  for (const TrashController* bin : bins) {
    const std::string path = bin->Owner().Path();
    if (!bin->Owner().Find("ModelHolder"))
      errors.push_back({file, path, "TrashController", "needs a child \"ModelHolder\""});
    if (!bin->trashTarget)
      errors.push_back({file, path, "TrashController.trashTarget", "is not set"});
  }
  for (const CollectableSpawner* spawner : scene.FindObjectsOfType<CollectableSpawner>(true)) {
    const std::string path = spawner->Owner().Path();
    if (!spawner->Owner().GetComponentInChildren<platform::Collider>(true))
      errors.push_back({file, path, "CollectableSpawner", "needs a collider for the spawn width"});
    if (bins.empty())
      errors.push_back({file, path, "CollectableSpawner", "the scene has no TrashController"});
    // The template is checked once per spawner that refers to it, so one shared by two spawners
    // reports its faults under both paths.
    if (const GameObject* prefab = spawner->collectablePrefab.Get())
      CheckPiece(*prefab, file, path, errors);
    else
      errors.push_back({file, path, "CollectableSpawner.collectablePrefab", "is not set"});
  }
  for (const BeltMover* belt : scene.FindObjectsOfType<BeltMover>(true))
    if (!belt->Owner().GetComponent<platform::MeshRenderer>())
      errors.push_back({file, belt->Owner().Path(), "BeltMover", "needs a MeshRenderer"});
  // Covers the hair found in the scene itself, in addition to the templates' hair reached through
  // CheckPiece.
  for (const Hair* hair : scene.FindObjectsOfType<Hair>(true))
    CheckHair(*hair, file, hair->Owner().Path(), errors);
}

}  // namespace

// The types go into the registry before the validator is added, since the validator searches
// scenes by these same types. DropDelayer is registered without a check of its own.
void RegisterPlayerTypes() {
  platform::TypeRegistry& types = platform::TypeRegistry::Get();
  types.Register<PlayerController>();
  types.Register<Hair>();
  types.Register<Collectable>();
  types.Register<CollectableSpawner>();
  types.Register<BeltMover>();
  types.Register<TrashController>();
  types.Register<DropDelayer>();
  platform::AddSceneValidator(CheckPlayerObjects);
}

}  // namespace salon
