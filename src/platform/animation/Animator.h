// Animator: a small state machine that poses a character built from simple parts. Everything
// is data in the character's template:
//   parameters   named float, bool and trigger values the game writes by id
//   clips        keyframed offsets (rotation, position, scale) of child objects over time,
//                with a length, looping, and named events at given times
//   states       one clip each (optionally blended with a second clip by a float parameter)
//   transitions  from a state (or "Any") to another when conditions hold, optionally after
//                an exit time, with a cross-fade
// Parameter ids are computed once from the names (StringToHash). An event calls the method of
// that name (a declared, scene-callable method) on every component of the animator's object.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/KeyTrack.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"

namespace platform {

struct AnimatorParameter {
  enum class Kind : int32_t { Float = 0, Bool = 1, Trigger = 2 };
  SALON_ENUM_RANGE(Kind, Float, Trigger)
  std::string name;
  Kind type = Kind::Float;
  // The starting value; bools and triggers read non-zero as set.
  float value = 0;

  template <class F>
  static void Declare(F& f) {
    f.Field("name", &AnimatorParameter::name);
    f.Field("type", &AnimatorParameter::type);
    f.Field("value", &AnimatorParameter::value);
  }
};

// The offset of one child over time: "rotation" (Euler degrees on top of its rest
// rotation), "position" (added to its rest position) or "scale" (1 + value multiplies its
// rest scale). Values are eased between keys; a child no clip of the state animates rests.
struct AnimationTrack {
  std::string path;  // below the animator's object, "A/B"
  std::string property = "rotation";
  std::vector<AnimationKey> keys;

  template <class F>
  static void Declare(F& f) {
    f.Field("path", &AnimationTrack::path);
    f.Field("property", &AnimationTrack::property);
    f.Field("keys", &AnimationTrack::keys);
  }
};

struct AnimationEvent {
  float time = 0;
  std::string function;

  template <class F>
  static void Declare(F& f) {
    f.Field("time", &AnimationEvent::time);
    f.Field("function", &AnimationEvent::function);
  }
};

struct AnimationClip {
  std::string name;
  float length = 1;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;

  template <class F>
  static void Declare(F& f) {
    f.Field("name", &AnimationClip::name);
    f.Field("length", &AnimationClip::length);
    f.Field("loop", &AnimationClip::loop);
    f.Field("tracks", &AnimationClip::tracks);
    f.Field("events", &AnimationClip::events);
  }
};

struct AnimatorState {
  std::string name;
  std::string clip;
  float speed = 1;
  // Optional: blended toward blendClip by the float blendParameter (clamped to 0..1).
  std::string blendClip;
  std::string blendParameter;

  template <class F>
  static void Declare(F& f) {
    f.Field("name", &AnimatorState::name);
    f.Field("clip", &AnimatorState::clip);
    f.Field("speed", &AnimatorState::speed);
    f.Field("blendClip", &AnimatorState::blendClip);
    f.Field("blendParameter", &AnimatorState::blendParameter);
  }
};

// mode: "true" / "false" (bool), "trigger", "greater" / "less" (float against threshold).
struct AnimatorCondition {
  std::string parameter;
  std::string mode = "true";
  float threshold = 0;

  template <class F>
  static void Declare(F& f) {
    f.Field("parameter", &AnimatorCondition::parameter);
    f.Field("mode", &AnimatorCondition::mode);
    f.Field("threshold", &AnimatorCondition::threshold);
  }
};

struct AnimatorTransition {
  std::string from;  // a state name, or "Any"
  std::string to;
  std::vector<AnimatorCondition> conditions;
  // Normalised time of the source state after which the transition may fire; < 0: any time.
  float exitTime = -1;
  // Cross-fade seconds.
  float duration = 0.1f;

  template <class F>
  static void Declare(F& f) {
    f.Field("from", &AnimatorTransition::from);
    f.Field("to", &AnimatorTransition::to);
    f.Field("conditions", &AnimatorTransition::conditions);
    f.Field("exitTime", &AnimatorTransition::exitTime);
    f.Field("duration", &AnimatorTransition::duration);
  }
};

class Animator : public Component {
  SALON_COMPONENT(Animator)
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimationClip> clips;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  // The first state; empty: the first of states.
  std::string entryState;
  // The state playing now (shown in snapshots; read-only for scenes).
  std::string currentState;

  template <class F>
  static void Declare(F& f) {
    f.Field("parameters", &Animator::parameters);
    f.Field("clips", &Animator::clips);
    f.Field("states", &Animator::states);
    f.Field("transitions", &Animator::transitions);
    f.Field("entryState", &Animator::entryState);
    f.Field("currentState", &Animator::currentState);
  }

  // The id of a parameter name (FNV-1a), the same for every animator.
  static constexpr int32_t StringToHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
      hash ^= static_cast<uint8_t>(c);
      hash *= 16777619u;
    }
    return static_cast<int32_t>(hash);
  }

  // Writes of unknown ids are ignored (and logged once per id).
  void SetFloat(int32_t id, float value);
  void SetBool(int32_t id, bool value);
  void SetTrigger(int32_t id);
  float GetFloat(int32_t id) const;
  bool GetBool(int32_t id) const;
  // How many times the parameter has been written (for checks and debugging).
  int32_t WriteCount(int32_t id) const;

  // Seconds into the current state.
  float StateTime() const { return stateTime_; }

  void Start() override;
  void LateUpdate() override;

  // Advances by dt seconds now (the frame does this in LateUpdate).
  void Advance(float dt);

 private:
  struct Binding {
    Ref<GameObject> target;
    int property = 0;  // 0 rotation, 1 position, 2 scale
    Vec3 restPosition{0, 0, 0};
    Quat restRotation{1, 0, 0, 0};
    Vec3 restScale{1, 1, 1};
    Vec3 value{0, 0, 0};     // the offset applied now
    Vec3 fadeFrom{0, 0, 0};  // the offset when the current cross-fade began
    // What was last written to the target, read back from it: an unchanged offset on an
    // untouched part needs no new write.
    bool written = false;
    Vec3 writtenValue{0, 0, 0};
    Vec3 writtenVector{0, 0, 0};
    Quat writtenRotation{1, 0, 0, 0};
    uint32_t writtenPoseWrites = 0;  // the target's count of pose writes after ours
    bool readsBack = false;          // what was written compares equal to itself (no NaN)
    // The next binding that poses the same part (another property), round to this one; -1
    // for a part that is not there.
    int nextOnPart = -1;
  };
  // Names resolved to indices once, when the animator binds (-1: not there); the transitions'
  // shape (which wait for an exit time) is read then too.
  enum class ConditionMode : uint8_t { Set, Unset, Greater, Less, Never };
  struct ConditionLink {
    int parameter = -1;
    ConditionMode mode = ConditionMode::Never;
    bool trigger = false;
  };
  struct TransitionLink {
    bool fromAny = false;
    int from = -1;
    int to = -1;
    std::vector<ConditionLink> conditions;
  };
  struct StateLink {
    int clip = -1;
    int blendClip = -1;
    int blendParameter = -1;
    // The transitions that may leave this state, in the order they are tried: those from
    // "Any", then its own.
    std::vector<int> exits;
    // One of them waits for an exit time: time alone may fire it.
    bool timed = false;
    // By binding: non-zero where the state's clips move the part with time.
    std::vector<uint8_t> moves;
  };
  // A clip ready to pose: for each binding, the keys of the track that poses it (of two on the
  // same part and property, the later one; none: the clip leaves the part at rest, an offset
  // of zero).
  struct BakedClip {
    std::vector<KeyTrack> tracks;  // by binding
    bool constant = true;          // every track constant: the pose does not move with time
  };
  // What the pose of a frame is made from; the same again makes the same pose.
  struct PoseKey {
    int state = -1;
    float mainTime = 0, blendTime = 0, weight = 0, fade = 0;
    bool operator==(const PoseKey& o) const {
      return state == o.state && SameBits(mainTime, o.mainTime) &&
             SameBits(blendTime, o.blendTime) && SameBits(weight, o.weight) &&
             SameBits(fade, o.fade);
    }
  };
  struct ParameterSlot {
    int32_t id = 0;
    int32_t writes = 0;
  };

  AnimatorParameter* FindParameter(int32_t id);
  const AnimatorParameter* FindParameter(int32_t id) const;
  int FindClipIndex(const std::string& name) const;
  int FindState(const std::string& name) const;
  int ParameterIndex(const std::string& name) const;
  bool ConditionsHold(const AnimatorTransition& transition, const TransitionLink& link) const;
  void ConsumeTriggers(const TransitionLink& link);
  void EnterState(int state, float fade);
  // No transition can fire: the state and the parameter values stand as when none fired last.
  bool TransitionsHeld() const;
  void HoldTransitions();
  // Fires the first transition out of the state whose conditions hold, if any.
  void TryTransitions();
  void FireEvents(const AnimationClip& clip, float from, float to);
  void ApplyPose();
  // The pose of the frame before, put back on the parts someone else has written since.
  void KeepPose();
  // A new pose from the state's clips at the key's times, weight and fade; with moves, only
  // the parts it marks are sampled again (the others keep their offsets).
  void Pose(const PoseKey& key, const uint8_t* moves);
  // The binding's offset is not what its part shows (or nobody knows); a part found as the
  // binding left it is noted as such.
  static bool NeedsWrite(Binding& binding, const GameObject& target);
  void Write(size_t binding, GameObject& target);
  void Bind();
  void Link();
  // The index of the binding of path's property, added (with its rest pose) if new.
  int BindingFor(const std::string& path, int property);
  void NoteWrite(int32_t id);

  std::vector<Binding> bindings_;
  // For each clip, its keys by binding.
  std::vector<BakedClip> baked_;
  PoseKey posed_;
  bool hasPosed_ = false;
  std::vector<StateLink> stateLinks_;
  int heldState_ = -1;
  std::vector<float> heldValues_;
  std::vector<TransitionLink> transitionLinks_;
  std::vector<ParameterSlot> slots_;
  std::vector<int32_t> warnedIds_;
  int state_ = -1;
  float stateTime_ = 0;
  float fadeDuration_ = 0;
  float fadeTime_ = 0;
  bool bound_ = false;
  // The state was entered since the last step: events at its time 0 are still due.
  bool entered_ = false;
};

}  // namespace platform
