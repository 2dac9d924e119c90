/*
 * Runs a state machine that plays animation clips on an object. Link turns the names in states,
 * transitions and conditions into indices, and the per-frame code relies on those, so it has to
 * run before Advance does its work. Advance then tries the transitions, moves the state's time on,
 * fires the clip events that time passed over and applies the pose. Parameters set from outside
 * are the input, and a snapshot of them lets frames in which nothing changed skip the transition
 * search.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/scene/TypeRegistry.h"

namespace platform {

namespace {

// A transition whose source has this name may leave from any state, so a state of the same name
// cannot have transitions of its own.
constexpr const char* kAnyState = "Any";

}  // namespace

// Shares the lookup of the const version; the cast only takes off the const that as_const added.
AnimatorParameter* Animator::FindParameter(int32_t id) {
  return const_cast<AnimatorParameter*>(std::as_const(*this).FindParameter(id));
}

const AnimatorParameter* Animator::FindParameter(int32_t id) const {
  // The slots run parallel to parameters, and a difference in count is what triggers the rebuild.
  // A parameter renamed in place therefore keeps its old id.
  if (slots_.size() != parameters.size()) {
    // Ids are hashed once per parameter, the first time one is looked up.
    auto& slots = const_cast<std::vector<ParameterSlot>&>(slots_);
    slots.resize(parameters.size());
    for (size_t i = 0; i < parameters.size(); ++i) slots[i].id = StringToHash(parameters[i].name);
  }
  // If two parameters have the same id, the first one is returned.
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].id == id) return &parameters[i];
  return nullptr;
}

// Counts writes, not changes: setting a parameter to the value it already has still adds one.
void Animator::NoteWrite(int32_t id) {
  for (ParameterSlot& slot : slots_)
    if (slot.id == id) ++slot.writes;
}

void Animator::SetFloat(int32_t id, float value) {
  AnimatorParameter* parameter = FindParameter(id);
  if (!parameter) {
    // Callers may write the same unknown id every frame, so each id is warned about once per
    // animator.
    if (std::find(warnedIds_.begin(), warnedIds_.end(), id) == warnedIds_.end()) {
      warnedIds_.push_back(id);
      Log::Warning("animator: " + Owner().Path() + " has no parameter with id " +
                   std::to_string(id));
    }
    return;
  }
  parameter->value = value;
  NoteWrite(id);
}

// Bools and triggers are stored as floats, 1 for set and 0 for unset, so one parameter type and
// one lookup serve them all.
void Animator::SetBool(int32_t id, bool value) {
  SetFloat(id, value ? 1.0f : 0.0f);
}
void Animator::SetTrigger(int32_t id) {
  SetFloat(id, 1.0f);
}

float Animator::GetFloat(int32_t id) const {
  const AnimatorParameter* parameter = FindParameter(id);
  return parameter ? parameter->value : 0.0f;
}

bool Animator::GetBool(int32_t id) const {
  return GetFloat(id) != 0.0f;
}

int32_t Animator::WriteCount(int32_t id) const {
  FindParameter(id);  // builds the slots if needed
  for (const ParameterSlot& slot : slots_)
    if (slot.id == id) return slot.writes;
  return 0;
}

int Animator::FindClipIndex(const std::string& name) const {
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == name) return static_cast<int>(i);
  return -1;
}

int Animator::FindState(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int Animator::ParameterIndex(const std::string& name) const {
  const AnimatorParameter* parameter = FindParameter(StringToHash(name));
  // The pointer's distance from the start of the array is the index; -1 stands for a name that was
  // not found.
  return parameter ? static_cast<int>(parameter - parameters.data()) : -1;
}

// Has to run again after states, clips, transitions or parameters are changed, because the links
// hold positions in those lists. Names that match nothing become -1, which the code using the
// links checks for.
void Animator::Link() {
  stateLinks_.assign(states.size(), {});
  for (size_t i = 0; i < states.size(); ++i) {
    const AnimatorState& state = states[i];
    StateLink& link = stateLinks_[i];
    link.clip = FindClipIndex(state.clip);
    if (!state.blendClip.empty()) {
      link.blendClip = FindClipIndex(state.blendClip);
      link.blendParameter = ParameterIndex(state.blendParameter);
    }
  }
  transitionLinks_.assign(transitions.size(), {});
  for (size_t i = 0; i < transitions.size(); ++i) {
    const AnimatorTransition& transition = transitions[i];
    TransitionLink& link = transitionLinks_[i];
    link.fromAny = transition.from == kAnyState;
    link.from = link.fromAny ? -1 : FindState(transition.from);
    link.to = FindState(transition.to);
    for (const AnimatorCondition& condition : transition.conditions) {
      ConditionLink c;
      c.parameter = ParameterIndex(condition.parameter);
      // A trigger is tested just like "true"; the flag is what makes ConsumeTriggers reset it
      // afterwards.
      c.trigger = condition.mode == "trigger";
      const std::string& mode = condition.mode;
      if (mode == "true" || mode == "trigger")
        c.mode = ConditionMode::Set;
      else if (mode == "false")
        c.mode = ConditionMode::Unset;
      else if (mode == "greater")
        c.mode = ConditionMode::Greater;
      else if (mode == "less")
        c.mode = ConditionMode::Less;
      link.conditions.push_back(c);
    }
  }
  // Transitions from "Any" are added first and the state's own after them, each group in its
  // listed order. TryTransitions takes the first that fires, so this order is their priority.
  for (StateLink& state : stateLinks_)
    for (size_t i = 0; i < transitions.size(); ++i)
      if (transitionLinks_[i].fromAny) state.exits.push_back(static_cast<int>(i));
  for (size_t i = 0; i < transitions.size(); ++i) {
    const TransitionLink& link = transitionLinks_[i];
    if (!link.fromAny && link.from >= 0)
      stateLinks_[static_cast<size_t>(link.from)].exits.push_back(static_cast<int>(i));
  }
  // One exit with an exit time is enough to mark the state, including one that came from "Any".
  for (StateLink& state : stateLinks_)
    for (const int i : state.exits)
      if (transitions[static_cast<size_t>(i)].exitTime >= 0) state.timed = true;
  // A result held from before was reached with the old links, so the next Advance must search
  // again.
  heldState_ = -1;
}

// True if the last search in this state fired nothing and no parameter has changed since. With a
// speed resting at 0 the search is skipped; setting it to 1 breaks the match and the search runs
// again.
bool Animator::TransitionsHeld() const {
  if (heldState_ != state_ || heldValues_.size() != parameters.size()) return false;
  const float* held = heldValues_.data();
  for (const AnimatorParameter& parameter : parameters)
    if (!SameBits(parameter.value, *held++)) return false;
  return true;
}

void Animator::HoldTransitions() {
  // In a state with an exit time, time alone may fire a transition: nothing holds.
  if (stateLinks_[static_cast<size_t>(state_)].timed) {
    heldState_ = -1;
    return;
  }
  heldState_ = state_;
  heldValues_.resize(parameters.size());
  for (size_t i = 0; i < parameters.size(); ++i) heldValues_[i] = parameters[i].value;
}

void Animator::Start() {
  Bind();
  if (state_ < 0) {
    // With no entry name the first state is used. An animator with neither states nor an entry
    // name stays idle without a warning.
    const int entry = entryState.empty() ? 0 : FindState(entryState);
    if (entry < 0 || entry >= static_cast<int>(states.size())) {
      if (!states.empty() || !entryState.empty())
        Log::Warning("animator: " + Owner().Path() + " has no state \"" + entryState + "\"");
      return;
    }
    EnterState(entry, 0);
  }
}

void Animator::LateUpdate() {
  Advance(Time::DeltaTime());
}

// All conditions must hold, so an empty list passes. A condition whose parameter was not found
// reads 0: "false" then holds and "true" does not.
bool Animator::ConditionsHold(const AnimatorTransition& transition,
                              const TransitionLink& link) const {
  for (size_t i = 0; i < link.conditions.size(); ++i) {
    const ConditionLink& condition = link.conditions[i];
    // The threshold is still read from the transition itself, so both condition lists must keep
    // the same order and length.
    const float threshold = transition.conditions[i].threshold;
    const float value = condition.parameter >= 0
                            ? parameters[static_cast<size_t>(condition.parameter)].value
                            : 0.0f;
    bool holds = false;
    switch (condition.mode) {
      case ConditionMode::Set:
        holds = value != 0.0f;
        break;
      case ConditionMode::Unset:
        holds = value == 0.0f;
        break;
      case ConditionMode::Greater:
        holds = value > threshold;
        break;
      case ConditionMode::Less:
        holds = value < threshold;
        break;
      case ConditionMode::Never:
        break;
    }
    if (!holds) return false;
  }
  return true;
}

// Resets the triggers of the transition that fired, so one SetTrigger does not fire it again. The
// value is written directly and does not add to WriteCount.
void Animator::ConsumeTriggers(const TransitionLink& link) {
  for (const ConditionLink& condition : link.conditions)
    if (condition.trigger && condition.parameter >= 0)
      parameters[static_cast<size_t>(condition.parameter)].value = 0;
}

void Animator::EnterState(int state, float fade) {
  // The new fade starts from the values the bindings hold now, so a fade cut short by another
  // transition continues from where it had got to.
  for (Binding& binding : bindings_) binding.fadeFrom = binding.value;
  hasPosed_ = false;
  state_ = state;
  stateTime_ = 0;
  fadeDuration_ = std::max(fade, 0.0f);
  fadeTime_ = 0;
  currentState = states[static_cast<size_t>(state)].name;
  // Tells FireEvents to include an event at the very start of the clip, which its exclusive lower
  // bound would leave out.
  entered_ = true;
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to) {
  if (clip.events.empty()) return;
  // Events between from (exclusive, inclusive right after entering) and to (inclusive).
  auto fire = [&](float a, float b, bool includeStart) {
    for (const AnimationEvent& event : clip.events) {
      const bool after = includeStart ? event.time >= a : event.time > a;
      if (!after || event.time > b) continue;
      // The components are gathered first: a receiver may add or remove components.
      std::vector<Ref<Component>> receivers;
      for (const auto& component : Owner().Components()) receivers.emplace_back(component.get());
      bool received = false;
      for (const Ref<Component>& ref : receivers) {
        // An earlier receiver's method may have destroyed this component, so the reference is
        // checked again just before the call.
        Component* component = ref.Get();
        if (!component || component->IsDestroyRequested()) continue;
        const TypeInfo* info = TypeRegistry::Get().Of(*component);
        const MethodInfo* method = info ? info->FindMethod(event.function) : nullptr;
        if (!method) continue;
        received = true;
        method->call(info->cast(component));
      }
      if (!received)
        Log::Warning("animator: no component of " + Owner().Path() + " receives the event \"" +
                     event.function + "\"");
    }
  };
  const bool includeStart = entered_;
  // A clip without length has no position to wrap to, and fmod gives no usable result for a zero
  // divisor.
  if (clip.length <= 0) return;
  if (!clip.loop) {
    // A clip that does not loop stays at its end, so its events are finished once the time has
    // passed it.
    if (from >= clip.length && !includeStart) return;
    fire(from, std::min(to, clip.length), includeStart);
    return;
  }
  // A looping clip may wrap within one step.
  float start = std::fmod(from, clip.length);
  float remaining = to - from;
  bool first = includeStart;
  // In a clip of length 1, a step from 0.9 to 1.2 is split in two: the first pass covers 0.9 to
  // 1.0 and the second 0 to 0.2, this time with its start included.
  while (remaining > 0) {
    const float end = std::min(clip.length, start + remaining);
    fire(start, end, first);
    remaining -= end - start;
    start = 0;
    first = true;
    if (end < clip.length) break;
  }
}

void Animator::TryTransitions() {
  const int clip = stateLinks_[static_cast<size_t>(state_)].clip;
  const float length = clip >= 0 ? clips[static_cast<size_t>(clip)].length : 0.0f;
  // Counted in clip lengths and not wrapped: 3 seconds into a clip of 2 gives 1.5, so an exit time
  // above 1 waits for a later loop. With no clip or no length it is 1, and exit times up to 1 are
  // met at once.
  const float normalised = length > 0 ? stateTime_ / length : 1.0f;
  bool fired = false;
  for (const int i : stateLinks_[static_cast<size_t>(state_)].exits) {
    const AnimatorTransition& transition = transitions[static_cast<size_t>(i)];
    const TransitionLink& link = transitionLinks_[static_cast<size_t>(i)];
    const int target = link.to;
    // An "Any" transition into the state already playing is skipped, or it would restart that
    // state while its conditions hold. A state's own transition to itself is allowed.
    if (target < 0 || (link.fromAny && target == state_)) continue;
    if (transition.exitTime >= 0 && normalised < transition.exitTime) continue;
    // With neither an exit time nor a condition there is nothing to wait for, so such a transition
    // does not fire.
    if (transition.exitTime < 0 && transition.conditions.empty()) continue;
    if (!ConditionsHold(transition, link)) continue;
    ConsumeTriggers(link);
    EnterState(target, transition.duration);
    fired = true;
    // The remaining exits belong to the state just left, so one search fires at most one
    // transition.
    break;
  }
  if (fired)
    heldState_ = -1;
  else
    HoldTransitions();
}

// Starts the state machine if it has no state yet, and does nothing if there is still none after
// that.
void Animator::Advance(float dt) {
  if (state_ < 0) {
    Start();
    if (state_ < 0) return;
  }
  // Transitions first, so a parameter written this frame shows in this frame's pose. Those
  // from "Any" first, then this state's own; the first that fires wins. Conditions read only
  // the parameters: in a state with no exit time, the same values as when none fired fire
  // none again.
  if (!TransitionsHeld()) TryTransitions();

  // Read after the search, because a transition may just have changed state_.
  const AnimatorState& state = states[static_cast<size_t>(state_)];
  const int clipIndex = stateLinks_[static_cast<size_t>(state_)].clip;
  const float before = stateTime_;
  // The state's speed scales the clip's time but not the fade: a dt of 0.1 at speed 2 moves the
  // clip by 0.2 and the fade by 0.1.
  stateTime_ += dt * state.speed;
  fadeTime_ += dt;
  if (clipIndex >= 0 && !clips[static_cast<size_t>(clipIndex)].events.empty())
    FireEvents(clips[static_cast<size_t>(clipIndex)], before, stateTime_);
  entered_ = false;
  // An event may have changed the state (or destroyed the character's parts): pose the
  // state that plays now.
  ApplyPose();
}

}  // namespace platform
