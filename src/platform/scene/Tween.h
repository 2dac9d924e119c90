// Tweens: values that move from where they are to where they should be over time, with a
// delay, an ease, loops and a completion callback. Semantics in docs/tweens.md.
//
//   Tweens::Scale(piece, Vec3(2), 0.25f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   Tweens::KillTarget(piece);           // stop without completing
//   Tweens::CompleteTarget(piece);       // jump to the end, callbacks run
//
// Every tween has one target object (a scene object, a component or a material) and dies
// with it, without its callback. Tweens belong to the World of the scene they were made in.
#pragma once

#include "platform/base/EnumRange.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Ease.h"
#include "platform/base/Math.h"
#include "platform/scene/Object.h"

namespace platform {

class GameObject;
class TweenManager;

enum class LoopType { Restart, Yoyo };
SALON_ENUM_RANGE_FREE(LoopType, Restart, Yoyo)
// Shortest: the rotation takes the shortest way to the target orientation.
// EulerNumbers: each Euler angle moves as a plain number from its present value (read in
// [0, 360)) to the target value, so -450 from 0 spins one and a quarter turns.
enum class RotateMode { Shortest, EulerNumbers };

// A started tween; settings chain. A handle to a dead tween ignores every call.
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(TweenManager* manager, uint64_t id) : manager_(manager), id_(id) {}

  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetEase(Ease ease);
  // loops: the number of runs, -1 for endless.
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  TweenHandle& SetId(std::string id);
  // Runs on real frame time, also while the game is paused (Time::SetTimeScale(0)).
  TweenHandle& SetUnscaled(bool unscaled = true);
  TweenHandle& OnComplete(std::function<void()> callback);

  void Kill(bool complete = false);
  void Complete();
  void Pause();
  void Play();
  bool IsActive() const;
  uint64_t Id() const { return id_; }

 private:
  TweenManager* manager_ = nullptr;
  uint64_t id_ = 0;
};

class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Seeds the source of the shakes' randomness (kept apart from the game's draws).
  void SetSeed(uint64_t seed);

  // A tween of any value: apply(t) receives the eased progress 0..1 of the current run;
  // begin() runs when the tween starts (after its delay) and captures the start value.
  TweenHandle Create(const Object& target, float duration, std::function<void()> begin,
                     std::function<void(float eased, float linear)> apply);

  // Advances every tween by dt seconds of game time (unscaled ones by unscaledDt, the frame's
  // real length; negative: the same as dt); tweens created during this frame start next
  // frame. While the game is paused (dt 0, unscaledDt above 0) only unscaled tweens move.
  void Update(float dt, uint64_t frame, float unscaledDt = -1);

  bool IsAlive(uint64_t id) const;
  size_t Count() const;

  // By target object, or by id; they return how many tweens they touched.
  int KillTarget(const Object& target, bool complete = false);
  int CompleteTarget(const Object& target);
  int PauseTarget(const Object& target);
  int PlayTarget(const Object& target);
  int KillId(const std::string& id, bool complete = false);
  int CompleteId(const std::string& id);
  int PauseId(const std::string& id);
  int PlayId(const std::string& id);

  // --- used by TweenHandle
  void SetDelay(uint64_t id, float seconds);
  void SetEase(uint64_t id, Ease ease);
  void SetLoops(uint64_t id, int loops, LoopType type);
  void SetId(uint64_t id, std::string stringId);
  void SetUnscaled(uint64_t id, bool unscaled);
  void SetOnComplete(uint64_t id, std::function<void()> callback);
  void Kill(uint64_t id, bool complete);
  void Complete(uint64_t id);
  void SetPaused(uint64_t id, bool paused);
  // A random real in [-1, 1] from the tweens' own source.
  float RandomSigned();

 private:
  struct Tween;
  class BusyScope;
  enum class Touch { Kill, Complete, Pause, Play };

  Tween* FindTween(uint64_t id) const;
  void Finish(Tween& tween, bool runCallback);
  void Advance(Tween& tween, float dt);
  void Begin(Tween& tween);
  void ApplyLinear(Tween& tween, double linear);
  void CompleteNow(Tween& tween);
  // Applies action to every live tween on target (when given) and with id (when given).
  int TouchMatching(const ObjectRegistry::Handle* target, const std::string* stringId,
                    Touch action);
  void RemoveFinished();

  // Sorted by id (ids only grow and removal keeps the order), so lookups are binary.
  std::vector<std::unique_ptr<Tween>> tweens_;
  // Finished tweens on their way out, kept so freeing them reuses the same storage.
  std::vector<std::unique_ptr<Tween>> graveyard_;
  uint64_t nextId_ = 1;
  uint64_t frame_ = 0;
  bool updatedOnce_ = false;
  uint64_t randomState_ = 0x853c49e6748fea9bULL;
  // Depth of calls that may run game callbacks; finished tweens are freed when it is 0.
  int updateDepth_ = 0;
  bool hasFinished_ = false;
};

// The tween kinds the game uses, made in the current scene's World (World::Current()).
namespace Tweens {

TweenHandle Move(GameObject& target, const Vec3& end, float duration);
TweenHandle LocalMove(GameObject& target, const Vec3& end, float duration);
// One axis (0 x, 1 y, 2 z) of the world or local position; the other axes are left alone.
TweenHandle MoveAxis(GameObject& target, int axis, float end, float duration);
TweenHandle LocalMoveAxis(GameObject& target, int axis, float end, float duration);
inline TweenHandle MoveX(GameObject& t, float end, float d) {
  return MoveAxis(t, 0, end, d);
}
inline TweenHandle MoveY(GameObject& t, float end, float d) {
  return MoveAxis(t, 1, end, d);
}
inline TweenHandle MoveZ(GameObject& t, float end, float d) {
  return MoveAxis(t, 2, end, d);
}
inline TweenHandle LocalMoveX(GameObject& t, float end, float d) {
  return LocalMoveAxis(t, 0, end, d);
}
inline TweenHandle LocalMoveY(GameObject& t, float end, float d) {
  return LocalMoveAxis(t, 1, end, d);
}
inline TweenHandle LocalMoveZ(GameObject& t, float end, float d) {
  return LocalMoveAxis(t, 2, end, d);
}
TweenHandle Rotate(GameObject& target, const Vec3& endEuler, float duration,
                   RotateMode mode = RotateMode::Shortest);
TweenHandle LocalRotate(GameObject& target, const Vec3& endEuler, float duration,
                        RotateMode mode = RotateMode::Shortest);
TweenHandle Scale(GameObject& target, const Vec3& end, float duration);
inline TweenHandle Scale(GameObject& t, float end, float d) {
  return Scale(t, Vec3(end), d);
}
// Arcs to end: height jumpPower above the straight line, numJumps hops.
TweenHandle Jump(GameObject& target, const Vec3& end, float jumpPower, int numJumps,
                 float duration);
TweenHandle LocalJump(GameObject& target, const Vec3& end, float jumpPower, int numJumps,
                      float duration);
// Punches swing out by punch and back to rest; vibrato is the number of swings, elasticity
// (0..1) how far each swing goes back past the rest value.
TweenHandle PunchPosition(GameObject& target, const Vec3& punch, float duration, int vibrato = 10,
                          float elasticity = 1);
TweenHandle PunchScale(GameObject& target, const Vec3& punch, float duration, int vibrato = 10,
                       float elasticity = 1);
TweenHandle PunchRotation(GameObject& target, const Vec3& punch, float duration, int vibrato = 10,
                          float elasticity = 1);
// Shakes jitter around the rest value and return to it: vibrato shakes per second,
// strength per axis, randomness in degrees (0..180) of the direction change.
TweenHandle ShakePosition(GameObject& target, float duration, const Vec3& strength,
                          int vibrato = 10, float randomness = 90, bool fadeOut = true);
TweenHandle ShakeRotation(GameObject& target, float duration, const Vec3& strength,
                          int vibrato = 10, float randomness = 90, bool fadeOut = true);
TweenHandle ShakeScale(GameObject& target, float duration, const Vec3& strength, int vibrato = 10,
                       float randomness = 90, bool fadeOut = true);

// Plain values through a getter and a setter; the tween dies with owner.
TweenHandle Float(const Object& owner, std::function<float()> get, std::function<void(float)> set,
                  float end, float duration);
TweenHandle Int(const Object& owner, std::function<int32_t()> get, std::function<void(int32_t)> set,
                int32_t end, float duration);
TweenHandle ColorTo(const Object& owner, std::function<Color()> get,
                    std::function<void(const Color&)> set, const Color& end, float duration);

// Control by target or by id.
int KillTarget(const Object& target, bool complete = false);
int CompleteTarget(const Object& target);
int PauseTarget(const Object& target);
int KillId(const std::string& id, bool complete = false);
int CompleteId(const std::string& id);
int PauseId(const std::string& id);
int PlayTarget(const Object& target);
int PlayId(const std::string& id);

}  // namespace Tweens

}  // namespace platform
