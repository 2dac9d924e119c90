// PhysicsSystem: finds which colliders overlap at each physics step and tells their objects.
//
// It works on a ColliderSet: every enabled collider on an active object, in creation order,
// kept up to date as colliders are enabled, disabled, added, destroyed and moved in the
// hierarchy, rather than gathered each step. A pair of colliders that both stand as they
// stood at the last step overlaps exactly when it did then, so each step re-places and
// tests only the colliders that moved (or changed shape or kind), against the others, by
// their world boxes and then their exact shapes; the result is compared with the previous
// step's:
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
#include "platform/physics/ColliderSet.h"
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
  static constexpr uint32_t kAbsent = ColliderSet::kAbsent;
  struct Contact {
    uint64_t firstId = 0;  // the lower instance id
    uint64_t secondId = 0;
    Ref<Collider> first;
    Ref<Collider> second;
    // Where the two sides stand in the set (kAbsent once one has left it); kept true
    // whenever the set changes, so that a step reads them without a search.
    uint32_t firstEntry = kAbsent;
    uint32_t secondEntry = kAbsent;
    bool trigger = false;
    // The step that found it new: its enter is told then.
    uint64_t enteredAt = 0;
    // Which of its sides have a component listening for stays (bit 0 the first, bit 1 the
    // second), as of the world's revision sidesSeen.
    uint64_t sidesSeen = ~uint64_t{0};
    uint8_t staySides = 0;

    bool Before(const Contact& other) const {
      return firstId != other.firstId ? firstId < other.firstId : secondId < other.secondId;
    }
    bool SameKey(const Contact& other) const {
      return firstId == other.firstId && secondId == other.secondId;
    }
  };

  // Brings the set in line with the world; the contacts learn their sides' new places.
  void UpdateSet(const World& world);
  bool HooksReach(const World& world) const;
  void PlaceContacts();
  // Places every member of the set for this step; false when one has gone unannounced.
  bool PlaceAll();
  void FindPairs();
  void FindPairsNear(uint32_t mover);
  void TestPair(uint32_t a, uint32_t b);
  // Makes the last step's table this step's, noting the exits and the enters.
  void UpdateTable();
  // The stay listeners of a pair while the world's revision is still worldRevision.
  uint8_t StaySides(Contact& contact, uint64_t worldRevision) {
    if (contact.sidesSeen != worldRevision) NoteStaySides(contact, worldRevision);
    return contact.staySides;
  }
  void NoteStaySides(Contact& contact, uint64_t worldRevision);
  bool HearsStays(ColliderSet::Member& member, uint64_t worldRevision) {
    if (member.listenersSeen != worldRevision) NoteListeners(member, worldRevision);
    return member.hearsStays;
  }
  void NoteListeners(ColliderSet::Member& member, uint64_t worldRevision);
  // Where the table goes on after a pair told about, once callbacks have ended pairs.
  size_t PlaceAfter(const Contact& contact) const;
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

  ColliderSet set_;
  float seenContactOffset_ = -1;
  // Moves on whenever a member comes to stand still or the set changes: the members near
  // a moving one, as noted then, stand as they did while it stays the same.
  uint64_t stillnessEpoch_ = 0;

  // Scratch kept between steps, so that a step allocates nothing once the scene has settled.
  std::vector<uint32_t> moving_;
  std::vector<Contact> fresh_, next_, exits_, exitBatch_;
  uint64_t steps_ = 0;
  size_t enterCount_ = 0;
  struct SweepKey {
    float left;  // the box's min.x
    uint32_t index;
  };
  std::vector<SweepKey> sweepOrder_;
};

}  // namespace platform
