/*
 * Keeps the colliders in play as members sorted by instance id, so a member is found by binary
 * search and keeps its data from one update to the next. The enable and disable hooks just note
 * changes; Update later applies them with Reconcile, or searches the whole scene with Gather when
 * the hooks do not reach the set. Colliders that are out only because their object is doomed wait
 * aside, as they may return. Remember closes each pass by recording the revisions the next Update
 * compares against.
 */
#include "platform/physics/ColliderSet.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace platform {

namespace {

// What Collider::AllEnabled asks of a collider that the search of the scene finds.
bool InPlay(const Collider& collider) {
  const GameObject& owner = collider.Owner();
  return collider.Enabled() && !collider.IsDestroyRequested() && owner.ActiveInHierarchy() &&
         !owner.Doomed();
}

// Out of play only because its object (or one above) is being destroyed: moving it out from
// under that object before the end of the frame brings it back.
bool OnlyDoomed(const Collider& collider) {
  // Differs from InPlay in the last test alone, so no collider can satisfy both at once.
  const GameObject& owner = collider.Owner();
  return collider.Enabled() && !collider.IsDestroyRequested() && owner.ActiveInHierarchy() &&
         owner.Doomed();
}

// IndexOf and the merges below rely on this order.
bool ById(const Collider* a, const Collider* b) {
  return a->InstanceId() < b->InstanceId();
}

bool InWorld(const Collider& collider, uint64_t serial) {
  const World* world = collider.Owner().GetWorld();
  return world && world->Serial() == serial;
}

}  // namespace

bool ColliderSet::Update(const World& world, bool hooksReach) {
  // A changed world or hook mode forces a full search, which returns true even if the members turn
  // out the same. The hook path returns true only for a real change of membership.
  const uint64_t typeRevision = world.TypeRevision<Collider>();
  if (!built_ || world_ != world.Serial() || hooksReached_ != hooksReach) {
    Gather(world);
  } else if (hooksReach) {
    if (!dirty_ && typeRevision_ == typeRevision) return false;
    // Has to run before Remember, which empties the joined_ list that Reconcile reads.
    const bool changed = Reconcile();
    Remember(world, hooksReach);
    return changed;
  } else {
    // With no hooks to report changes, the world's general revision has to be compared as well.
    if (!dirty_ && typeRevision_ == typeRevision && revision_ == world.Revision()) return false;
    Gather(world);
  }
  Remember(world, hooksReach);
  return true;
}

void ColliderSet::Remember(const World& world, bool hooksReach) {
  built_ = true;
  hooksReached_ = hooksReach;
  world_ = world.Serial();
  typeRevision_ = world.TypeRevision<Collider>();
  revision_ = world.Revision();
  dirty_ = false;
  joined_.clear();
}

void ColliderSet::Regather(const World& world) {
  // Cleared before the search because Gather moves surviving members over with their data intact.
  for (Member& member : members_) member.seen = false;
  Gather(world);
  Remember(world, hooksReached_);
}

void ColliderSet::Clear() {
  members_.clear();
  aside_.clear();
  joined_.clear();
  colliders_.clear();
  collidersStale_ = true;
  // Makes the next Update search from scratch; until then the two Note methods ignore what they
  // are told.
  built_ = false;
  dirty_ = false;
}

void ColliderSet::Gather(const World& world) {
  newcomers_.clear();
  aside_.clear();
  for (Collider* collider : world.FindObjectsOfType<Collider>()) {
    if (!collider->Enabled()) continue;
    if (!collider->Owner().Doomed())
      newcomers_.push_back(collider);
    else if (OnlyDoomed(*collider))
      aside_.emplace_back(collider);
  }
  std::sort(newcomers_.begin(), newcomers_.end(), ById);
  // Members that stay keep what the steps saw of them; both lists go by instance id.
  const bool sameWorld = built_ && world_ == world.Serial();
  // Both lists are sorted, so one forward walk merges them. With members 2, 5, 9 and found
  // colliders 5, 7, member 2 is skipped, 5 is moved over with its data, 7 starts fresh and 9 is
  // dropped.
  spare_.clear();
  size_t old = 0;
  for (Collider* collider : newcomers_) {
    const uint64_t id = collider->InstanceId();
    while (sameWorld && old < members_.size() && members_[old].id < id) ++old;
    if (sameWorld && old < members_.size() && members_[old].id == id) {
      spare_.push_back(std::move(members_[old]));
      continue;
    }
    Member member;
    member.ref = collider;
    member.id = id;
    spare_.push_back(std::move(member));
  }
  members_.swap(spare_);
  collidersStale_ = true;
}

bool ColliderSet::Reconcile() {
  // Members out of play leave; those only under a doomed object wait aside.
  const auto leaves = [this](const Member& member) {
    // A collider that no longer exists gives null here and leaves without going aside.
    const Collider* collider = member.ref.Get();
    if (collider && InPlay(*collider)) return false;
    if (collider && OnlyDoomed(*collider)) aside_.push_back(member.ref);
    return true;
  };
  const auto kept = std::remove_if(members_.begin(), members_.end(), leaves);
  bool changed = kept != members_.end();
  members_.erase(kept, members_.end());

  // Colliders back in play from aside, and the newly enabled ones, join.
  newcomers_.clear();
  // True takes the entry off the aside list: it is gone, in another world, back in play, or out of
  // play for some further reason.
  const auto settled = [this](const Ref<Collider>& ref) {
    Collider* collider = ref.Get();
    if (!collider || !InWorld(*collider, world_)) return true;
    if (InPlay(*collider)) {
      newcomers_.push_back(collider);
      return true;
    }
    return !OnlyDoomed(*collider);
  };
  aside_.erase(std::remove_if(aside_.begin(), aside_.end(), settled), aside_.end());
  for (const Ref<Collider>& ref : joined_) {
    // A collider may be enabled and then destroyed, or moved to another world, before this runs.
    Collider* collider = ref.Get();
    if (!collider || !InWorld(*collider, world_)) continue;
    if (InPlay(*collider))
      newcomers_.push_back(collider);
    else if (OnlyDoomed(*collider) && std::find(aside_.begin(), aside_.end(), ref) == aside_.end())
      aside_.push_back(ref);
  }
  std::sort(newcomers_.begin(), newcomers_.end(), ById);
  // The same collider can be noted twice, or come from both aside_ and joined_; sorting first puts
  // the copies side by side for unique.
  newcomers_.erase(std::unique(newcomers_.begin(), newcomers_.end()), newcomers_.end());
  newcomers_.erase(std::remove_if(newcomers_.begin(), newcomers_.end(),
                                  [this](const Collider* collider) {
                                    // Disabled and enabled again between two updates, a collider
                                    // is still a member; it keeps its entry and does not count as
                                    // a change.
                                    return IndexOf(collider->InstanceId()) != kAbsent;
                                  }),
                   newcomers_.end());
  if (!newcomers_.empty()) {
    changed = true;
    spare_.clear();
    size_t old = 0;
    for (Collider* collider : newcomers_) {
      const uint64_t id = collider->InstanceId();
      // Members with lower ids go first, so 2, 9 and a newcomer 5 become 2, 5, 9.
      while (old < members_.size() && members_[old].id < id)
        spare_.push_back(std::move(members_[old++]));
      Member member;
      member.ref = collider;
      member.id = id;
      spare_.push_back(std::move(member));
    }
    while (old < members_.size()) spare_.push_back(std::move(members_[old++]));
    members_.swap(spare_);
  }
  if (changed) collidersStale_ = true;
  return changed;
}

void ColliderSet::NoteEnabled(Collider& collider) {
  // Nothing is lost by returning early: an unbuilt set gathers everything anyway, and without
  // hooks the revisions reveal the change.
  if (!built_ || !hooksReached_ || !InWorld(collider, world_)) return;
  joined_.emplace_back(&collider);
  dirty_ = true;
}

void ColliderSet::NoteDisabled(const Collider& collider) {
  if (!built_) return;
  const uint32_t index = IndexOf(collider.InstanceId());
  // The member stays listed until the next Update, but loses its seen mark, so enabling it again
  // at once does not hide the break.
  if (index != kAbsent) members_[index].seen = false;
  dirty_ = true;
  // It may be on its way out of memory: no pointer to it is kept past this call.
  colliders_.clear();
  collidersStale_ = true;
}

uint32_t ColliderSet::IndexOf(uint64_t id) const {
  const auto it = std::lower_bound(members_.begin(), members_.end(), id,
                                   [](const Member& m, uint64_t key) { return m.id < key; });
  // The search stops at the first id not below the key: looking for 7 among 5 and 9 lands on 9,
  // hence the equality test.
  return it != members_.end() && it->id == id ? static_cast<uint32_t>(it - members_.begin())
                                              : kAbsent;
}

const std::vector<Collider*>& ColliderSet::Colliders() {
  // Rebuilt only on demand. References that no longer resolve are skipped, so positions here need
  // not match those IndexOf returns.
  if (collidersStale_) {
    colliders_.clear();
    for (const Member& member : members_)
      if (Collider* collider = member.ref.Get()) colliders_.push_back(collider);
    collidersStale_ = false;
  }
  return colliders_;
}

}  // namespace platform
