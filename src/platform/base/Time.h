// Time: the clock the game reads. Game time advances by the frame time each frame (a fixed
// length when headless); physics steps advance by the fixed physics step.
#pragma once

#include <cstdint>

namespace platform {

class Time {
 public:
  // Seconds of game time since the engine started.
  static float Now() { return static_cast<float>(state().now); }
  static double NowPrecise() { return state().now; }
  // Length of the current frame, or of the current physics step inside FixedUpdate.
  static float DeltaTime() { return state().inFixedStep ? state().fixedDelta : state().delta; }
  static float FixedDeltaTime() { return state().fixedDelta; }
  // Frames begun since the engine started (the first frame is 1).
  static uint64_t FrameCount() { return state().frame; }
  // Seconds since the application started: the same as game time in this engine.
  static float SinceStartup() { return static_cast<float>(state().now); }

  // --- driven by the engine
  static void Reset(float fixedDelta = 0.02f) { state() = State{0, 0, fixedDelta, 0, false}; }
  static void BeginFrame(double delta) {
    state().delta = static_cast<float>(delta);
    state().now += delta;
    ++state().frame;
  }
  static void SetInFixedStep(bool inStep) { state().inFixedStep = inStep; }

 private:
  struct State {
    double now = 0;
    float delta = 0;
    float fixedDelta = 0.02f;
    uint64_t frame = 0;
    bool inFixedStep = false;
  };
  static State& state() {
    static State s;
    return s;
  }
};

}  // namespace platform
