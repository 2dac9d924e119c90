// Timed routines: C++20 coroutines started on a component and owned by its object.
//
//   Routine Blink() {
//     co_await WaitSeconds{0.5f};
//     co_await WaitUntil{[this] { return ready; }};
//     co_await NextFrame{};
//   }
//   StartRoutine(Blink());
//
// Starting a routine runs it at once up to its first wait. A wait never ends inside the call
// that begins it: even WaitSeconds{0} resumes on a later frame. Waits are checked once per
// frame, in the routine stage. A routine stops for good when its object is destroyed or
// deactivated, or its component destroyed.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/Coro.h"
#include "platform/scene/Object.h"

namespace platform {

class Component;
class GameObject;
class TweenHandle;

struct RoutineWait {
  enum class Kind { None, Seconds, Until, NextFrame, Tween };
  Kind kind = Kind::None;
  float seconds = 0;
  std::function<bool()> condition;
  uint64_t tweenId = 0;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  Handle handle_{};
};

// Waits, for co_await inside a Routine.
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};
struct WaitSeconds : WaitBase {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
  void await_suspend(Routine::Handle h) const {
    h.promise().wait = {RoutineWait::Kind::Seconds, seconds, {}, 0};
  }
};
struct WaitUntil : WaitBase {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  void await_suspend(Routine::Handle h) const {
    h.promise().wait = {RoutineWait::Kind::Until, 0, condition, 0};
  }
};
struct NextFrame : WaitBase {
  void await_suspend(Routine::Handle h) const {
    h.promise().wait = {RoutineWait::Kind::NextFrame, 0, {}, 0};
  }
};
// Waits until the tween has completed or been killed.
struct WaitForTween : WaitBase {
  uint64_t tweenId;
  explicit WaitForTween(const TweenHandle& tween);
  void await_suspend(Routine::Handle h) const {
    h.promise().wait = {RoutineWait::Kind::Tween, 0, {}, tweenId};
  }
};

// Identifies a started routine, to stop it early.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(uint64_t id) : id_(id) {}
  uint64_t Id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

 private:
  uint64_t id_ = 0;
};

class TweenManager;

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  void SetTweens(const TweenManager* tweens) { tweens_ = tweens; }

  RoutineHandle Start(Routine routine, Component& owner);
  void Stop(RoutineHandle handle);
  // Stops every routine owned by the object (destroyed or deactivated).
  void StopOwnedBy(const GameObject& object);
  void StopStartedBy(const Component& component);
  void StopAll();
  // Resumes every routine whose wait has ended; routines started meanwhile wait for the
  // next frame.
  void Resume(double now, uint64_t frame);
  size_t Count() const;

 private:
  struct Entry {
    Routine::Handle handle;
    Ref<GameObject> owner;
    Ref<Component> component;
    uint64_t id = 0;
    uint64_t suspendFrame = 0;
    double deadline = 0;
    bool finished = false;
    bool running = false;
    bool stopRequested = false;
  };
  void Kill(Entry& entry);
  // Runs the routine up to its next wait; false when it has finished.
  bool Step(Entry& entry, double now, uint64_t frame);
  bool Ready(const Entry& entry, double now, uint64_t frame) const;
  void Compact();

  std::vector<std::unique_ptr<Entry>> entries_;
  const TweenManager* tweens_ = nullptr;
  uint64_t nextId_ = 1;
  int resumeDepth_ = 0;
};

}  // namespace platform
