/*
 * Holds one shared input state that the feeding calls write and the getters read. A press or
 * release updates the held flag and raises a down or up edge only when that flag changes. Edges
 * last until EndFrame, so it must run after the game has read the frame and before the next events
 * are fed.
 */
#include "platform/input/Input.h"

#include <array>

namespace platform {

namespace {
struct InputState {
  std::array<bool, static_cast<size_t>(Key::Count)> held{}, down{}, up{};
  bool pointerHeld = false, pointerDown = false, pointerUp = false;
  Vec2 pointer{0, 0};
  std::optional<Vec2> joystick;
};
InputState& state() {
  static InputState s;
  return s;
}
size_t Index(Key key) {
  return static_cast<size_t>(key);
}
}  // namespace

std::optional<Key> KeyFromName(const std::string& name) {
  if (name.size() == 1) {
    char c = name[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // Relies on Key starting with A to Z in order: 'S' - 'A' is 18, the value of Key::S.
    if (c >= 'A' && c <= 'Z') return static_cast<Key>(c - 'A');
  }
  static const std::pair<const char*, Key> named[] = {
      {"Up", Key::Up},       {"Down", Key::Down},   {"Left", Key::Left},    {"Right", Key::Right},
      {"Space", Key::Space}, {"Enter", Key::Enter}, {"Escape", Key::Escape}};
  // Unlike single letters, these names must match in exact case.
  for (const auto& [text, key] : named)
    if (name == text) return key;
  return std::nullopt;
}

bool Input::GetKey(Key key) {
  return state().held[Index(key)];
}
bool Input::GetKeyDown(Key key) {
  return state().down[Index(key)];
}
bool Input::GetKeyUp(Key key) {
  return state().up[Index(key)];
}
bool Input::PointerDown() {
  return state().pointerDown;
}
bool Input::PointerUp() {
  return state().pointerUp;
}
bool Input::PointerHeld() {
  return state().pointerHeld;
}
Vec2 Input::PointerPosition() {
  return state().pointer;
}
std::optional<Vec2> Input::ScriptedJoystick() {
  return state().joystick;
}

void Input::PressKey(Key key) {
  InputState& s = state();
  // The old held flag is tested before it is set, so a repeated press raises no second edge. A
  // press and release between two frames leaves both edges set with the key no longer held.
  if (!s.held[Index(key)]) s.down[Index(key)] = true;
  s.held[Index(key)] = true;
}

void Input::ReleaseKey(Key key) {
  InputState& s = state();
  if (s.held[Index(key)]) s.up[Index(key)] = true;
  s.held[Index(key)] = false;
}

void Input::PointerPress(const Vec2& position) {
  InputState& s = state();
  s.pointer = position;
  if (!s.pointerHeld) s.pointerDown = true;
  s.pointerHeld = true;
}

void Input::PointerMove(const Vec2& position) {
  state().pointer = position;
}

void Input::PointerRelease() {
  InputState& s = state();
  if (s.pointerHeld) s.pointerUp = true;
  s.pointerHeld = false;
}

void Input::SetScriptedJoystick(std::optional<Vec2> deflection) {
  state().joystick = deflection;
}

void Input::EndFrame() {
  InputState& s = state();
  // Held flags, the pointer position and the joystick carry over to the next frame.
  s.down.fill(false);
  s.up.fill(false);
  s.pointerDown = s.pointerUp = false;
}

void Input::Reset() {
  // Held keys are dropped without an up edge.
  state() = InputState{};
}

}  // namespace platform
