// Subsystem: an engine-wide system that follows the frame (physics, navigation, UI input...).
// The engine owns its systems and calls them at fixed points of the frame (app/Engine.h).
//
// Components that talk to a system (a collider leaving the simulation, an agent asking for a
// path) find it with Subsystem::Running<T>(): the most recently created system of that type
// that is still alive, or null when there is none (a scene loaded without an engine).
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class World;

class Subsystem {
 public:
  Subsystem();
  virtual ~Subsystem();
  Subsystem(const Subsystem&) = delete;
  Subsystem& operator=(const Subsystem&) = delete;

  virtual void OnSceneLoaded(World&) {}
  virtual void OnSceneUnloading(World&) {}
  // After input is applied, before any component runs this frame.
  virtual void BeginFrame(World&) {}
  virtual void PhysicsStep(World&, float /*dt*/) {}
  virtual void Update(World&, float /*dt*/) {}
  virtual void LateUpdate(World&, float /*dt*/) {}

  template <class T>
  static T* Running() {
    // Asked many times a frame: the answer is kept until a system comes or goes.
    static uint64_t seenGeneration = ~uint64_t{0};
    static T* found = nullptr;
    if (seenGeneration != Generation()) {
      found = nullptr;
      const std::vector<Subsystem*>& live = Live();
      for (auto it = live.rbegin(); it != live.rend() && !found; ++it)
        found = dynamic_cast<T*>(*it);
      seenGeneration = Generation();
    }
    return found;
  }

 private:
  static std::vector<Subsystem*>& Live();
  static uint64_t& Generation();
};

}  // namespace platform
