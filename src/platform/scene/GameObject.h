// GameObject: a named scene object with an active flag, a place in the hierarchy, a
// transform (local position, rotation, scale) and components.
//
// Objects are created and destroyed through the World (World::Create, Instantiate,
// Destroy); the World owns them. Hierarchy links are kept consistent by the World, so the
// pointers handed out here are valid for the current call; keep a Ref<GameObject> to hold on
// to an object across frames.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class World;

class GameObject : public Object {
 public:
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // "A/B/C": the names from the top-level object down to this one.
  std::string Path() const;

  // --- activation
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // --- hierarchy
  GameObject* Parent() const { return parent_; }
  const std::vector<GameObject*>& Children() const { return children_; }
  size_t ChildCount() const { return children_.size(); }
  // Its destruction, or an ancestor's, is requested: the whole subtree goes with it.
  bool Doomed() const;
  GameObject* GetChild(size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
  }
  // A descendant by a relative path of names ("A/B"); null if there is none.
  GameObject* Find(const std::string& path) const;
  // Re-parents; with worldPositionStays the world pose is kept, else the local pose is.
  // A null parent makes the object top-level.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  bool IsChildOf(const GameObject& ancestor) const;
  // The world this object lives in; null for template prototypes.
  World* GetWorld() const { return world_; }
  // True for objects of a World that never runs (templates, files being validated).
  bool IsPrototype() const;

  // --- transform (local)
  const Vec3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    ++localPoseWrites_;
    PositionChanged();
    MarkMoved();
  }
  const Quat& LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    ++localPoseWrites_;
    MarkMoved();
  }
  Vec3 LocalEulerAngles() const { return ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vec3& degrees) {
    localRotation_ = FromEuler(degrees);
    ++localPoseWrites_;
    MarkMoved();
  }
  const Vec3& LocalScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    ++localPoseWrites_;
    MarkMoved();
  }

  // Counts the writes to the local pose (position, rotation, scale, directly or through the
  // world ones): the same count, the very same local pose, without comparing it.
  uint32_t LocalPoseWrites() const { return localPoseWrites_; }

  // Differs from the last answer whenever the world transform may have changed since (a move
  // of this object or of an ancestor): what is worked out from the world transform can be
  // kept while it stays the same. Asking brings the world matrix up to date, since only a
  // move that finds the matrix current counts as a new version.
  uint64_t TransformVersion() const {
    LocalToWorld();
    return transformVersion_;
  }
  // The version as it stands, without bringing the matrix up to date: equal to a version
  // that TransformVersion gave exactly while nothing has moved since. For checks made at
  // every step, where the matrix is only wanted once something moved.
  uint64_t TransformVersionAsIs() const { return transformVersion_; }

  // Something kept in step with the local position (a UI element's layout) watches it: the
  // first write of the local position or of the parent after each World::TakeWatchedMoves
  // notes the object with its world.
  void WatchPosition() {
    if (positionWatch_ == PositionWatch::Off) positionWatch_ = PositionWatch::Armed;
  }

  // --- transform (world)
  Vec3 Position() const;
  void SetPosition(const Vec3& p);
  Quat Rotation() const;
  void SetRotation(const Quat& q);
  Vec3 EulerAngles() const { return ToEuler(Rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(FromEuler(degrees)); }
  Vec3 LossyScale() const;
  Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
  Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
  Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
  void LookAt(const Vec3& worldPoint, const Vec3& up = Vec3(0, 1, 0));
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  // Local-to-world matrix (position, rotation, scale through the hierarchy), remembered
  // until this object or one above it moves.
  const glm::mat4& LocalToWorld() const;

  // --- components
  template <class T>
  T* AddComponent();
  // Adds a component created elsewhere (the type registry's factories use this).
  Component* AddComponent(std::unique_ptr<Component> component);
  // Removes a component at the end of the frame.
  void DestroyComponent(Component& component);

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // Counts the changes to the components (one added, one asked to be destroyed, one
  // removed): the same count, the same components for GetComponent to find.
  uint32_t ComponentChanges() const { return componentChanges_; }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = c->As<T>(); t && !c->IsDestroyRequested()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = c->As<T>(); t && !c->IsDestroyRequested()) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth-first. Inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && !IsPrototype()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

 private:
  friend class World;
  explicit GameObject(World* world, std::string name);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !IsPrototype()) return;
    for (const auto& c : components_)
      if (auto* t = c->As<T>(); t && !c->IsDestroyRequested()) out.push_back(t);
    for (GameObject* child : children_) child->CollectInChildren<T>(out, includeInactive);
  }
  void UpdateActiveInHierarchy();
  enum class PositionWatch : uint8_t { Off, Armed, Noted };
  void PositionChanged() {
    if (positionWatch_ == PositionWatch::Armed) NotePositionChange();
  }
  void NotePositionChange();
  // The world matrix of this object and everything under it is out of date. A stale object
  // has only stale objects below it (bringing a matrix up to date brings its ancestors'), so
  // the walk stops at the first one; its version moved on when it became stale.
  void MarkMoved() {
    if (worldStale_ && rotationStale_) return;
    worldStale_ = true;
    rotationStale_ = true;
    ++transformVersion_;
    for (GameObject* child : children_) child->MarkMoved();
  }
  void CollectActivationChanges(std::vector<GameObject*>& changed);

  World* world_;
  std::string name_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  PositionWatch positionWatch_ = PositionWatch::Off;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_ = Identity();
  Vec3 localScale_{1, 1, 1};
  mutable glm::mat4 localToWorld_{1.0f};
  mutable bool worldStale_ = true;
  // Its inverse, worked out when a world point is first brought into this object's space
  // after the matrix changed (children placed in world space each frame ask for it often).
  mutable glm::mat4 worldToLocal_{1.0f};
  mutable bool inverseStale_ = true;
  // The world rotation, remembered like the matrix.
  mutable Quat worldRotation_ = Identity();
  mutable bool rotationStale_ = true;
  uint64_t transformVersion_ = 0;
  uint32_t localPoseWrites_ = 0;
  uint32_t componentChanges_ = 0;
  // The search slots of the components in this subtree (World's searches by type).
  uint64_t slotMask_ = 0;
};

template <class T>
T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>);
  return static_cast<T*>(AddComponent(MakeComponent<T>()));
}

}  // namespace platform
