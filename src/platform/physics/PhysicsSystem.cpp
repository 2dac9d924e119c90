#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <tuple>

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace platform {

namespace {

using Callback = void (Component::*)(Collider&);

// Sends one callback to the components on receiver's object, with other as argument. Before
// each call the pair is checked again (a callback may disable, deactivate or destroy either
// side, or end the pair), so no component hears about a pair that is already over.
template <class PairStillOn>
void Deliver(const Ref<Collider>& receiver, const Ref<Collider>& other, Callback callback,
             PairStillOn pairStillOn) {
  auto receiverLive = [&receiver] {
    const Collider* self = receiver.Get();
    return self && self->IsActiveAndEnabled() && !self->Owner().IsDestroyRequested();
  };
  if (!receiverLive()) return;
  // Stays go only to the components that listen for them (most objects have none).
  const bool stay = callback == &Component::OnTriggerStay;
  const auto& components = receiver.Get()->Owner().Components();
  auto hears = [stay](const std::unique_ptr<Component>& component) {
    return !stay || component->HearsTriggerStay();
  };
  const auto firstTarget = std::find_if(components.begin(), components.end(), hears);
  if (firstTarget == components.end()) return;
  // A single target (the usual stay) needs no list: nothing runs before its call.
  if (std::none_of(firstTarget + 1, components.end(), hears)) {
    Collider* argument = other.Get();
    Component* component = firstTarget->get();
    if (!argument || !pairStillOn() || !component->IsActiveAndEnabled()) return;
    (component->*callback)(*argument);
    return;
  }
  // Several targets are gathered first, on the stack for the usual handful of components,
  // since a callback may add or remove components.
  constexpr size_t kInline = 16;
  std::array<Ref<Component>, kInline> inlineTargets;
  std::vector<Ref<Component>> moreTargets;
  size_t count = 0;
  for (const auto& component : components) {
    if (!hears(component)) continue;
    if (count < kInline)
      inlineTargets[count] = Ref<Component>(component.get());
    else
      moreTargets.emplace_back(component.get());
    ++count;
  }
  for (size_t i = 0; i < count; ++i) {
    const Ref<Component>& target = i < kInline ? inlineTargets[i] : moreTargets[i - kInline];
    Collider* argument = other.Get();
    // Nothing has run since the receiver was checked above when the first target is due.
    if (!argument || (i > 0 && !receiverLive()) || !pairStillOn()) return;
    Component* component = target.Get();
    if (!component || !component->IsActiveAndEnabled()) continue;
    (component->*callback)(*argument);
  }
}

bool KeyLess(uint64_t firstA, uint64_t secondA, uint64_t firstB, uint64_t secondB) {
  return std::tie(firstA, secondA) < std::tie(firstB, secondB);
}

// Below this many box tests a step tests each moving collider against every other one;
// above it, one sort and sweep along x finds the pairs whose boxes meet.
constexpr size_t kDirectTests = 2048;

}  // namespace

void PhysicsSystem::OnSceneUnloading(World&) {
  // The whole scene goes at once; nobody is left to hear about exits.
  contacts_.clear();
  ++contactsErased_;
  pendingExits_.clear();
  entries_.clear();
  colliders_.clear();
  setStale_ = true;
}

void PhysicsSystem::OnColliderEnabled(Collider&) {
  setStale_ = true;
}

const std::vector<Collider*>& PhysicsSystem::Colliders(const World& world) {
  UpdateSet(world);
  return colliders_;
}

void PhysicsSystem::UpdateSet(const World& world) {
  const uint64_t revision = world.TypeRevision<Collider>();
  const bool sameWorld = setWorld_ == world.Serial();
  if (!setStale_ && sameWorld && setRevision_ == revision) return;
  colliders_.clear();
  for (Collider* collider : world.FindObjectsOfType<Collider>())
    if (collider->Enabled() && !collider->Owner().Doomed()) colliders_.push_back(collider);
  std::sort(colliders_.begin(), colliders_.end(),
            [](const Collider* a, const Collider* b) { return a->InstanceId() < b->InstanceId(); });
  // Colliders that stay keep what the last step saw of them; both lists go by instance id.
  spareEntries_.clear();
  size_t old = 0;
  for (Collider* collider : colliders_) {
    Entry entry;
    entry.ref = collider;
    entry.id = collider->InstanceId();
    if (sameWorld) {
      while (old < entries_.size() && entries_[old].id < entry.id) ++old;
      if (old < entries_.size() && entries_[old].id == entry.id) {
        entry.placements = entries_[old].placements;
        entry.trigger = entries_[old].trigger;
        entry.seen = entries_[old].seen;
        entry.bounds = entries_[old].bounds;
      }
    }
    spareEntries_.push_back(entry);
  }
  entries_.swap(spareEntries_);
  for (Contact& contact : contacts_) {
    contact.firstEntry = EntryIndex(contact.firstId);
    contact.secondEntry = EntryIndex(contact.secondId);
  }
  setStale_ = false;
  setWorld_ = world.Serial();
  setRevision_ = revision;
}

bool PhysicsSystem::PlaceAll() {
  moving_.clear();
  const bool sameOffset = seenContactOffset_ == contactOffset_;
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = entries_[i];
    Collider* collider = entry.ref.Get();
    if (!collider) return false;
    const Collider::Placement& placed = collider->Placed();
    entry.collider = collider;
    entry.owner = &collider->Owner();
    entry.placed = &placed;
    const uint64_t placements = collider->Placements();
    const bool trigger = collider->isTrigger;
    entry.still =
        entry.seen && sameOffset && entry.placements == placements && entry.trigger == trigger;
    if (entry.still) continue;
    // Solid boxes reach out by the contact offset so that near-touching pairs are culled in.
    entry.bounds = trigger ? placed.bounds : placed.bounds.Expanded(contactOffset_);
    entry.placements = placements;
    entry.trigger = trigger;
    entry.seen = true;
    moving_.push_back(i);
  }
  seenContactOffset_ = contactOffset_;
  return true;
}

uint32_t PhysicsSystem::EntryIndex(uint64_t id) const {
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                                   [](const Entry& e, uint64_t key) { return e.id < key; });
  return it != entries_.end() && it->id == id ? static_cast<uint32_t>(it - entries_.begin())
                                              : kNoEntry;
}

bool PhysicsSystem::HearsStays(Entry& entry, uint64_t worldRevision) {
  if (entry.listenersSeen != worldRevision) {
    const auto& components = entry.owner->Components();
    entry.hearsStays = std::any_of(components.begin(), components.end(), [](const auto& component) {
      return component->HearsTriggerStay();
    });
    entry.listenersSeen = worldRevision;
  }
  return entry.hearsStays;
}

void PhysicsSystem::TestPair(uint32_t aIndex, uint32_t bIndex) {
  const Entry& a = entries_[aIndex];
  const Entry& b = entries_[bIndex];
  if (a.owner == b.owner) return;
  // The shapes go in the order a sweep along x meets them (the box further left first, then
  // the older collider): the contact offset grows the first one.
  const bool aLeads =
      a.bounds.min.x != b.bounds.min.x ? a.bounds.min.x < b.bounds.min.x : a.id < b.id;
  const CollisionShape& lead = (aLeads ? a : b).placed->shape;
  const CollisionShape& other = (aLeads ? b : a).placed->shape;
  const bool trigger = a.trigger || b.trigger;
  const bool overlapping =
      trigger ? Overlaps(lead, other) : Overlaps(lead.Inflated(contactOffset_), other);
  if (!overlapping) return;
  const bool aFirst = a.id < b.id;
  const Entry& first = aFirst ? a : b;
  const Entry& second = aFirst ? b : a;
  fresh_.push_back({first.id, second.id, first.ref, second.ref, trigger, aFirst ? aIndex : bIndex,
                    aFirst ? bIndex : aIndex});
}

void PhysicsSystem::FindContacts() {
  found_.clear();
  fresh_.clear();
  // Two colliders that both stand as they stood touch now exactly when they touched then, so
  // their pair is taken from the last step's table (most of a salon stands still). The table
  // is in key order, and so are the pairs taken from it.
  for (const Contact& contact : contacts_) {
    if (contact.firstEntry == kNoEntry || contact.secondEntry == kNoEntry) continue;
    if (entries_[contact.firstEntry].still && entries_[contact.secondEntry].still)
      found_.push_back(contact);
  }
  if (moving_.empty()) return;
  const uint32_t count = static_cast<uint32_t>(entries_.size());
  if (moving_.size() * entries_.size() <= kDirectTests) {
    for (const uint32_t m : moving_) {
      const Bounds& box = entries_[m].bounds;
      for (uint32_t o = 0; o < count; ++o) {
        const Entry& other = entries_[o];
        // A pair of two moving colliders is tested once, from the older side.
        if (o == m || (!other.still && o < m) || !box.Intersects(other.bounds)) continue;
        TestPair(m, o);
      }
    }
  } else {
    // Sort and sweep on x: after sorting by the boxes' left edges, each box only needs
    // checking against the boxes that start before its right edge.
    sweepOrder_.clear();
    for (uint32_t i = 0; i < count; ++i) sweepOrder_.push_back({entries_[i].bounds.min.x, i});
    std::sort(sweepOrder_.begin(), sweepOrder_.end(), [](const SweepKey& a, const SweepKey& b) {
      return a.left != b.left ? a.left < b.left : a.index < b.index;
    });
    for (size_t i = 0; i < sweepOrder_.size(); ++i) {
      const uint32_t a = sweepOrder_[i].index;
      for (size_t j = i + 1; j < sweepOrder_.size(); ++j) {
        const uint32_t b = sweepOrder_[j].index;
        if (entries_[b].bounds.min.x > entries_[a].bounds.max.x) break;
        if ((!entries_[a].still || !entries_[b].still) &&
            entries_[a].bounds.Intersects(entries_[b].bounds))
          TestPair(a, b);
      }
    }
  }
  // The new pairs (each has a moving side, so none is among those taken) join in key order.
  auto byKey = [](const Contact& a, const Contact& b) {
    return KeyLess(a.firstId, a.secondId, b.firstId, b.secondId);
  };
  if (fresh_.empty()) return;
  std::sort(fresh_.begin(), fresh_.end(), byKey);
  merged_.clear();
  std::merge(found_.begin(), found_.end(), fresh_.begin(), fresh_.end(),
             std::back_inserter(merged_), byKey);
  found_.swap(merged_);
}

void PhysicsSystem::PhysicsStep(World& world, float) {
  UpdateSet(world);
  if (!PlaceAll()) {
    // A collider went without a word: gather the set afresh, and test every pair again (the
    // colliders placed before the gap already count as seen).
    for (Entry& entry : entries_) entry.seen = false;
    setStale_ = true;
    UpdateSet(world);
    PlaceAll();
  }
  FindContacts();

  // Walk the old and new tables side by side (both sorted by key) to see what changed.
  exits_.clear();
  enters_.clear();
  stays_.clear();
  size_t i = 0, j = 0;
  while (i < contacts_.size() || j < found_.size()) {
    const bool takeOld = j == found_.size() || (i < contacts_.size() &&
                                                KeyLess(contacts_[i].firstId, contacts_[i].secondId,
                                                        found_[j].firstId, found_[j].secondId));
    const bool takeNew =
        i == contacts_.size() ||
        (j < found_.size() && KeyLess(found_[j].firstId, found_[j].secondId, contacts_[i].firstId,
                                      contacts_[i].secondId));
    if (takeOld) {
      if (contacts_[i].trigger) exits_.push_back(contacts_[i]);
      ++i;
    } else if (takeNew) {
      enters_.push_back(found_[j]);
      ++j;
    } else {
      // Still in contact. A collider that turned into a trigger (or back) starts afresh.
      if (contacts_[i].trigger != found_[j].trigger) {
        if (contacts_[i].trigger) exits_.push_back(contacts_[i]);
        enters_.push_back(found_[j]);
      } else if (found_[j].trigger) {
        stays_.push_back(found_[j]);
      }
      ++i;
      ++j;
    }
  }
  contacts_.swap(found_);
  // Which sides of each stay have anyone to tell, worked out while no callback has run.
  const uint64_t listenersRevision = world.Revision();
  staySides_.clear();
  for (const Contact& contact : stays_)
    staySides_.push_back(static_cast<uint8_t>(
        (HearsStays(entries_[contact.firstEntry], listenersRevision) ? 1 : 0) |
        (HearsStays(entries_[contact.secondEntry], listenersRevision) ? 2 : 0)));
  // Every pair entered or staying is in the table now, until a callback (an exit's too)
  // ends one.
  const uint64_t erasedBefore = contactsErased_;

  // Callbacks may move, disable, destroy or create anything; the lists above are snapshots
  // and each pair is checked again before its callbacks run.
  delivering_ = true;
  for (const Contact& contact : exits_) {
    DeliverExit(contact);
    DeliverPendingExits();
  }
  auto deliverBothWays = [this, erasedBefore](const Contact& contact, Callback callback,
                                              uint8_t sides) {
    auto stillOn = [this, &contact, erasedBefore] {
      return contactsErased_ == erasedBefore || HasContact(contact.firstId, contact.secondId);
    };
    if (sides & 1) {
      Deliver(contact.first, contact.second, callback, stillOn);
      DeliverPendingExits();
    }
    if (sides & 2) {
      Deliver(contact.second, contact.first, callback, stillOn);
      DeliverPendingExits();
    }
  };
  for (const Contact& contact : enters_)
    deliverBothWays(contact,
                    contact.trigger ? &Component::OnTriggerEnter : &Component::OnCollisionEnter, 3);
  for (size_t k = 0; k < stays_.size(); ++k) {
    // A side with no listener is passed by, unless components may have come since.
    const uint8_t sides = world.Revision() == listenersRevision ? staySides_[k] : 3;
    deliverBothWays(stays_[k], &Component::OnTriggerStay, sides);
  }
  delivering_ = false;
}

void PhysicsSystem::OnColliderDisabled(Collider& collider) {
  const uint64_t id = collider.InstanceId();
  std::vector<Contact> ended;
  auto involves = [id](const Contact& c) { return c.firstId == id || c.secondId == id; };
  for (const Contact& contact : contacts_)
    if (involves(contact) && contact.trigger) ended.push_back(contact);
  const auto kept = std::remove_if(contacts_.begin(), contacts_.end(), involves);
  if (kept != contacts_.end()) ++contactsErased_;
  contacts_.erase(kept, contacts_.end());
  // Its pairs are gone from the table: should it come back, they are tested afresh.
  setStale_ = true;
  for (Entry& entry : entries_)
    if (entry.id == id) entry.seen = false;
  pendingExits_.insert(pendingExits_.end(), ended.begin(), ended.end());
  if (delivering_) return;  // the step delivers them once the current callback returns
  // Outside a step (a Destroy flushed at the frame's end, a SetActive from an Update) the
  // exits go at once, while this collider still exists; exits their callbacks cause follow.
  delivering_ = true;
  DeliverPendingExits();
  delivering_ = false;
}

void PhysicsSystem::DeliverExit(const Contact& contact) {
  // The side that went away is no longer active and enabled, so only the other side hears.
  auto always = [] { return true; };
  Deliver(contact.first, contact.second, &Component::OnTriggerExit, always);
  Deliver(contact.second, contact.first, &Component::OnTriggerExit, always);
}

void PhysicsSystem::DeliverPendingExitsNow() {
  while (!pendingExits_.empty()) {
    std::vector<Contact> batch;
    batch.swap(pendingExits_);
    for (const Contact& contact : batch) DeliverExit(contact);
  }
}

bool PhysicsSystem::HasContact(uint64_t firstId, uint64_t secondId) const {
  const auto it =
      std::lower_bound(contacts_.begin(), contacts_.end(), std::make_pair(firstId, secondId),
                       [](const Contact& c, const std::pair<uint64_t, uint64_t>& key) {
                         return KeyLess(c.firstId, c.secondId, key.first, key.second);
                       });
  return it != contacts_.end() && it->firstId == firstId && it->secondId == secondId;
}

bool PhysicsSystem::AreInContact(const Collider& a, const Collider& b) const {
  const uint64_t ida = a.InstanceId(), idb = b.InstanceId();
  return HasContact(std::min(ida, idb), std::max(ida, idb));
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(const World& world, const Vec3& center,
                                                    float radius, bool includeTriggers) {
  const CollisionShape ball = CollisionShape::Sphere(center, radius);
  const Bounds ballBounds = ball.WorldBounds();
  std::vector<Collider*> hits;
  PhysicsSystem* physics = Subsystem::Running<PhysicsSystem>();
  const std::vector<Collider*> gathered =
      physics ? std::vector<Collider*>{} : Collider::AllEnabled(world);
  for (Collider* collider : physics ? physics->Colliders(world) : gathered) {
    if (collider->isTrigger && !includeTriggers) continue;
    const Collider::Placement& placed = collider->Placed();
    if (placed.bounds.Intersects(ballBounds) && Overlaps(ball, placed.shape))
      hits.push_back(collider);
  }
  return hits;
}

}  // namespace platform
