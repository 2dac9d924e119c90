// Input: keys, the primary pointer (first touch or left mouse button) and the on-screen
// joystick's scripted deflection, as the game reads them during a frame. The window (or, in
// headless runs, the input script) feeds it between frames.
//
// Pointer positions are screen pixels of the portrait reference resolution 1080 x 1920,
// measured from the top-left corner.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/base/Screen.h"

namespace platform {

class GameObject;

enum class Key {
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Up,
  Down,
  Left,
  Right,
  Space,
  Enter,
  Escape,
  Count
};

// "S" -> Key::S, "Up" -> Key::Up; nullopt for an unknown name.
std::optional<Key> KeyFromName(const std::string& name);

class Input {
 public:
  // --- read by the game during a frame
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);  // went down in this frame
  static bool GetKeyUp(Key key);
  static bool PointerDown();  // went down in this frame
  static bool PointerUp();    // went up in this frame
  static bool PointerHeld();
  static Vec2 PointerPosition();
  // The scripted joystick deflection (each axis in -1..1), if a script holds it.
  static std::optional<Vec2> ScriptedJoystick();

  // --- fed between frames (window events or the input script)
  static void PressKey(Key key);
  static void ReleaseKey(Key key);
  static void PointerPress(const Vec2& position);
  static void PointerMove(const Vec2& position);
  static void PointerRelease();
  static void SetScriptedJoystick(std::optional<Vec2> deflection);
  // Ends the frame's edges (down/up flags); called by the engine after each frame.
  static void EndFrame();
  static void Reset();
};

}  // namespace platform
