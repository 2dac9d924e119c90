/*
 * Turns the browser's touch, mouse and key events into calls on Input. The callbacks find their
 * WebInput through the user pointer, and both touch and mouse positions are scaled by the pixel
 * ratio before Screen maps them to reference pixels. While a finger holds the pointer, the mouse
 * handlers do nothing. The host calls AfterFrame once a frame has been drawn, which carries out a
 * release put off by TouchEnd, and ReleaseAll when the page pauses.
 */
#include "platform/app/web/WebInput.h"

#include <emscripten/html5.h>

#include <cstring>
#include <optional>

#include "platform/base/Screen.h"
#include "platform/input/Input.h"
#include "platform/services/Audio.h"

namespace platform {

namespace {

WebInput& Of(void* user) {
  return *static_cast<WebInput*>(user);
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* user) {
  WebInput& input = Of(user);
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    // The list also holds fingers that did not change: when one of two lifts, the other must not
    // reach TouchEnd.
    if (!touch.isChanged) continue;
    const double x = static_cast<double>(touch.targetX), y = static_cast<double>(touch.targetY);
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        input.TouchStart(touch.identifier, x, y);
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        input.TouchMove(touch.identifier, x, y);
        break;
      // A cancelled touch ends like a lifted one, but does not unlock the sound below.
      default:
        input.TouchEnd(touch.identifier);
        break;
    }
  }
  // The page's sound opens only inside the handler of a gesture that ends (not a touchstart).
  if (type == EMSCRIPTEN_EVENT_TOUCHEND) Audio::Unlock();
  return EM_TRUE;  // no scrolling, zooming or emulated mouse events
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* user) {
  WebInput& input = Of(user);
  const double x = static_cast<double>(event->targetX), y = static_cast<double>(event->targetY);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && event->button == 0) input.MouseDown(x, y);
  // In a move event, buttons is a bit mask of what is down, with bit 0 the left button: left and
  // right together give 3, and 3 & 1 is still held.
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) input.MouseMove(x, y, (event->buttons & 1) != 0);
  if (type == EMSCRIPTEN_EVENT_MOUSEUP && event->button == 0) {
    input.MouseUp();
    Audio::Unlock();
  }
  return EM_TRUE;
}

std::optional<Key> KeyFromCode(const char* code) {
  // "KeyC" gives 'C' - 'A' = 2, so Key must begin with the letters in order from 0. The code names
  // the key's place on the board, not the letter printed on it.
  if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == '\0')
    return static_cast<Key>(code[3] - 'A');
  static const struct {
    const char* code;
    Key key;
  } named[] = {{"ArrowUp", Key::Up},        {"ArrowDown", Key::Down}, {"ArrowLeft", Key::Left},
               {"ArrowRight", Key::Right},  {"Space", Key::Space},    {"Enter", Key::Enter},
               {"NumpadEnter", Key::Enter}, {"Escape", Key::Escape}};
  for (const auto& entry : named)
    if (std::strcmp(code, entry.code) == 0) return entry.key;
  return std::nullopt;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void*) {
  const std::optional<Key> key = KeyFromCode(event->code);
  if (!key) return EM_FALSE;  // the browser keeps its own keys
  if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
    Input::PressKey(*key);
    Audio::Unlock();
  }
  if (type == EMSCRIPTEN_EVENT_KEYUP) Input::ReleaseKey(*key);
  return EM_TRUE;
}

}  // namespace

// The browser keeps this pointer, so the object must neither move nor be destroyed while the
// callbacks are set.
void WebInput::Attach(const char* canvas) {
  emscripten_set_touchstart_callback(canvas, this, EM_TRUE, &OnTouch);
  emscripten_set_touchmove_callback(canvas, this, EM_TRUE, &OnTouch);
  emscripten_set_touchend_callback(canvas, this, EM_TRUE, &OnTouch);
  emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, &OnTouch);
  emscripten_set_mousedown_callback(canvas, this, EM_TRUE, &OnMouse);
  // Moves and releases outside the canvas still belong to a drag that began on it.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnKey);
}

void WebInput::PressAt(double x, double y) {
  const Vec2 pixels(static_cast<float>(x * pixelRatio_), static_cast<float>(y * pixelRatio_));
  Input::PointerPress(Screen::PixelsToReference(pixels));
}

void WebInput::TouchStart(long id, double x, double y) {
  if (touchHeld_) return;
  primaryTouch_ = id;
  touchHeld_ = true;
  pressedThisFrame_ = true;
  // A new touch in the same frame as a quick tap cancels the tap's pending release, which would
  // otherwise let go of the new finger.
  releaseNextFrame_ = false;
  PressAt(x, y);
}

void WebInput::TouchMove(long id, double x, double y) {
  if (touchHeld_ && id == primaryTouch_) PressAt(x, y);
}

void WebInput::TouchEnd(long id) {
  if (!touchHeld_ || id != primaryTouch_) return;
  touchHeld_ = false;
  // Down and up before AfterFrame: the release waits there. If a frame has run in between, the
  // flag is already false and the release is immediate.
  if (pressedThisFrame_)
    releaseNextFrame_ = true;
  else
    Input::PointerRelease();
}

void WebInput::MouseDown(double x, double y) {
  if (touchHeld_) return;
  PressAt(x, y);
}

void WebInput::MouseMove(double x, double y, bool held) {
  if (touchHeld_) return;
  // A drag that began off the canvas has the button down but no press, so it only moves the
  // pointer.
  if (held && Input::PointerHeld()) {
    PressAt(x, y);
  } else {
    const Vec2 pixels(static_cast<float>(x * pixelRatio_), static_cast<float>(y * pixelRatio_));
    Input::PointerMove(Screen::PixelsToReference(pixels));
  }
}

void WebInput::MouseUp() {
  if (!touchHeld_) Input::PointerRelease();
}

void WebInput::AfterFrame() {
  pressedThisFrame_ = false;
  if (releaseNextFrame_) {
    releaseNextFrame_ = false;
    Input::PointerRelease();
  }
}

void WebInput::ReleaseAll() {
  // Later moves and the lift of a finger still down are now ignored until a new touch starts;
  // primaryTouch_ may stay stale because it is read only while touchHeld_ is set.
  touchHeld_ = false;
  pressedThisFrame_ = releaseNextFrame_ = false;
  Input::PointerRelease();
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) Input::ReleaseKey(static_cast<Key>(k));
}

}  // namespace platform
