// ColliderSet: the colliders a physics system works on, kept in step with the scene.
//
// A collider is in the set while it is enabled, on an object active in the hierarchy, and
// neither it nor its object (nor one above) is being destroyed: what Collider::AllEnabled
// answers, in the same order (by instance id). The set is gathered by a search of the scene
// once per world, then follows it: a collider joins when it is enabled (its OnEnable), and
// whenever something may have changed for one (it left, or the world's revision for
// colliders moved on: one came, went, moved in the hierarchy or was doomed) the members
// are checked again, without searching the scene. A member found under an object being
// destroyed is set aside, since it may yet be moved out from under it.
//
// Where OnEnable does not reach the system (another system is the running one, the world
// is loading or holds prototypes), the set is gathered again whenever the world changed.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Bounds.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Object.h"

namespace platform {

class World;

class ColliderSet {
 public:
  // One collider of the set, with what the physics steps saw of it.
  struct Member {
    Ref<Collider> ref;
    uint64_t id = 0;
    // As of the last step: the same placement count, kind and contact offset, the same
    // shape and cull box.
    uint64_t placements = 0;
    bool trigger = false;
    bool seen = false;  // placements, trigger and box hold what a step saw
    bool still = false;
    // The box that culls pairs: a solid one reaches out by the contact offset.
    Bounds box;
    // While it moves: the members that stood still within `reach` of it, as of the set's
    // stillness epoch `nearEpoch` (see PhysicsSystem::FindPairs).
    Bounds reach;
    uint64_t nearEpoch = ~uint64_t{0};
    std::vector<uint32_t> near;
    // Whether a component of its object listens for stays, as of the world's revision
    // listenersSeen (components come and go only with a new revision).
    uint64_t listenersSeen = ~uint64_t{0};
    bool hearsStays = false;
    // This step's.
    Collider* collider = nullptr;
    const GameObject* owner = nullptr;
    const Collider::Placement* placed = nullptr;
  };

  // Brings the set in line with world; true when members came or went (their places in
  // Members() changed). hooksReach: whether OnEnable of world's colliders reaches NoteEnabled.
  bool Update(const World& world, bool hooksReach);
  // Gathers the set afresh from a search of world, as after a collider went unannounced;
  // every member is placed and tested as new.
  void Regather(const World& world);
  void Clear();

  void NoteEnabled(Collider& collider);
  // A member that leaves is tested afresh should it come back before the set is updated.
  void NoteDisabled(const Collider& collider);

  std::vector<Member>& Members() { return members_; }
  const std::vector<Member>& Members() const { return members_; }
  // Where the collider of this instance id stands in Members(), or kAbsent.
  static constexpr uint32_t kAbsent = ~uint32_t{0};
  uint32_t IndexOf(uint64_t id) const;
  // The members' colliders, in order; valid for the current call.
  const std::vector<Collider*>& Colliders();

 private:
  // Replaces the members with a search of world; members that stay keep what steps saw.
  void Gather(const World& world);
  // Checks every member, set-aside collider and newcomer again; true when members changed.
  bool Reconcile();
  void Remember(const World& world, bool hooksReach);

  std::vector<Member> members_;
  // Joined, but under an object being destroyed.
  std::vector<Ref<Collider>> aside_;
  // Enabled since the last update.
  std::vector<Ref<Collider>> joined_;
  bool dirty_ = false;
  bool built_ = false;
  bool hooksReached_ = false;
  uint64_t world_ = 0;  // the world's serial
  uint64_t typeRevision_ = 0;
  uint64_t revision_ = 0;

  std::vector<Collider*> colliders_;
  bool collidersStale_ = true;
  // Scratch kept between updates.
  std::vector<Member> spare_;
  std::vector<Collider*> newcomers_;
};

}  // namespace platform
