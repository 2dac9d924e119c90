// Time: the clock the game reads. Game time advances by the frame time times the time scale
// each frame (a fixed length when headless); physics steps advance by the fixed physics
// step. A time scale of 0 pauses the game: game time, physics, routines and tweens stand
// still while frames, input and the UI go on (the settings panel opens over a paused game).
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
  // Seconds since the engine started, paused stretches included: the clock of input
  // scripts, snapshot times and run limits. The same as game time while nothing paused.
  static float SinceStartup() { return static_cast<float>(state().sinceStartup); }
  static double SinceStartupPrecise() { return state().sinceStartup; }
  // The frame's length whatever the time scale (what the paused UI animates with).
  static float UnscaledDeltaTime() { return state().unscaledDelta; }

  // 1 runs the game at its pace, 0 pauses it; the scene's load puts it back to 1.
  static void SetTimeScale(float scale) { state().timeScale = scale > 0 ? scale : 0.0f; }
  static float TimeScale() { return state().timeScale; }
  static bool Paused() { return state().timeScale <= 0; }

  // --- driven by the engine
  static void Reset(float fixedDelta = 0.02f) {
    state() = State{};
    state().fixedDelta = fixedDelta;
  }
  static void BeginFrame(double delta) {
    const double scaled = delta * state().timeScale;
    state().delta = static_cast<float>(scaled);
    state().unscaledDelta = static_cast<float>(delta);
    state().now += scaled;
    state().sinceStartup += delta;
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
    double sinceStartup = 0;
    float unscaledDelta = 0;
    float timeScale = 1;
  };
  static State& state() {
    static State s;
    return s;
  }
};

}  // namespace platform
