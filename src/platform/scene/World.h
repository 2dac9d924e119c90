// World: the objects of one loaded scene, with their routines and tweens, and the lifecycle
// bookkeeping of their components. Loading another scene replaces the whole World, so
// nothing of the old scene survives it.
//
// Template prototypes live in a World of their own that never runs a lifecycle step.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectsOfType.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Tween.h"

namespace platform {

class World {
 public:
  enum class Kind { Scene, Prototypes };

  explicit World(Kind kind = Kind::Scene, std::string name = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The World of the loaded scene, where new tweens and objects go; set by the engine.
  static World* Current();
  static void SetCurrent(World* world);

  const std::string& Name() const { return name_; }
  bool IsPrototypeWorld() const { return kind_ == Kind::Prototypes; }

  // Creates an active object (top-level, or under parent).
  GameObject* Create(std::string name, GameObject* parent = nullptr);
  // Deep-copies original (from this world or the prototypes) with every component and
  // field; references into the copied tree point into the copy.
  GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                          GameObject* parent = nullptr);

  // Destroys at the end of this frame, or after delay seconds of game time.
  void Destroy(GameObject& object, float delay = 0);
  void Destroy(Component& component, float delay = 0);

  const std::vector<GameObject*>& Roots() const { return roots_; }
  // Visits every object depth-first in hierarchy order, inactive ones too.
  void ForEachObject(const std::function<void(GameObject&)>& visit) const;
  // The first active object with this name, in hierarchy order.
  GameObject* FindByName(const std::string& name) const;
  // An object by its path from the top ("A/B/C"), active or not.
  GameObject* FindByPath(const std::string& path) const;
  // The first component of type T on an active object, in hierarchy order.
  template <class T>
  T* FindFirstObjectOfType() const {
    if (tearingDown_) return nullptr;
    const std::vector<void*>& found = *Search<T>(false);
    return found.empty() ? nullptr : static_cast<T*>(found.front());
  }
  // Every component of type T, in hierarchy order; on active objects unless includeInactive.
  // The answer is remembered until a component that is a T comes, goes, or moves in or out
  // of the active hierarchy; changes of other types leave it standing.
  template <class T>
  ObjectsOfType<T> FindObjectsOfType(bool includeInactive = false) const {
    return ObjectsOfType<T>(Search<T>(includeInactive));
  }
  // Moves on whenever FindObjectsOfType<T> may answer differently (and when a T's object is
  // asked to be destroyed), so that what is worked out from the answer can be kept until then.
  template <class T>
  uint64_t TypeRevision() const {
    return SlotRevision(SearchSlot<T>());
  }
  // Goes up whenever the hierarchy, an object's activity or a component's presence or
  // enabled state changes.
  uint64_t Revision() const { return revision_; }
  // Visits each watched object (GameObject::WatchPosition) whose local position or parent
  // changed since the last call, once, in the order of their first change; each is watched
  // anew before it is visited.
  template <class Visit>
  void TakeWatchedMoves(Visit&& visit) {
    if (watchedMoves_.empty()) return;
    std::vector<Ref<GameObject>> moved;
    moved.swap(watchedMoves_);
    for (const Ref<GameObject>& ref : moved) {
      GameObject* object = ref.Get();
      if (!object) continue;
      object->positionWatch_ = GameObject::PositionWatch::Armed;
      visit(*object);
    }
    // The list's room is kept for the next moves.
    moved.clear();
    if (watchedMoves_.empty()) watchedMoves_.swap(moved);
  }
  // Numbers the worlds in the order they were made, never reused.
  uint64_t Serial() const { return serial_; }
  size_t ObjectCount() const { return objects_.size(); }

  RoutineScheduler& Routines() { return routines_; }
  TweenManager& Tweens() { return tweens_; }

  // While loading, objects are created without lifecycle steps; EndLoading then wakes
  // every active object in hierarchy order.
  void BeginLoading() { loading_ = true; }
  void EndLoading();
  bool IsLoading() const { return loading_; }

  // --- frame stages, called by the Engine in order
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  // Removes everything whose destruction is due (delayed destructions by game time).
  void FlushDestroyed(double now);

 private:
  friend class GameObject;
  friend class Component;

  void Adopt(std::unique_ptr<GameObject> object, GameObject* parent);
  void OnActivationChanged(GameObject& object, bool active);
  void OnComponentAdded(Component& component);
  void OnEnabledChanged(Component& component);
  void Wake(Component& component);
  void Enable(Component& component);
  void Disable(Component& component);
  void QueueStart(Component& component);
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void RemoveFromRoots(GameObject& object);
  void AddRoot(GameObject& object);
  // The entries of a frame step's list that the step runs (started, enabled, not going, not
  // asleep), remembered until one of those may have changed.
  struct DueList {
    std::vector<uint32_t> entries;
    uint64_t revision = ~uint64_t{0};
  };
  template <class Step>
  void RunStep(std::vector<Component*>& list, DueList& due, Step step);
  // A component's place in the frame steps may have changed.
  void StepsChanged() { ++stepsRevision_; }
  void Changed() { ++revision_; }

  // --- searches by type
  // Each type searched for gets a slot, numbered once for the whole run. A change to a
  // component (added, destroyed, activated or deactivated, moved in the hierarchy) moves on
  // the revision of every slot whose type it is, so a search stands until a change of its
  // own type. Which slots a component type matches is worked out once per type.
  //
  // Every object keeps the slots of the components below it (GameObject::slotMask_), so that
  // a search walks only the branches holding its type. A bit may stay after its component
  // goes. The masks cover the slots there were when they were last worked out afresh: a type
  // searched for once only (a manager found at the start) walks everything, and a type
  // searched for again has the masks worked out anew.
  using Matcher = bool (*)(Component&);
  template <class T>
  static bool IsA(Component& component) {
    return component.As<T>() != nullptr;
  }
  template <class T>
  static size_t SearchSlot() {
    static const size_t slot = AddSearchSlot(&IsA<T>);
    return slot;
  }
  static size_t AddSearchSlot(Matcher matcher);
  struct SearchCache {
    uint64_t revision = ~uint64_t{0};
    std::shared_ptr<std::vector<void*>> found;
  };
  SearchCache& CacheFor(size_t slot, bool includeInactive) const {
    std::vector<SearchCache>& caches = searches_[includeInactive ? 1 : 0];
    return slot < caches.size() ? caches[slot] : NewCache(caches, slot);
  }
  static SearchCache& NewCache(std::vector<SearchCache>& caches, size_t slot);
  uint64_t SlotRevision(size_t slot) const {
    return slot < slotRevisions_.size() ? slotRevisions_[slot] : 0;
  }
  // A fresh list to fill: the cache's own, unless a view still shows it.
  static std::vector<void*>& Refill(SearchCache& cache);
  template <class T>
  const std::shared_ptr<std::vector<void*>>& Search(bool includeInactive) const {
    const size_t slot = SearchSlot<T>();
    SearchCache& cache = CacheFor(slot, includeInactive);
    if (cache.revision != SlotRevision(slot)) {
      if (slot >= maskedSlots_ && cache.found) MaskAll();
      std::vector<void*>& found = Refill(cache);
      const uint64_t bit = slot < maskedSlots_ ? SlotBit(slot) : 0;
      for (GameObject* root : roots_) Collect<T>(*root, found, includeInactive, bit);
      cache.revision = SlotRevision(slot);
    }
    return cache.found;
  }
  // Goes only into the branches whose mask holds bit, the slot's; into every branch when bit
  // is 0 (a type the masks do not cover yet).
  template <class T>
  static void Collect(const GameObject& object, std::vector<void*>& found, bool includeInactive,
                      uint64_t bit) {
    if (!includeInactive && !object.activeInHierarchy_ && !object.IsPrototype()) return;
    if (bit != 0 && !(object.slotMask_ & bit)) return;
    for (const auto& c : object.components_)
      if (T* t = c->As<T>(); t && !c->IsDestroyRequested()) found.push_back(t);
    for (const GameObject* child : object.children_)
      Collect<T>(*child, found, includeInactive, bit);
  }
  static uint64_t SlotBit(size_t slot);
  // The slots a component is found under, one bit each.
  static uint64_t SlotBits(Component& component);
  // Adds bits to the slot masks of an object and of every object above it.
  static void MarkSlots(GameObject* object, uint64_t bits);
  // Works out every object's slot mask afresh, for all the slots there are now.
  void MaskAll() const;
  // The searches that a change to these components may alter are worked out again. For one
  // component, says its slots.
  uint64_t Touch(Component& component);
  void Touch(GameObject& object);
  void TouchSubtree(GameObject& object);

  Kind kind_;
  uint64_t serial_ = 0;
  std::string name_;
  bool loading_ = false;
  bool tearingDown_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> updateList_, lateUpdateList_, fixedUpdateList_;
  DueList dueUpdates_, dueLateUpdates_, dueFixedUpdates_;
  uint64_t stepsRevision_ = 0;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  struct Delayed {
    double due;
    Ref<GameObject> object;
    Ref<Component> component;
  };
  std::vector<Delayed> delayed_;
  std::vector<Ref<GameObject>> watchedMoves_;
  RoutineScheduler routines_;
  TweenManager tweens_;
  uint64_t revision_ = 0;
  std::vector<uint64_t> slotRevisions_;
  mutable std::vector<SearchCache> searches_[2];  // by slot: active only, inactive too
  mutable size_t maskedSlots_ = 0;                // the slots the objects' masks cover
};

}  // namespace platform
