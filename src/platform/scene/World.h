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
#include <unordered_map>
#include <vector>

#include "platform/scene/GameObject.h"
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
    const std::vector<void*>& found = Cached<T>(false);
    return found.empty() ? nullptr : static_cast<T*>(found.front());
  }
  // Every component of type T, in hierarchy order; on active objects unless includeInactive.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    const std::vector<void*>& found = Cached<T>(includeInactive);
    std::vector<T*> out;
    out.reserve(found.size());
    for (void* t : found) out.push_back(static_cast<T*>(t));
    return out;
  }
  // Goes up whenever the hierarchy, an object's activity or a component's presence or
  // enabled state changes; searches are remembered until it does.
  uint64_t Revision() const { return revision_; }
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
  template <class Step>
  void RunStep(std::vector<Component*>& list, Step step);
  void Changed() { ++revision_; }

  // One search result per component type and activity filter, valid for one revision.
  struct SearchCache {
    uint64_t revision = ~uint64_t{0};
    std::vector<void*> found;
  };
  template <class T>
  static const void* TypeKey() {
    static const char key = 0;
    return &key;
  }
  template <class T>
  const std::vector<void*>& Cached(bool includeInactive) const {
    SearchCache& cache = searches_[includeInactive ? 1 : 0][TypeKey<T>()];
    if (cache.revision != revision_) {
      cache.found.clear();
      for (GameObject* root : roots_)
        for (T* t : root->GetComponentsInChildren<T>(includeInactive)) cache.found.push_back(t);
      cache.revision = revision_;
    }
    return cache.found;
  }

  Kind kind_;
  std::string name_;
  bool loading_ = false;
  bool tearingDown_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> updateList_, lateUpdateList_, fixedUpdateList_;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  struct Delayed {
    double due;
    Ref<GameObject> object;
    Ref<Component> component;
  };
  std::vector<Delayed> delayed_;
  RoutineScheduler routines_;
  TweenManager tweens_;
  uint64_t revision_ = 0;
  mutable std::unordered_map<const void*, SearchCache> searches_[2];
};

}  // namespace platform
