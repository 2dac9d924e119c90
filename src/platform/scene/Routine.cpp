/*
 * Drives coroutines frame by frame. Start takes over a coroutine and steps it to its first wait;
 * Resume then asks Ready about each entry and steps those whose wait has ended. The stop methods
 * go through Kill, and finished entries stay in the list until Compact can erase them with no
 * Start or Resume under way.
 */
#include "platform/scene/Routine.h"

#include <algorithm>

#include "platform/base/Time.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Tween.h"

namespace platform {

namespace {
// A wait that ends "at" a time ends on the first frame at or after it; the margin keeps
// sums of frame times such as 12 x 1/60 from missing 0.2 by a rounding error.
constexpr double kTimeMargin = 1e-6;
}  // namespace

WaitForTween::WaitForTween(const TweenHandle& tween) : tweenId(tween.Id()) {}

RoutineScheduler::~RoutineScheduler() {
  for (auto& entry : entries_)
    if (entry->handle) entry->handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component& owner) {
  // Release empties the routine, so its destructor leaves the coroutine alone; from here the entry
  // must destroy it.
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  auto entry = std::make_unique<Entry>();
  entry->handle = handle;
  entry->owner = &owner.Owner();
  entry->component = &owner;
  entry->id = nextId_++;
  // The reference is to the heap Entry, which stays put if the routine starts others and the
  // vector grows.
  Entry& started = *entry;
  entries_.push_back(std::move(entry));
  // The id is copied now because Compact below frees the entry of a routine that finishes without
  // waiting.
  const RoutineHandle result(started.id);
  // Runs at once up to the first wait.
  ++resumeDepth_;
  Step(started, Time::NowPrecise(), Time::FrameCount());
  --resumeDepth_;
  Compact();
  return result;
}

bool RoutineScheduler::Step(Entry& entry, double now, uint64_t frame) {
  // While this is set, Kill only marks the entry: destroying a coroutine that is not suspended is
  // undefined behaviour.
  entry.running = true;
  entry.handle.resume();
  entry.running = false;
  // A finished coroutine stays suspended at its end, so its frame still has to be destroyed here.
  if (entry.handle.done() || entry.stopRequested) {
    entry.handle.destroy();
    entry.handle = {};
    entry.finished = true;
    return false;
  }
  const RoutineWait& wait = entry.handle.promise().wait;
  entry.suspendFrame = frame;
  // A wait of 0.5 seconds begun at 10.0 gets the deadline 10.5.
  entry.deadline = wait.kind == RoutineWait::Kind::Seconds ? now + wait.seconds : now;
  return true;
}

bool RoutineScheduler::Ready(const Entry& entry, double now, uint64_t frame) const {
  // Keeps a wait from ending in the frame it began, even when its deadline has already passed.
  if (frame <= entry.suspendFrame) return false;
  const RoutineWait& wait = entry.handle.promise().wait;
  switch (wait.kind) {
    case RoutineWait::Kind::Seconds:
      return now + kTimeMargin >= entry.deadline;
    case RoutineWait::Kind::Until:
      // An unset condition counts as met, since calling an empty std::function throws.
      return !wait.condition || wait.condition();
    case RoutineWait::Kind::Tween:
      return !tweens_ || !tweens_->IsAlive(wait.tweenId);
    case RoutineWait::Kind::NextFrame:
    case RoutineWait::Kind::None:
      return true;
  }
  return true;
}

void RoutineScheduler::Kill(Entry& entry) {
  if (entry.finished) return;
  if (entry.running) {
    entry.stopRequested = true;  // destroyed once it reaches its next wait
    return;
  }
  if (entry.handle) entry.handle.destroy();
  entry.handle = {};
  entry.finished = true;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  // Ids start at 1, so an empty handle, with id 0, matches no entry.
  for (auto& entry : entries_)
    if (entry->id == handle.Id()) Kill(*entry);
  Compact();
}

void RoutineScheduler::StopOwnedBy(const GameObject& object) {
  for (auto& entry : entries_) {
    const GameObject* owner = entry->owner.Get();
    // Entries whose owner is already gone are stopped as well.
    if (!owner || owner == &object) Kill(*entry);
  }
  Compact();
}

void RoutineScheduler::StopStartedBy(const Component& component) {
  for (auto& entry : entries_) {
    const Component* starter = entry->component.Get();
    if (!starter || starter == &component) Kill(*entry);
  }
  Compact();
}

void RoutineScheduler::StopAll() {
  for (auto& entry : entries_) Kill(*entry);
  Compact();
}

void RoutineScheduler::Resume(double now, uint64_t frame) {
  ++resumeDepth_;
  // Routines started during the loop are appended past this count. Indexing is needed because such
  // an append can reallocate the vector and would invalidate iterators.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& entry = *entries_[i];
    if (entry.finished) continue;
    const GameObject* owner = entry.owner.Get();
    if (!owner || !owner->ActiveInHierarchy() || !entry.component) {
      Kill(entry);
      continue;
    }
    // A wait's condition may deactivate or destroy the routine's own object; the routine is
    // then stopped once the check is over, not from inside its running condition.
    entry.running = true;
    const bool ready = Ready(entry, now, frame);
    entry.running = false;
    if (entry.stopRequested) {
      Kill(entry);
      continue;
    }
    if (ready) Step(entry, now, frame);
  }
  --resumeDepth_;
  Compact();
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->finished; }));
}

void RoutineScheduler::Compact() {
  // Erasing during Start or Resume would shift the indices in use or free the entry being stepped,
  // so the outermost call does it.
  if (resumeDepth_ > 0) return;
  entries_.erase(
      std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->finished; }),
      entries_.end());
}

}  // namespace platform
