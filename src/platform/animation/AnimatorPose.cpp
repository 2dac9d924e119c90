// The animator's pose: the clips' tracks bound to the character's parts once, and the parts
// written from the state's clips every frame, only where something changed.
#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/base/Log.h"

namespace platform {

namespace {

int PropertyIndex(const std::string& property) {
  if (property == "position") return 1;
  if (property == "scale") return 2;
  return 0;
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
  if (clip.loop) return LoopTime(seconds, clip.length);
  return std::min(seconds, clip.length);
}

}  // namespace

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
    // Joins the ring of the bindings that pose the same part.
    const int self = static_cast<int>(bindings_.size());
    for (Binding& other : bindings_) {
      if (other.target != target) continue;
      binding.nextOnPart = other.nextOnPart;
      other.nextOnPart = self;
      break;
    }
    if (binding.nextOnPart < 0) binding.nextOnPart = self;
  }
  bindings_.push_back(binding);
  return static_cast<int>(bindings_.size() - 1);
}

void Animator::Bind() {
  if (bound_) return;
  bound_ = true;
  Link();
  std::vector<std::vector<int>> bindingOf(clips.size());
  for (size_t c = 0; c < clips.size(); ++c) {
    const AnimationClip& clip = clips[c];
    for (const AnimationTrack& track : clip.tracks) {
      const int binding = BindingFor(track.path, PropertyIndex(track.property));
      bindingOf[c].push_back(binding);
      if (!bindings_[static_cast<size_t>(binding)].target)
        Log::Warning("animator: clip \"" + clip.name + "\" of " + Owner().Path() + " animates \"" +
                     track.path + "\", which is not there");
    }
  }
  // Every clip's bindings are known only now.
  baked_.assign(clips.size(), {});
  for (size_t c = 0; c < clips.size(); ++c) {
    BakedClip& baked = baked_[c];
    baked.tracks.resize(bindings_.size());
    for (size_t t = 0; t < bindingOf[c].size(); ++t) {
      KeyTrack& keys = baked.tracks[static_cast<size_t>(bindingOf[c][t])];
      keys = KeyTrack(clips[c].tracks[t].keys);
      baked.constant = baked.constant && keys.Constant();
    }
  }
  for (StateLink& state : stateLinks_) {
    state.moves.assign(bindings_.size(), 0);
    for (const int clip : {state.clip, state.blendClip}) {
      if (clip < 0) continue;
      const BakedClip& baked = baked_[static_cast<size_t>(clip)];
      for (size_t b = 0; b < bindings_.size(); ++b)
        if (!baked.tracks[b].Constant()) state.moves[b] = 1;
    }
  }
}

void Animator::ApplyPose() {
  if (state_ < 0) return;
  const StateLink& link = stateLinks_[static_cast<size_t>(state_)];
  const int clipIndex = link.clip;
  const int blendIndex = link.blendClip;
  PoseKey key;
  key.state = state_;
  if (blendIndex >= 0 && link.blendParameter >= 0)
    key.weight = std::clamp(parameters[static_cast<size_t>(link.blendParameter)].value, 0.0f, 1.0f);
  if (clipIndex >= 0 && !baked_[static_cast<size_t>(clipIndex)].constant)
    key.mainTime = ClipTime(clips[static_cast<size_t>(clipIndex)], stateTime_);
  if (blendIndex >= 0 && !baked_[static_cast<size_t>(blendIndex)].constant) {
    const AnimationClip& blend = clips[static_cast<size_t>(blendIndex)];
    if (blendIndex == clipIndex) {
      key.blendTime = ClipTime(blend, stateTime_);
    } else {
      // The blend clip keeps step with the main one: both stand at the same share of their
      // length.
      const float mainLength = clipIndex >= 0 ? clips[static_cast<size_t>(clipIndex)].length : 0.0f;
      const float phase = mainLength > 0 ? stateTime_ / mainLength : 0.0f;
      key.blendTime = ClipTime(blend, phase * blend.length);
    }
  }
  key.fade = fadeDuration_ > 0 ? std::min(fadeTime_ / fadeDuration_, 1.0f) : 1.0f;
  // The same times, weight and fade pose the same values: only parts that someone else moved
  // since need writing again.
  if (hasPosed_ && key == posed_) {
    KeepPose();
    return;
  }
  // Only the times moved on: a part the state's clips hold still keeps its offset.
  const bool timesOnly = hasPosed_ && key.state == posed_.state &&
                         SameBits(key.weight, posed_.weight) && SameBits(key.fade, posed_.fade);
  posed_ = key;
  hasPosed_ = true;
  Pose(key, timesOnly ? link.moves.data() : nullptr);
}

void Animator::KeepPose() {
  const size_t count = bindings_.size();
  for (size_t i = 0; i < count; ++i) {
    Binding& binding = bindings_[i];
    GameObject* target = binding.target.Get();
    if (!target || (binding.written && target->LocalPoseWrites() == binding.writtenPoseWrites))
      continue;
    if (NeedsWrite(binding, *target)) Write(i, *target);
  }
}

void Animator::Pose(const PoseKey& key, const uint8_t* moves) {
  const StateLink& link = stateLinks_[static_cast<size_t>(key.state)];
  KeyTrack* main = link.clip >= 0 ? baked_[static_cast<size_t>(link.clip)].tracks.data() : nullptr;
  KeyTrack* blend =
      link.blendClip >= 0 ? baked_[static_cast<size_t>(link.blendClip)].tracks.data() : nullptr;
  const float mainTime = key.mainTime;
  const float blendTime = key.blendTime;
  const float weight = key.weight;
  const float fade = key.fade;
  const size_t count = bindings_.size();
  for (size_t i = 0; i < count; ++i) {
    Binding& binding = bindings_[i];
    GameObject* target = binding.target.Get();
    if (!target) continue;
    if (!moves || moves[i]) {
      const Vec3 sampled = main ? main[i].At(mainTime) : Vec3(0);
      const Vec3 value = blend ? glm::mix(sampled, blend[i].At(blendTime), weight) : sampled;
      binding.value = glm::mix(binding.fadeFrom, value, fade);
    }
    // Mostly the offset moved on, or it stands on a part nobody else has written since.
    if (binding.written && binding.value == binding.writtenValue &&
        target->LocalPoseWrites() == binding.writtenPoseWrites)
      continue;
    if (NeedsWrite(binding, *target)) Write(i, *target);
  }
}

bool Animator::NeedsWrite(Binding& binding, const GameObject& target) {
  if (!binding.written || !(binding.value == binding.writtenValue)) return true;
  // Nobody has written the part since: it stands exactly as this binding left it.
  if (target.LocalPoseWrites() == binding.writtenPoseWrites) return false;
  const bool untouched = binding.property == 0   ? target.LocalRotation() == binding.writtenRotation
                         : binding.property == 1 ? target.LocalPosition() == binding.writtenVector
                                                 : target.LocalScale() == binding.writtenVector;
  if (!untouched) return true;
  binding.writtenPoseWrites = target.LocalPoseWrites();
  return false;
}

void Animator::Write(size_t index, GameObject& target) {
  Binding& binding = bindings_[index];
  const uint32_t before = target.LocalPoseWrites();
  switch (binding.property) {
    case 0:
      target.SetLocalRotation(binding.restRotation * EulerOffset(binding.value));
      binding.writtenRotation = target.LocalRotation();
      binding.readsBack = binding.writtenRotation == binding.writtenRotation;
      break;
    case 1:
      target.SetLocalPosition(binding.restPosition + binding.value);
      binding.writtenVector = target.LocalPosition();
      binding.readsBack = binding.writtenVector == binding.writtenVector;
      break;
    default:
      target.SetLocalScale(binding.restScale * (Vec3(1) + binding.value));
      binding.writtenVector = target.LocalScale();
      binding.readsBack = binding.writtenVector == binding.writtenVector;
      break;
  }
  binding.written = true;
  binding.writtenValue = binding.value;
  binding.writtenPoseWrites = target.LocalPoseWrites();
  // This write moved one property of the part: the others still stand as their bindings left
  // them, which a read-back would find.
  for (int i = binding.nextOnPart; i >= 0 && static_cast<size_t>(i) != index;) {
    Binding& other = bindings_[static_cast<size_t>(i)];
    if (other.written && other.readsBack && other.writtenPoseWrites == before)
      other.writtenPoseWrites = binding.writtenPoseWrites;
    i = other.nextOnPart;
  }
}

}  // namespace platform
