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

}  // namespace

void PhysicsSystem::OnSceneUnloading(World&) {
  // The whole scene goes at once; nobody is left to hear about exits.
  contacts_.clear();
  pendingExits_.clear();
  seen_.clear();
}

void PhysicsSystem::FindContacts(const std::vector<Collider*>& colliders,
                                 std::vector<Contact>& found) {
  entries_.clear();
  // Both lists go by instance id, so one walk finds each collider's last state.
  if (seenContactOffset_ != contactOffset_) seen_.clear();
  size_t next = 0;
  for (Collider* collider : colliders) {
    const Collider::Placement& placed = collider->Placed();
    const CollisionShape& shape = placed.shape;
    Bounds bounds = placed.bounds;
    // Solid boxes reach out by the contact offset so that near-touching pairs are culled in.
    if (!collider->isTrigger) bounds = bounds.Expanded(contactOffset_);
    const uint64_t id = collider->InstanceId();
    while (next < seen_.size() && seen_[next].id < id) ++next;
    const bool still = next < seen_.size() && seen_[next].id == id &&
                       seen_[next].placements == collider->Placements() &&
                       seen_[next].trigger == collider->isTrigger;
    entries_.push_back({collider, shape, bounds, still});
  }
  seen_.clear();
  for (const Entry& entry : entries_)
    seen_.push_back(
        {entry.collider->InstanceId(), entry.collider->Placements(), entry.collider->isTrigger});
  seenContactOffset_ = contactOffset_;

  // Sort and sweep on x: after sorting by the boxes' left edges, each box only needs
  // checking against the boxes that start before its right edge. The sweep reads a copy of
  // the boxes in sorted order, so its inner loop runs through memory in a line.
  sweepOrder_.clear();
  for (uint32_t i = 0; i < entries_.size(); ++i)
    sweepOrder_.push_back({entries_[i].bounds.min.x, i});
  // Ties go by creation order, so equal edges never leave the order to the sort.
  std::sort(sweepOrder_.begin(), sweepOrder_.end(), [](const SweepKey& a, const SweepKey& b) {
    return a.left != b.left ? a.left < b.left : a.index < b.index;
  });
  sweepBounds_.clear();
  for (const SweepKey& key : sweepOrder_) sweepBounds_.push_back(entries_[key.index].bounds);
  for (size_t i = 0; i < sweepBounds_.size(); ++i) {
    const Bounds& boundsA = sweepBounds_[i];
    for (size_t j = i + 1; j < sweepBounds_.size(); ++j) {
      const Bounds& boundsB = sweepBounds_[j];
      if (boundsB.min.x > boundsA.max.x) break;
      if (!boundsA.Intersects(boundsB)) continue;
      const Entry& a = entries_[sweepOrder_[i].index];
      const Entry& b = entries_[sweepOrder_[j].index];
      if (&a.collider->Owner() == &b.collider->Owner()) continue;
      const bool trigger = a.collider->isTrigger || b.collider->isTrigger;
      const bool aFirst = a.collider->InstanceId() < b.collider->InstanceId();
      const Entry& first = aFirst ? a : b;
      const Entry& second = aFirst ? b : a;
      bool overlapping;
      if (a.still && b.still)
        overlapping = HasContact(first.collider->InstanceId(), second.collider->InstanceId());
      else if (trigger)
        overlapping = Overlaps(a.shape, b.shape);
      else
        overlapping = Overlaps(a.shape.Inflated(contactOffset_), b.shape);
      if (!overlapping) continue;
      found.push_back({first.collider->InstanceId(), second.collider->InstanceId(), first.collider,
                       second.collider, trigger});
    }
  }
  std::sort(found.begin(), found.end(), [](const Contact& a, const Contact& b) {
    return KeyLess(a.firstId, a.secondId, b.firstId, b.secondId);
  });
}

void PhysicsSystem::PhysicsStep(World& world, float) {
  std::vector<Contact> found;
  FindContacts(Collider::AllEnabled(world), found);

  // Walk the old and new tables side by side (both sorted by key) to see what changed.
  std::vector<Contact> exits, enters, stays;
  size_t i = 0, j = 0;
  while (i < contacts_.size() || j < found.size()) {
    const bool takeOld = j == found.size() || (i < contacts_.size() &&
                                               KeyLess(contacts_[i].firstId, contacts_[i].secondId,
                                                       found[j].firstId, found[j].secondId));
    const bool takeNew = i == contacts_.size() ||
                         (j < found.size() && KeyLess(found[j].firstId, found[j].secondId,
                                                      contacts_[i].firstId, contacts_[i].secondId));
    if (takeOld) {
      if (contacts_[i].trigger) exits.push_back(contacts_[i]);
      ++i;
    } else if (takeNew) {
      enters.push_back(found[j]);
      ++j;
    } else {
      // Still in contact. A collider that turned into a trigger (or back) starts afresh.
      if (contacts_[i].trigger != found[j].trigger) {
        if (contacts_[i].trigger) exits.push_back(contacts_[i]);
        enters.push_back(found[j]);
      } else if (found[j].trigger) {
        stays.push_back(found[j]);
      }
      ++i;
      ++j;
    }
  }
  contacts_ = std::move(found);

  // Callbacks may move, disable, destroy or create anything; the lists above are snapshots
  // and each pair is checked again before its callbacks run.
  delivering_ = true;
  for (const Contact& contact : exits) {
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
  for (const Contact& contact : enters)
    deliverBothWays(contact,
                    contact.trigger ? &Component::OnTriggerEnter : &Component::OnCollisionEnter);
  for (const Contact& contact : stays) deliverBothWays(contact, &Component::OnTriggerStay);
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
  seen_.erase(
      std::remove_if(seen_.begin(), seen_.end(), [id](const Seen& s) { return s.id == id; }),
      seen_.end());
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
  for (Collider* collider : Collider::AllEnabled(world)) {
    if (collider->isTrigger && !includeTriggers) continue;
    const Collider::Placement& placed = collider->Placed();
    if (placed.bounds.Intersects(ballBounds) && Overlaps(ball, placed.shape))
      hits.push_back(collider);
  }
  return hits;
}

}  // namespace platform
