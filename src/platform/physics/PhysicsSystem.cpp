#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <array>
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
  // Stays go only to the components that listen for them (most objects have none). The
  // targets are gathered first, on the stack for the usual handful of components, since a
  // callback may add or remove components.
  const bool stay = callback == &Component::OnTriggerStay;
  constexpr size_t kInline = 16;
  std::array<Ref<Component>, kInline> inlineTargets;
  std::vector<Ref<Component>> moreTargets;
  size_t count = 0;
  for (const auto& component : receiver->Owner().Components()) {
    if (stay && !component->HearsTriggerStay()) continue;
    if (count < kInline)
      inlineTargets[count] = Ref<Component>(component.get());
    else
      moreTargets.emplace_back(component.get());
    ++count;
  }
  for (size_t i = 0; i < count; ++i) {
    const Ref<Component>& target = i < kInline ? inlineTargets[i] : moreTargets[i - kInline];
    Collider* argument = other.Get();
    if (!argument || !receiverLive() || !pairStillOn()) return;
    Component* component = target.Get();
    if (!component || !component->IsActiveAndEnabled()) continue;
    (component->*callback)(*argument);
  }
}

bool KeyLess(uint64_t firstA, uint64_t secondA, uint64_t firstB, uint64_t secondB) {
  return std::tie(firstA, secondA) < std::tie(firstB, secondB);
}

// An object whose destruction is requested takes its whole subtree with it.
bool Doomed(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->Parent())
    if (o->IsDestroyRequested()) return true;
  return false;
}

// Below this many box tests a step tests each moving collider against every other one;
// above it, one sort and sweep along x finds the pairs whose boxes meet.
constexpr size_t kDirectTests = 2048;

}  // namespace

void PhysicsSystem::OnSceneUnloading(World&) {
  // The whole scene goes at once; nobody is left to hear about exits.
  contacts_.clear();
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
    if (collider->Enabled() && !Doomed(collider->Owner())) colliders_.push_back(collider);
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
      }
    }
    spareEntries_.push_back(entry);
  }
  entries_.swap(spareEntries_);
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
    entry.placed = &placed;
    // Solid boxes reach out by the contact offset so that near-touching pairs are culled in.
    entry.bounds = collider->isTrigger ? placed.bounds : placed.bounds.Expanded(contactOffset_);
    entry.still = entry.seen && sameOffset && entry.placements == collider->Placements() &&
                  entry.trigger == collider->isTrigger;
    entry.placements = collider->Placements();
    entry.trigger = collider->isTrigger;
    entry.seen = true;
    if (!entry.still) moving_.push_back(i);
  }
  seenContactOffset_ = contactOffset_;
  return true;
}

const PhysicsSystem::Entry* PhysicsSystem::EntryOf(uint64_t id) const {
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                                   [](const Entry& e, uint64_t key) { return e.id < key; });
  return it != entries_.end() && it->id == id ? &*it : nullptr;
}

void PhysicsSystem::TestPair(const Entry& a, const Entry& b) {
  if (!a.bounds.Intersects(b.bounds)) return;
  if (&a.collider->Owner() == &b.collider->Owner()) return;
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
  const Entry& first = a.id < b.id ? a : b;
  const Entry& second = a.id < b.id ? b : a;
  found_.push_back({first.id, second.id, first.ref, second.ref, trigger});
}

void PhysicsSystem::FindContacts() {
  found_.clear();
  // Two colliders that both stand as they stood touch now exactly when they touched then, so
  // their pair is taken from the last step's table (most of a salon stands still).
  for (const Contact& contact : contacts_) {
    const Entry* first = EntryOf(contact.firstId);
    const Entry* second = EntryOf(contact.secondId);
    if (first && second && first->still && second->still) found_.push_back(contact);
  }
  if (!moving_.empty()) {
    if (moving_.size() * entries_.size() <= kDirectTests) {
      for (const uint32_t m : moving_) {
        for (uint32_t o = 0; o < entries_.size(); ++o) {
          // A pair of two moving colliders is tested once, from the older side.
          if (o == m || (!entries_[o].still && o < m)) continue;
          TestPair(entries_[m], entries_[o]);
        }
      }
    } else {
      // Sort and sweep on x: after sorting by the boxes' left edges, each box only needs
      // checking against the boxes that start before its right edge.
      sweepOrder_.clear();
      for (uint32_t i = 0; i < entries_.size(); ++i)
        sweepOrder_.push_back({entries_[i].bounds.min.x, i});
      std::sort(sweepOrder_.begin(), sweepOrder_.end(), [](const SweepKey& a, const SweepKey& b) {
        return a.left != b.left ? a.left < b.left : a.index < b.index;
      });
      for (size_t i = 0; i < sweepOrder_.size(); ++i) {
        const Entry& a = entries_[sweepOrder_[i].index];
        for (size_t j = i + 1; j < sweepOrder_.size(); ++j) {
          const Entry& b = entries_[sweepOrder_[j].index];
          if (b.bounds.min.x > a.bounds.max.x) break;
          if (!a.still || !b.still) TestPair(a, b);
        }
      }
    }
  }
  std::sort(found_.begin(), found_.end(), [](const Contact& a, const Contact& b) {
    return KeyLess(a.firstId, a.secondId, b.firstId, b.secondId);
  });
}

void PhysicsSystem::PhysicsStep(World& world, float) {
  UpdateSet(world);
  if (!PlaceAll()) {
    // A collider went without a word: gather the set afresh.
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

  // Callbacks may move, disable, destroy or create anything; the lists above are snapshots
  // and each pair is checked again before its callbacks run.
  delivering_ = true;
  for (const Contact& contact : exits_) {
    DeliverExit(contact);
    DeliverPendingExits();
  }
  auto deliverBothWays = [this](const Contact& contact, Callback callback) {
    auto stillOn = [this, &contact] { return HasContact(contact.firstId, contact.secondId); };
    Deliver(contact.first, contact.second, callback, stillOn);
    DeliverPendingExits();
    Deliver(contact.second, contact.first, callback, stillOn);
    DeliverPendingExits();
  };
  for (const Contact& contact : enters_)
    deliverBothWays(contact,
                    contact.trigger ? &Component::OnTriggerEnter : &Component::OnCollisionEnter);
  for (const Contact& contact : stays_) deliverBothWays(contact, &Component::OnTriggerStay);
  delivering_ = false;
}

void PhysicsSystem::OnColliderDisabled(Collider& collider) {
  const uint64_t id = collider.InstanceId();
  std::vector<Contact> ended;
  auto involves = [id](const Contact& c) { return c.firstId == id || c.secondId == id; };
  for (const Contact& contact : contacts_)
    if (involves(contact) && contact.trigger) ended.push_back(contact);
  contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(), involves), contacts_.end());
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

void PhysicsSystem::DeliverPendingExits() {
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
