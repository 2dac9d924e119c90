#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/scene/TypeRegistry.h"

namespace platform {

namespace {

constexpr const char* kAnyState = "Any";

int PropertyIndex(const std::string& property) {
  if (property == "position") return 1;
  if (property == "scale") return 2;
  return 0;
}

// The track's offset at time t: keys are eased in and out between their values.
Vec3 Sample(const AnimationTrack& track, float t) {
  const std::vector<AnimationKey>& keys = track.keys;
  if (keys.empty()) return Vec3(0);
  if (t <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      float u = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
      u = u * u * (3.0f - 2.0f * u);
      return glm::mix(keys[i - 1].value, keys[i].value, u);
    }
  }
  return keys.back().value;
}

// The same bits: a time or weight that reads back as it was.
bool Same(float a, float b) {
  return std::memcmp(&a, &b, sizeof(float)) == 0;
}

// FromEuler for an animated offset, which mostly turns about one or two axes: the factor of a
// zero angle is the identity, and a product with the identity changes no bit, so it is left
// out (the same order, Y then X then Z, and the same rounding as FromEuler otherwise).
Quat EulerOffset(const Vec3& degrees) {
  Quat turn = Identity();
  bool turned = false;
  auto about = [&](float angle, const Vec3& axis) {
    if (angle == 0) return;
    const Quat factor = glm::angleAxis(angle * kDegToRad, axis);
    turn = turned ? turn * factor : factor;
    turned = true;
  };
  about(degrees.y, Vec3(0, 1, 0));
  about(degrees.x, Vec3(1, 0, 0));
  about(degrees.z, Vec3(0, 0, 1));
  return glm::normalize(turn);
}

// Where in the clip a state that has played for seconds stands.
float ClipTime(const AnimationClip& clip, float seconds) {
  if (clip.length <= 0) return 0;
  if (clip.loop) return std::fmod(seconds, clip.length);
  return std::min(seconds, clip.length);
}

}  // namespace

AnimatorParameter* Animator::FindParameter(int32_t id) {
  return const_cast<AnimatorParameter*>(std::as_const(*this).FindParameter(id));
}

const AnimatorParameter* Animator::FindParameter(int32_t id) const {
  if (slots_.size() != parameters.size()) {
    // Ids are hashed once per parameter, the first time one is looked up.
    auto& slots = const_cast<std::vector<ParameterSlot>&>(slots_);
    slots.resize(parameters.size());
    for (size_t i = 0; i < parameters.size(); ++i) slots[i].id = StringToHash(parameters[i].name);
  }
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].id == id) return &parameters[i];
  return nullptr;
}

void Animator::NoteWrite(int32_t id) {
  for (ParameterSlot& slot : slots_)
    if (slot.id == id) ++slot.writes;
}

void Animator::SetFloat(int32_t id, float value) {
  AnimatorParameter* parameter = FindParameter(id);
  if (!parameter) {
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

int Animator::BindingFor(const std::string& path, int property) {
  GameObject* target = path.empty() || path == "." ? &Owner() : Owner().Find(path);
  for (size_t i = 0; i < bindings_.size(); ++i)
    if (target && bindings_[i].target == target && bindings_[i].property == property)
      return static_cast<int>(i);
  Binding binding;
  binding.target = target;
  binding.property = property;
  if (target) {
    binding.restPosition = target->LocalPosition();
    binding.restRotation = target->LocalRotation();
    binding.restScale = target->LocalScale();
  }
  bindings_.push_back(binding);
  return static_cast<int>(bindings_.size() - 1);
}

int Animator::ParameterIndex(const std::string& name) const {
  const AnimatorParameter* parameter = FindParameter(StringToHash(name));
  return parameter ? static_cast<int>(parameter - parameters.data()) : -1;
}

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
  for (StateLink& state : stateLinks_)
    for (size_t i = 0; i < transitions.size(); ++i)
      if (transitionLinks_[i].fromAny) state.exits.push_back(static_cast<int>(i));
  for (size_t i = 0; i < transitions.size(); ++i) {
    const TransitionLink& link = transitionLinks_[i];
    if (!link.fromAny && link.from >= 0)
      stateLinks_[static_cast<size_t>(link.from)].exits.push_back(static_cast<int>(i));
  }
  for (StateLink& state : stateLinks_)
    for (const int i : state.exits)
      if (transitions[static_cast<size_t>(i)].exitTime >= 0) state.timed = true;
  heldState_ = -1;
}

bool Animator::TransitionsHeld() const {
  if (heldState_ < 0 || heldState_ != state_ || stateLinks_[static_cast<size_t>(state_)].timed)
    return false;
  if (heldValues_.size() != parameters.size()) return false;
  for (size_t i = 0; i < parameters.size(); ++i)
    if (!Same(parameters[i].value, heldValues_[i])) return false;
  return true;
}

void Animator::HoldTransitions() {
  heldState_ = state_;
  heldValues_.resize(parameters.size());
  for (size_t i = 0; i < parameters.size(); ++i) heldValues_[i] = parameters[i].value;
}

void Animator::Bind() {
  if (bound_) return;
  bound_ = true;
  Link();
  baked_.assign(clips.size(), {});
  for (size_t c = 0; c < clips.size(); ++c) {
    const AnimationClip& clip = clips[c];
    BakedClip& baked = baked_[c];
    for (size_t t = 0; t < clip.tracks.size(); ++t) {
      const AnimationTrack& track = clip.tracks[t];
      BakedTrack bakedTrack;
      bakedTrack.binding = BindingFor(track.path, PropertyIndex(track.property));
      bakedTrack.track = static_cast<int>(t);
      bakedTrack.constant = track.keys.size() <= 1;
      if (bakedTrack.constant) bakedTrack.value = Sample(track, 0);
      baked.constant = baked.constant && bakedTrack.constant;
      baked.tracks.push_back(bakedTrack);
      if (!bindings_[static_cast<size_t>(bakedTrack.binding)].target)
        Log::Warning("animator: clip \"" + clip.name + "\" of " + Owner().Path() + " animates \"" +
                     track.path + "\", which is not there");
    }
  }
}

void Animator::Start() {
  Bind();
  if (state_ < 0) {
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

bool Animator::ConditionsHold(const AnimatorTransition& transition,
                              const TransitionLink& link) const {
  for (size_t i = 0; i < link.conditions.size(); ++i) {
    const ConditionLink& condition = link.conditions[i];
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

void Animator::ConsumeTriggers(const TransitionLink& link) {
  for (const ConditionLink& condition : link.conditions)
    if (condition.trigger && condition.parameter >= 0)
      parameters[static_cast<size_t>(condition.parameter)].value = 0;
}

void Animator::EnterState(int state, float fade) {
  for (Binding& binding : bindings_) binding.fadeFrom = binding.value;
  hasPosed_ = false;
  state_ = state;
  stateTime_ = 0;
  fadeDuration_ = std::max(fade, 0.0f);
  fadeTime_ = 0;
  currentState = states[static_cast<size_t>(state)].name;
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
  if (clip.length <= 0) return;
  if (!clip.loop) {
    if (from >= clip.length && !includeStart) return;
    fire(from, std::min(to, clip.length), includeStart);
    return;
  }
  // A looping clip may wrap within one step.
  float start = std::fmod(from, clip.length);
  float remaining = to - from;
  bool first = includeStart;
  while (remaining > 0) {
    const float end = std::min(clip.length, start + remaining);
    fire(start, end, first);
    remaining -= end - start;
    start = 0;
    first = true;
    if (end < clip.length) break;
  }
}

void Animator::Advance(float dt) {
  if (state_ < 0) {
    Start();
    if (state_ < 0) return;
  }
  // Transitions first, so a parameter written this frame shows in this frame's pose.
  const float length = [&] {
    const int clip = stateLinks_[static_cast<size_t>(state_)].clip;
    return clip >= 0 ? clips[static_cast<size_t>(clip)].length : 0.0f;
  }();
  const float normalised = length > 0 ? stateTime_ / length : 1.0f;
  // Those from "Any" first, then this state's own; the first that fires wins. Conditions read
  // only the parameters: in a state with no exit time, the same values as when none fired
  // fire none again.
  if (!TransitionsHeld()) {
    bool fired = false;
    for (const int i : stateLinks_[static_cast<size_t>(state_)].exits) {
      const AnimatorTransition& transition = transitions[static_cast<size_t>(i)];
      const TransitionLink& link = transitionLinks_[static_cast<size_t>(i)];
      const int target = link.to;
      if (target < 0 || (link.fromAny && target == state_)) continue;
      if (transition.exitTime >= 0 && normalised < transition.exitTime) continue;
      if (transition.exitTime < 0 && transition.conditions.empty()) continue;
      if (!ConditionsHold(transition, link)) continue;
      ConsumeTriggers(link);
      EnterState(target, transition.duration);
      fired = true;
      break;
    }
    if (fired)
      heldState_ = -1;
    else
      HoldTransitions();
  }

  const AnimatorState& state = states[static_cast<size_t>(state_)];
  const int clipIndex = stateLinks_[static_cast<size_t>(state_)].clip;
  const AnimationClip* clip = clipIndex >= 0 ? &clips[static_cast<size_t>(clipIndex)] : nullptr;
  const float before = stateTime_;
  stateTime_ += dt * state.speed;
  fadeTime_ += dt;
  if (clip) FireEvents(*clip, before, stateTime_);
  entered_ = false;
  // An event may have changed the state (or destroyed the character's parts): pose the
  // state that plays now.
  ApplyPose();
}

bool Animator::PoseKey::operator==(const PoseKey& o) const {
  return state == o.state && Same(mainTime, o.mainTime) && Same(blendTime, o.blendTime) &&
         Same(weight, o.weight) && Same(fade, o.fade);
}

void Animator::ApplyPose() {
  if (state_ < 0) return;
  const StateLink& link = stateLinks_[static_cast<size_t>(state_)];
  const int clipIndex = link.clip;
  const int blendIndex = link.blendClip;
  float weight = 0;
  if (blendIndex >= 0 && link.blendParameter >= 0)
    weight = std::clamp(parameters[static_cast<size_t>(link.blendParameter)].value, 0.0f, 1.0f);
  // The blend clip keeps step with the main one: both stand at the same share of their length.
  const float mainLength = clipIndex >= 0 ? clips[static_cast<size_t>(clipIndex)].length : 0.0f;
  const float phase = mainLength > 0 ? stateTime_ / mainLength : 0.0f;
  auto clipTime = [&](int index) {
    if (index < 0 || baked_[static_cast<size_t>(index)].constant) return 0.0f;
    const AnimationClip& clip = clips[static_cast<size_t>(index)];
    return ClipTime(clip, index == clipIndex ? stateTime_ : phase * clip.length);
  };
  const float fade = fadeDuration_ > 0 ? std::min(fadeTime_ / fadeDuration_, 1.0f) : 1.0f;
  PoseKey key;
  key.state = state_;
  key.mainTime = clipTime(clipIndex);
  key.blendTime = clipTime(blendIndex);
  key.weight = weight;
  key.fade = fade;
  // The same times, weight and fade pose the same values: only parts that someone else moved
  // since need writing again.
  if (hasPosed_ && key == posed_) {
    for (Binding& binding : bindings_) {
      GameObject* target = binding.target.Get();
      if (!target || (binding.written && target->LocalPoseWrites() == binding.writtenPoseWrites))
        continue;
      WriteBinding(binding, *target);
    }
    return;
  }
  posed_ = key;
  hasPosed_ = true;

  for (Binding& binding : bindings_) {
    binding.main = Vec3(0);
    binding.blend = Vec3(0);
  }
  auto sampleInto = [&](int index, float t, bool intoBlend) {
    if (index < 0) return;
    const AnimationClip& clip = clips[static_cast<size_t>(index)];
    for (const BakedTrack& track : baked_[static_cast<size_t>(index)].tracks) {
      Binding& binding = bindings_[static_cast<size_t>(track.binding)];
      (intoBlend ? binding.blend : binding.main) =
          track.constant ? track.value : Sample(clip.tracks[static_cast<size_t>(track.track)], t);
    }
  };
  sampleInto(clipIndex, key.mainTime, false);
  sampleInto(blendIndex, key.blendTime, true);
  for (Binding& binding : bindings_) {
    GameObject* target = binding.target.Get();
    if (!target) continue;
    const Vec3 value =
        blendIndex >= 0 ? glm::mix(binding.main, binding.blend, weight) : binding.main;
    binding.value = glm::mix(binding.fadeFrom, value, fade);
    WriteBinding(binding, *target);
  }
}

void Animator::WriteBinding(Binding& binding, GameObject& target) {
  if (binding.written && binding.value == binding.writtenValue) {
    // Nobody has written the part since: it stands exactly as this binding left it.
    if (target.LocalPoseWrites() == binding.writtenPoseWrites) return;
    const bool untouched = binding.property == 0 ? target.LocalRotation() == binding.writtenRotation
                           : binding.property == 1 ? target.LocalPosition() == binding.writtenVector
                                                   : target.LocalScale() == binding.writtenVector;
    if (untouched) {
      binding.writtenPoseWrites = target.LocalPoseWrites();
      return;
    }
  }
  switch (binding.property) {
    case 0:
      target.SetLocalRotation(binding.restRotation * EulerOffset(binding.value));
      binding.writtenRotation = target.LocalRotation();
      break;
    case 1:
      target.SetLocalPosition(binding.restPosition + binding.value);
      binding.writtenVector = target.LocalPosition();
      break;
    default:
      target.SetLocalScale(binding.restScale * (Vec3(1) + binding.value));
      binding.writtenVector = target.LocalScale();
      break;
  }
  binding.written = true;
  binding.writtenValue = binding.value;
  binding.writtenPoseWrites = target.LocalPoseWrites();
}

}  // namespace platform
