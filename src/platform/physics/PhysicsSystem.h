// PhysicsSystem: finds which colliders overlap at each physics step and tells their objects.
//
// Every step it takes the enabled colliders of active objects (in creation order), culls
// pairs by sorting their world boxes along x and sweeping, tests the remaining pairs with
// the exact shapes, and compares the result with the previous step:
//   - a pair with at least one trigger sends OnTriggerEnter on the first step it overlaps,
//     OnTriggerStay on every later step while it still overlaps (not on the first one), and
//     OnTriggerExit on the first step it no longer does;
//   - two solid colliders send OnCollisionEnter once when they start touching (within
//     contactOffset, so that a mover held off a wall by its skin still counts as touching).
// Each side's active and enabled components get the other side's collider. Colliders on the
// same object never pair. Per step, exits go first, then enters, then stays; within each,
// pairs go by the colliders' instance ids, the lower one's side first.
//
// A collider that is disabled, or whose object is deactivated or destroyed, reports the
// exits of its trigger pairs when it leaves (from its OnDisable, while it still exists), to
// the side that remains only; an object whose destruction has been requested hears nothing
// more. Exits that a callback causes wait until that callback returns, so no callback ever
// runs inside another.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/CollisionShape.h"
#include "platform/scene/Object.h"
#include "platform/scene/Subsystem.h"

namespace platform {

class PhysicsSystem : public Subsystem {
 public:
  void OnSceneUnloading(World& world) override;
  void PhysicsStep(World& world, float dt) override;

  // Called by a collider that leaves the simulation.
  void OnColliderDisabled(Collider& collider);

  float ContactOffset() const { return contactOffset_; }
  void SetContactOffset(float offset) { contactOffset_ = offset; }

  // Whether the last step found the two colliders overlapping (triggers) or touching.
  bool AreInContact(const Collider& a, const Collider& b) const;
  size_t ContactCount() const { return contacts_.size(); }

  // Enabled colliders overlapping a ball, in creation order; valid for the current call.
  static std::vector<Collider*> OverlapSphere(const World& world, const Vec3& center, float radius,
                                              bool includeTriggers = true);

 private:
  struct Contact {
    uint64_t firstId = 0;  // the lower instance id
    uint64_t secondId = 0;
    Ref<Collider> first;
    Ref<Collider> second;
    bool trigger = false;
  };
  // One collider's state for this step.
  struct Entry {
    Collider* collider;
    CollisionShape shape;
    Bounds bounds;
    bool still;  // the same shape and kind as at the last step
  };
  // What a collider was at the last step, by instance id (sorted).
  struct Seen {
    uint64_t id;
    uint64_t placements;
    bool trigger;
  };

  void FindContacts(const std::vector<Collider*>& colliders, std::vector<Contact>& found);
  bool HasContact(uint64_t firstId, uint64_t secondId) const;
  void DeliverExit(const Contact& contact);
  void DeliverPendingExits();

  float contactOffset_ = 0.02f;
  std::vector<Contact> contacts_;  // sorted by (firstId, secondId)
  std::vector<Contact> pendingExits_;
  bool delivering_ = false;
  // Scratch kept between steps so a step does not allocate once the scene has settled.
  std::vector<Entry> entries_;
  // Two colliders that both stand as they stood touch now exactly when they touched then, so
  // their pair is taken from the last step's table (most of a salon stands still).
  std::vector<Seen> seen_;
  float seenContactOffset_ = -1;
  struct SweepKey {
    float left;  // the box's min.x
    uint32_t index;
  };
  std::vector<SweepKey> sweepOrder_;
  std::vector<Bounds> sweepBounds_;
};

}  // namespace platform
