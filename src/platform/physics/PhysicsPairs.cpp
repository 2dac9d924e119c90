// The physics step's search for overlapping pairs: which members of the set moved, and
// which pairs with a moving side overlap now (PhysicsSystem.h tells the rules).
#include <algorithm>

#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/GameObject.h"

namespace platform {

namespace {

// Below this many box tests a step tests each moving collider against the others near it;
// above it, one sort and sweep along x finds the pairs whose boxes meet.
constexpr size_t kDirectTests = 2048;

// How far past its box a moving collider's reach goes: the still colliders within it are
// noted once, and only they are tested while it stays inside (a person walks a few steps
// of a salon before leaving it; a piece bobbing in place never does).
constexpr float kReachMargin = 1.0f;

bool Encloses(const Bounds& outer, const Bounds& inner) {
  return outer.Contains(inner.min) && outer.Contains(inner.max);
}

}  // namespace

bool PhysicsSystem::PlaceAll() {
  moving_.clear();
  // A new contact offset grows every solid box: each member counts as moved.
  if (seenContactOffset_ != contactOffset_)
    for (ColliderSet::Member& member : set_.Members()) member.seen = false;
  seenContactOffset_ = contactOffset_;
  uint32_t index = 0;
  for (ColliderSet::Member& member : set_.Members()) {
    const uint32_t i = index++;
    Collider* collider = member.ref.Get();
    if (!collider) return false;
    const Collider::Placement& placed = collider->Placed();
    member.collider = collider;
    member.owner = &collider->Owner();
    member.placed = &placed;
    const uint64_t placements = collider->Placements();
    const bool trigger = collider->isTrigger;
    const bool wasStill = member.still;
    member.still = member.seen && member.placements == placements && member.trigger == trigger;
    if (member.still) {
      // It may have come to rest within a moving one's reach: what each moving one noted
      // of the still ones near it is out of date.
      if (!wasStill) ++stillnessEpoch_;
      continue;
    }
    // Solid boxes reach out by the contact offset so that near-touching pairs are culled in.
    member.box = trigger ? placed.bounds : placed.bounds.Expanded(contactOffset_);
    member.placements = placements;
    member.trigger = trigger;
    member.seen = true;
    moving_.push_back(i);
  }
  return true;
}

void PhysicsSystem::TestPair(uint32_t aIndex, uint32_t bIndex) {
  const std::vector<ColliderSet::Member>& members = set_.Members();
  const ColliderSet::Member& a = members[aIndex];
  const ColliderSet::Member& b = members[bIndex];
  if (a.owner == b.owner) return;
  // The shapes go in the order a sweep along x meets them (the box further left first, then
  // the older collider): the contact offset grows the first one.
  const bool aLeads = a.box.min.x != b.box.min.x ? a.box.min.x < b.box.min.x : a.id < b.id;
  const CollisionShape& lead = (aLeads ? a : b).placed->shape;
  const CollisionShape& other = (aLeads ? b : a).placed->shape;
  const bool trigger = a.trigger || b.trigger;
  const bool overlapping =
      trigger ? Overlaps(lead, other) : Overlaps(lead.Inflated(contactOffset_), other);
  if (!overlapping) return;
  const bool aFirst = a.id < b.id;
  const ColliderSet::Member& first = aFirst ? a : b;
  const ColliderSet::Member& second = aFirst ? b : a;
  Contact contact;
  contact.firstId = first.id;
  contact.secondId = second.id;
  contact.first = first.ref;
  contact.second = second.ref;
  contact.firstEntry = aFirst ? aIndex : bIndex;
  contact.secondEntry = aFirst ? bIndex : aIndex;
  contact.trigger = trigger;
  fresh_.push_back(contact);
}

void PhysicsSystem::FindPairsNear(uint32_t moverIndex) {
  std::vector<ColliderSet::Member>& members = set_.Members();
  ColliderSet::Member& mover = members[moverIndex];
  if (mover.nearEpoch != stillnessEpoch_ || !Encloses(mover.reach, mover.box)) {
    mover.reach = mover.box.Expanded(kReachMargin);
    mover.near.clear();
    for (uint32_t o = 0; o < members.size(); ++o)
      if (o != moverIndex && members[o].still && members[o].box.Intersects(mover.reach))
        mover.near.push_back(o);
    mover.nearEpoch = stillnessEpoch_;
  }
  for (const uint32_t o : mover.near) {
    const ColliderSet::Member& other = members[o];
    if (other.still && mover.box.Intersects(other.box)) TestPair(moverIndex, o);
  }
}

void PhysicsSystem::FindPairs() {
  fresh_.clear();
  if (moving_.empty()) return;
  const std::vector<ColliderSet::Member>& members = set_.Members();
  const uint32_t count = static_cast<uint32_t>(members.size());
  if (moving_.size() * members.size() <= kDirectTests) {
    // Each moving collider against the still ones near it, then each pair of moving ones.
    for (const uint32_t m : moving_) FindPairsNear(m);
    const uint32_t* const moving = moving_.data();
    const size_t movingCount = moving_.size();
    for (size_t i = 0; i < movingCount; ++i) {
      const Bounds& box = members[moving[i]].box;
      for (size_t j = i + 1; j < movingCount; ++j)
        if (box.Intersects(members[moving[j]].box)) TestPair(moving[i], moving[j]);
    }
  } else {
    // Sort and sweep on x: after sorting by the boxes' left edges, each box only needs
    // checking against the boxes that start before its right edge.
    sweepOrder_.clear();
    for (uint32_t i = 0; i < count; ++i) sweepOrder_.push_back({members[i].box.min.x, i});
    std::sort(sweepOrder_.begin(), sweepOrder_.end(), [](const SweepKey& a, const SweepKey& b) {
      return a.left != b.left ? a.left < b.left : a.index < b.index;
    });
    for (size_t i = 0; i < sweepOrder_.size(); ++i) {
      const ColliderSet::Member& a = members[sweepOrder_[i].index];
      for (size_t j = i + 1; j < sweepOrder_.size(); ++j) {
        const ColliderSet::Member& b = members[sweepOrder_[j].index];
        if (b.box.min.x > a.box.max.x) break;
        if ((!a.still || !b.still) && a.box.Intersects(b.box))
          TestPair(sweepOrder_[i].index, sweepOrder_[j].index);
      }
    }
  }
  // Each new pair has a moving side, so none is among those the table keeps.
  std::sort(fresh_.begin(), fresh_.end(),
            [](const Contact& a, const Contact& b) { return a.Before(b); });
}

}  // namespace platform
