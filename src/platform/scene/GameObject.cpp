/*
 * Keeps one scene object's place in the tree, its active state and its transform, telling its
 * World when these change, if it has one. The local pose is what is stored; the world matrix, its
 * inverse and the world rotation are caches filled on demand by LocalToWorld,
 * InverseTransformPoint and Rotation. Writes of the pose or the parent end in MarkMoved, which
 * makes those caches stale down the subtree. Activity works the other way: activeInHierarchy_ is
 * recomputed at once by UpdateActiveInHierarchy, after SetActive or SetParent.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>

#include "platform/scene/World.h"

namespace platform {

GameObject::GameObject(World* world, std::string name) : world_(world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

// An object without a world counts as a prototype, and the searches in children then ignore the
// active flags.
bool GameObject::IsPrototype() const {
  return !world_ || world_->IsPrototypeWorld();
}

std::string GameObject::Path() const {
  std::string path = name_;
  for (const GameObject* at = parent_; at; at = at->parent_) path = at->name_ + "/" + path;
  return path;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy();
}

// Every flag of the subtree is settled first, so that a component waking up already sees its
// children active; then the lifecycle steps run in hierarchy order.
void GameObject::UpdateActiveInHierarchy() {
  // Parents are collected before their children, and both loops below keep that order.
  std::vector<GameObject*> changed;
  CollectActivationChanges(changed);
  // Without a world the flags are still updated, but nobody is notified.
  if (!world_) return;
  if (!changed.empty()) world_->Changed();
  for (GameObject* object : changed) world_->Touch(*object);
  for (GameObject* object : changed)
    world_->OnActivationChanged(*object, object->activeInHierarchy_);
}

void GameObject::CollectActivationChanges(std::vector<GameObject*>& changed) {
  // Active only when its own flag and its parent's settled state both are, so the parent must be
  // up to date before its children are visited.
  const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  // Children depend on this object only through this flag, so an unchanged flag ends the walk. A
  // child switched off itself stays inactive when its parent wakes, and nothing below it is
  // visited.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  changed.push_back(this);
  for (GameObject* child : children_) child->CollectActivationChanges(changed);
}

GameObject* GameObject::Find(const std::string& path) const {
  const GameObject* current = this;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // Empty parts and "." stay on the current object: "A//B" and "A/B/" find what "A/B" finds, and
    // an empty path gives this object itself.
    if (!part.empty() && part != ".") {
      const GameObject* next = nullptr;
      // Among children of the same name the first in child order wins, active or not.
      for (GameObject* child : current->children_)
        if (child->name_ == part) {
          next = child;
          break;
        }
      if (!next) return nullptr;
      current = next;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<GameObject*>(current);
}

bool GameObject::Doomed() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (o->IsDestroyRequested()) return true;
  return false;
}

// Looks at ancestors at any depth, but an object is not a child of itself; SetParent tests that
// case separately.
bool GameObject::IsChildOf(const GameObject& ancestor) const {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a loop
  // The world pose has to be read before parent_ changes, since it is worked out through the old
  // parent.
  const Vec3 worldPosition = Position();
  const Quat worldRotation = Rotation();
  const Vec3 worldScale = LossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  } else if (world_) {
    world_->RemoveFromRoots(*this);
  }
  parent_ = parent;
  // A change of parent is reported to a position watcher even if the local position keeps its
  // value.
  PositionChanged();
  // The caches were worked out through the old parent, so they must go stale before SetPosition or
  // any other reader uses them.
  MarkMoved();
  if (world_) {
    world_->Changed();
    world_->TouchSubtree(*this);
  }
  if (parent_) {
    parent_->children_.push_back(this);
    World::MarkSlots(parent_, slotMask_);
  } else if (world_) {
    world_->AddRoot(*this);
  }
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    // Scale is divided axis by axis: a world scale of 6 under a parent scale of 2 becomes a local
    // 3. Where the parent's scale is 0 there is no quotient, and the world value is taken as the
    // local one.
    const Vec3 parentScale = parent_ ? parent_->LossyScale() : Vec3(1);
    localScale_ = Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                       parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                       parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
    ++localPoseWrites_;
    MarkMoved();
  }
  // Runs last, when links and pose are settled, because the new parent may be active where the old
  // one was not, and the world is told of the change.
  UpdateActiveInHierarchy();
}

const glm::mat4& GameObject::LocalToWorld() const {
  if (!worldStale_) return localToWorld_;
  // Scaling the rotation's columns gives translation * rotation * scale without further matrix
  // products.
  glm::mat4 local = glm::mat4_cast(localRotation_);
  local[0] *= localScale_.x;
  local[1] *= localScale_.y;
  local[2] *= localScale_.z;
  local[3] = glm::vec4(localPosition_, 1);
  // The recursion refreshes stale ancestors first. MarkMoved relies on this: below a stale object
  // no matrix is current.
  localToWorld_ = parent_ ? parent_->LocalToWorld() * local : local;
  worldStale_ = false;
  inverseStale_ = true;
  return localToWorld_;
}

Vec3 GameObject::Position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void GameObject::SetPosition(const Vec3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  ++localPoseWrites_;
  PositionChanged();
  MarkMoved();
}

void GameObject::NotePositionChange() {
  // Noted stops PositionChanged from calling again, so several writes in a row add one entry to
  // the world's list.
  positionWatch_ = PositionWatch::Noted;
  if (world_) world_->watchedMoves_.emplace_back(this);
}

Quat GameObject::Rotation() const {
  if (rotationStale_) {
    worldRotation_ =
        parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
    rotationStale_ = false;
  }
  return worldRotation_;
}

void GameObject::SetRotation(const Quat& q) {
  // Taking the parent's rotation off on the left undoes the product in Rotation; normalizing keeps
  // rounding errors from building up.
  localRotation_ =
      parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * q) : glm::normalize(q);
  ++localPoseWrites_;
  MarkMoved();
}

Vec3 GameObject::LossyScale() const {
  // A plain product of the scales per axis, in which rotations between the levels play no part.
  return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

void GameObject::LookAt(const Vec3& worldPoint, const Vec3& up) {
  const Vec3 direction = worldPoint - Position();
  // A target practically at the object's own position gives no direction, so the rotation is left
  // as it is.
  if (glm::length(direction) < 1e-6f) return;
  SetRotation(LookRotation(direction, up));
}

Vec3 GameObject::TransformPoint(const Vec3& local) const {
  return Vec3(LocalToWorld() * glm::vec4(local, 1));
}

Vec3 GameObject::InverseTransformPoint(const Vec3& world) const {
  // Must come before the test of inverseStale_, because rebuilding the matrix is what sets that
  // flag.
  const glm::mat4& toWorld = LocalToWorld();
  if (inverseStale_) {
    worldToLocal_ = glm::inverse(toWorld);
    inverseStale_ = false;
  }
  return Vec3(worldToLocal_ * glm::vec4(world, 1));
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* added = component.get();
  // The owner, the list and the change count are all in place before the world hears of the
  // component.
  added->owner_ = this;
  components_.push_back(std::move(component));
  ++componentChanges_;
  if (world_) world_->OnComponentAdded(*added);
  return added;
}

void GameObject::DestroyComponent(Component& component) {
  if (world_) world_->Destroy(component);
}

}  // namespace platform
