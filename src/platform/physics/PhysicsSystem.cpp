#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <array>

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace platform {

namespace {

using Callback = void (Component::*)(Collider&);

bool Live(const Collider* self) {
  return self && self->IsActiveAndEnabled() && !self->Owner().IsDestroyRequested();
}

// Several targets are gathered first, on the stack for the usual handful of components,
// since a callback may add or remove components.
template <class Hears, class PairStillOn>
void DeliverToEach(const Ref<Collider>& receiver, const Ref<Collider>& other, Callback callback,
                   Hears hears, PairStillOn pairStillOn) {
  constexpr size_t kInline = 16;
  std::array<Ref<Component>, kInline> inlineTargets;
  std::vector<Ref<Component>> moreTargets;
  size_t count = 0;
  for (const auto& component : receiver.Get()->Owner().Components()) {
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
    // Nothing has run since the receiver was checked when the first target is due.
    if (!argument || (i > 0 && !Live(receiver.Get())) || !pairStillOn()) return;
    Component* component = target.Get();
    if (!component || !component->IsActiveAndEnabled()) continue;
    (component->*callback)(*argument);
  }
}

// Sends one callback to the components on receiver's object, with other as argument. Before
// each call the pair is checked again (a callback may disable, deactivate or destroy either
// side, or end the pair), so no component hears about a pair that is already over.
template <class PairStillOn>
void Deliver(const Ref<Collider>& receiver, const Ref<Collider>& other, Callback callback,
             PairStillOn pairStillOn) {
  const Collider* self = receiver.Get();
  if (!Live(self)) return;
  // Stays go only to the components that listen for them (most objects have none).
  const bool stay = callback == &Component::OnTriggerStay;
  auto hears = [stay](const std::unique_ptr<Component>& component) {
    return !stay || component->HearsTriggerStay();
  };
  const auto& components = self->Owner().Components();
  const auto firstTarget = std::find_if(components.begin(), components.end(), hears);
  if (firstTarget == components.end()) return;
  if (std::any_of(firstTarget + 1, components.end(), hears)) {
    DeliverToEach(receiver, other, callback, hears, pairStillOn);
    return;
  }
  // A single target (the usual stay) needs no list: nothing runs before its call.
  Collider* argument = other.Get();
  Component* component = firstTarget->get();
  if (!argument || !pairStillOn() || !component->IsActiveAndEnabled()) return;
  (component->*callback)(*argument);
}

}  // namespace

void PhysicsSystem::OnSceneUnloading(World&) {
  // The whole scene goes at once; nobody is left to hear about exits.
  contacts_.clear();
  ++contactsErased_;
  pendingExits_.clear();
  set_.Clear();
}

void PhysicsSystem::OnColliderEnabled(Collider& collider) {
  set_.NoteEnabled(collider);
}

bool PhysicsSystem::HooksReach(const World& world) const {
  return Subsystem::Running<PhysicsSystem>() == this && !world.IsPrototypeWorld() &&
         !world.IsLoading();
}

const std::vector<Collider*>& PhysicsSystem::Colliders(const World& world) {
  UpdateSet(world);
  return set_.Colliders();
}

void PhysicsSystem::UpdateSet(const World& world) {
  if (!set_.Update(world, HooksReach(world))) return;
  PlaceContacts();
  ++stillnessEpoch_;
}

void PhysicsSystem::PlaceContacts() {
  for (Contact& contact : contacts_) {
    contact.firstEntry = set_.IndexOf(contact.firstId);
    contact.secondEntry = set_.IndexOf(contact.secondId);
  }
}

void PhysicsSystem::NoteListeners(ColliderSet::Member& member, uint64_t worldRevision) {
  const auto& components = member.owner->Components();
  member.hearsStays = std::any_of(components.begin(), components.end(), [](const auto& component) {
    return component->HearsTriggerStay();
  });
  member.listenersSeen = worldRevision;
}

void PhysicsSystem::NoteStaySides(Contact& contact, uint64_t worldRevision) {
  std::vector<ColliderSet::Member>& members = set_.Members();
  contact.staySides =
      static_cast<uint8_t>((HearsStays(members[contact.firstEntry], worldRevision) ? 1 : 0) |
                           (HearsStays(members[contact.secondEntry], worldRevision) ? 2 : 0));
  contact.sidesSeen = worldRevision;
}

void PhysicsSystem::UpdateTable() {
  exits_.clear();
  enterCount_ = 0;
  const std::vector<ColliderSet::Member>& members = set_.Members();
  // A pair whose sides both stand still stays as it is; the others were tested again, and
  // those found again are among the fresh pairs (with every new one).
  auto standsStill = [&members](const Contact& contact) {
    return contact.firstEntry != kAbsent && contact.secondEntry != kAbsent &&
           members[contact.firstEntry].still && members[contact.secondEntry].still;
  };
  auto enter = [this](Contact& contact) {
    contact.enteredAt = steps_;
    ++enterCount_;
  };

  // Most steps find again every pair they tested: the table keeps its pairs then, and only
  // a collider that turned into a trigger (or back) starts its pairs afresh.
  size_t j = 0;
  bool samePairs = true;
  size_t turned = 0;
  for (const Contact& contact : contacts_) {
    if (standsStill(contact)) continue;
    if (j == fresh_.size() || !fresh_[j].SameKey(contact)) {
      samePairs = false;
      break;
    }
    turned += fresh_[j++].trigger != contact.trigger;
  }
  if (samePairs && j == fresh_.size()) {
    j = 0;
    for (auto it = contacts_.begin(); turned > 0 && it != contacts_.end(); ++it) {
      if (standsStill(*it) || fresh_[j++].trigger == it->trigger) continue;
      if (it->trigger) exits_.push_back(*it);
      it->trigger = !it->trigger;
      enter(*it);
      --turned;
    }
    return;
  }

  // Otherwise the old table and the fresh pairs (both in key order) merge into a new one.
  next_.clear();
  size_t i = 0;
  j = 0;
  while (i < contacts_.size() || j < fresh_.size()) {
    const bool takeOld =
        j == fresh_.size() || (i < contacts_.size() && contacts_[i].Before(fresh_[j]));
    const bool takeNew =
        i == contacts_.size() || (j < fresh_.size() && fresh_[j].Before(contacts_[i]));
    if (takeOld) {
      const Contact& old = contacts_[i++];
      if (standsStill(old))
        next_.push_back(old);
      else if (old.trigger)
        exits_.push_back(old);
    } else if (takeNew) {
      next_.push_back(fresh_[j++]);
      enter(next_.back());
    } else {
      // Still in contact. A collider that turned into a trigger (or back) starts afresh.
      const Contact& old = contacts_[i++];
      next_.push_back(fresh_[j++]);
      if (old.trigger != next_.back().trigger) {
        if (old.trigger) exits_.push_back(old);
        enter(next_.back());
      }
    }
  }
  contacts_.swap(next_);
}

size_t PhysicsSystem::PlaceAfter(const Contact& contact) const {
  return static_cast<size_t>(
      std::upper_bound(contacts_.begin(), contacts_.end(), contact,
                       [](const Contact& a, const Contact& b) { return a.Before(b); }) -
      contacts_.begin());
}

void PhysicsSystem::PhysicsStep(World& world, float) {
  ++steps_;
  UpdateSet(world);
  if (!PlaceAll()) {
    // A collider went without a word: gather the set afresh, and test every pair again.
    set_.Regather(world);
    PlaceContacts();
    ++stillnessEpoch_;
    PlaceAll();
  }
  FindPairs();
  UpdateTable();
  // Which sides of each stay have anyone to tell is read as of now, before any callback;
  // should a callback add or remove components, every side is asked again.
  const uint64_t listenersRevision = world.Revision();
  // Every pair entered or staying is in the table now, until a callback (an exit's too)
  // ends one.
  const uint64_t erasedBefore = contactsErased_;

  // Callbacks may move, disable, destroy or create anything; the exits are copies, the
  // enters and stays are read from the table, and each pair is checked again before its
  // callbacks run.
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
  // Enters, then stays, read from the table as it stands: a pair that a callback ended
  // meanwhile has left it. Each is told from a copy, which stays true across callbacks.
  uint64_t erased = contactsErased_;
  for (size_t at = 0; enterCount_ > 0 && at < contacts_.size();) {
    if (contacts_[at].enteredAt != steps_) {
      ++at;
      continue;
    }
    const Contact contact = contacts_[at];
    deliverBothWays(contact,
                    contact.trigger ? &Component::OnTriggerEnter : &Component::OnCollisionEnter, 3);
    at = contactsErased_ == erased ? at + 1 : PlaceAfter(contact);
    erased = contactsErased_;
  }
  for (size_t at = 0; at < contacts_.size();) {
    Contact& inTable = contacts_[at];
    // A side with no listener is passed by, unless components may have come since.
    const uint8_t sides = !inTable.trigger || inTable.enteredAt == steps_ ? uint8_t{0}
                          : world.Revision() == listenersRevision
                              ? StaySides(inTable, listenersRevision)
                              : uint8_t{3};
    if (sides == 0) {
      ++at;
      continue;
    }
    const Contact contact = inTable;
    deliverBothWays(contact, &Component::OnTriggerStay, sides);
    at = contactsErased_ == erased ? at + 1 : PlaceAfter(contact);
    erased = contactsErased_;
  }
  delivering_ = false;
}

void PhysicsSystem::OnColliderDisabled(Collider& collider) {
  const uint64_t id = collider.InstanceId();
  auto involves = [id](const Contact& c) { return c.firstId == id || c.secondId == id; };
  for (const Contact& contact : contacts_)
    if (involves(contact) && contact.trigger) pendingExits_.push_back(contact);
  const auto kept = std::remove_if(contacts_.begin(), contacts_.end(), involves);
  if (kept != contacts_.end()) ++contactsErased_;
  contacts_.erase(kept, contacts_.end());
  // Its pairs are gone from the table: should it come back, they are tested afresh.
  set_.NoteDisabled(collider);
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
  // Never runs inside itself: every caller delivers, so callbacks only queue more exits.
  while (!pendingExits_.empty()) {
    exitBatch_.clear();
    exitBatch_.swap(pendingExits_);
    for (const Contact& contact : exitBatch_) DeliverExit(contact);
  }
}

bool PhysicsSystem::HasContact(uint64_t firstId, uint64_t secondId) const {
  Contact key;
  key.firstId = firstId;
  key.secondId = secondId;
  const auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key,
                                   [](const Contact& a, const Contact& b) { return a.Before(b); });
  return it != contacts_.end() && it->SameKey(key);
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
