// InputScript: scripted input for headless runs (--input FILE). One event per line:
//   <game time> <action> <args>
// with the actions
//   down X Y | move X Y | up | tap X Y | key K | joystick DX DY | click NAME
// Blank lines and lines starting with '#' are skipped. Each event is applied at the first
// frame whose game time is at or after its time.
#pragma once

#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace platform {

struct InputEvent {
  enum class Action { Down, Move, Up, Tap, Key, Joystick, Click };
  double time = 0;
  Action action = Action::Tap;
  Vec2 value{0, 0};
  Key key = Key::A;
  std::string name;
  int line = 0;
};

class InputScript {
 public:
  // Parses the script; on a malformed line, returns false with "FILE:LINE: what" in error.
  bool Parse(const std::string& text, const std::string& fileName, std::string& error);
  bool Load(const std::string& path, std::string& error);

  // Applies the events that are due at game time now. A tap releases on the next frame;
  // a key press too. Clicks are handed to click(name).
  template <class ClickHandler>
  void Apply(double now, ClickHandler&& click) {
    ReleasePending();
    while (next_ < events_.size() && events_[next_].time <= now + 1e-6) {
      const InputEvent& event = events_[next_++];
      if (event.action == InputEvent::Action::Click)
        click(event.name);
      else
        ApplyEvent(event);
    }
  }
  const std::vector<InputEvent>& Events() const { return events_; }
  bool Finished() const { return next_ >= events_.size(); }

 private:
  void ApplyEvent(const InputEvent& event);
  void ReleasePending();

  std::vector<InputEvent> events_;
  size_t next_ = 0;
  bool releasePointer_ = false;
  std::vector<Key> releaseKeys_;
};

}  // namespace platform
