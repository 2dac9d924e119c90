// PhysicsSystem: finds which colliders overlap at each physics step and tells their objects.
//
// It keeps the set of enabled colliders on active objects (in creation order) up to date as
// colliders are enabled, disabled, added and destroyed, rather than gathering it each step.
// A pair of colliders that both stand as they stood at the last step overlaps exactly when
// it did then, so each step tests only the colliders that moved (or changed shape or kind),
// against all the others, by their world boxes and then their exact shapes; the result is
// compared with the previous step's:
//   - a pair with at least one trigger sends OnTriggerEnter on the first step it overlaps,
//     OnTriggerStay on every later step while it still overlaps (not on the first one), and
//     OnTriggerExit on the first step it no longer does;
//   - two solid colliders send OnCollisionEnter once when they start touching (within
//     contactOffset, so that a mover held off a wall by its skin still counts as touching).
// Each side's active and enabled components get the other side's collider. Colliders on the
// same object never pair. Per step, exits go first, then enters, then stays; within each,
// pairs go by the colliders' instance ids, the lower one's side first. A step in a settled
// scene allocates nothing.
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

  // Called by a collider that joins or leaves the simulation.
  void OnColliderEnabled(Collider& collider);
  void OnColliderDisabled(Collider& collider);

  float ContactOffset() const { return contactOffset_; }
  void SetContactOffset(float offset) { contactOffset_ = offset; }

  // Whether the last step found the two colliders overlapping (triggers) or touching.
  bool AreInContact(const Collider& a, const Collider& b) const;
  size_t ContactCount() const { return contacts_.size(); }

  // Every enabled collider on an active object of world that is not being destroyed, in
  // creation order: Collider::AllEnabled, kept between calls. Valid for the current call.
  const std::vector<Collider*>& Colliders(const World& world);

  // Enabled colliders overlapping a ball, in creation order; valid for the current call.
  static std::vector<Collider*> OverlapSphere(const World& world, const Vec3& center, float radius,
                                              bool includeTriggers = true);

 private:
  static constexpr uint32_t kNoEntry = ~uint32_t{0};
  struct Contact {
    uint64_t firstId = 0;  // the lower instance id
    uint64_t secondId = 0;
    Ref<Collider> first;
    Ref<Collider> second;
    bool trigger = false;
    // Where the two sides stand in the set (kNoEntry once one has left it); kept true
    // whenever the set changes, so that a step reads them without a search.
    uint32_t firstEntry = kNoEntry;
    uint32_t secondEntry = kNoEntry;
  };
  // One collider of the set, with what the last step saw of it, which tells whether it
  // stands still.
  struct Entry {
    Ref<Collider> ref;
    uint64_t id = 0;
    uint64_t placements = 0;
    bool trigger = false;
    bool seen = false;  // placements, trigger and bounds hold what a step saw
    bool still = false;
    // The box that culls pairs: a solid one reaches out by the contact offset.
    Bounds bounds;
    // Whether a component of its object listens for stays, as of the world's revision
    // listenersSeen (components come and go only with a new revision).
    uint64_t listenersSeen = ~uint64_t{0};
    bool hearsStays = false;
    // This step's.
    Collider* collider = nullptr;
    const GameObject* owner = nullptr;
    const Collider::Placement* placed = nullptr;
  };

  // Brings the set in line with the world when a collider came, went or changed state.
  void UpdateSet(const World& world);
  // Places every collider of the set for this step; false when one has gone unannounced.
  bool PlaceAll();
  void FindContacts();
  void TestPair(uint32_t a, uint32_t b);
  uint32_t EntryIndex(uint64_t id) const;
  bool HearsStays(Entry& entry, uint64_t worldRevision);
  bool HasContact(uint64_t firstId, uint64_t secondId) const;
  void DeliverExit(const Contact& contact);
  void DeliverPendingExits() {
    if (!pendingExits_.empty()) DeliverPendingExitsNow();
  }
  void DeliverPendingExitsNow();

  float contactOffset_ = 0.02f;
  std::vector<Contact> contacts_;  // sorted by (firstId, secondId)
  uint64_t contactsErased_ = 0;    // moves on whenever pairs leave contacts_ between steps
  std::vector<Contact> pendingExits_;
  bool delivering_ = false;

  // The set, sorted by instance id, and what it was made from.
  std::vector<Entry> entries_;
  std::vector<Collider*> colliders_;
  bool setStale_ = true;
  uint64_t setWorld_ = 0;  // the world's serial
  uint64_t setRevision_ = 0;
  float seenContactOffset_ = -1;

  // Scratch kept between steps, so that a step allocates nothing once the scene has settled.
  std::vector<Entry> spareEntries_;
  std::vector<uint32_t> moving_;
  std::vector<Contact> found_, fresh_, merged_, exits_, enters_, stays_;
  std::vector<uint8_t> staySides_;  // per stay: bit 0 the first side listens, bit 1 the second
  struct SweepKey {
    float left;  // the box's min.x
    uint32_t index;
  };
  std::vector<SweepKey> sweepOrder_;
};

}  // namespace platform
