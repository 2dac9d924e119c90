/*
 * Turns script text into a time-sorted list of events and plays them into Input. Load reads a file
 * and passes its text to Parse, which fills events_ and rewinds next_. Apply, in the header, then
 * moves next_ forward as game time passes: it calls ReleasePending first, then sends each due
 * event to ApplyEvent, or to its own handler for a click. A tap or key press leaves its release in
 * releasePointer_ or releaseKeys_ for the following Apply call to carry out.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/base/Files.h"

namespace platform {

namespace {
constexpr double kFarthestPixel = 1e6;

// The words of one line, read one at a time (no streams: the browser build leaves iostreams
// out).
class Words {
 public:
  explicit Words(const std::string& line) : line_(line) {}
  bool Next(std::string& word) {
    SkipSpace();
    const size_t start = at_;
    while (at_ < line_.size() && !std::isspace(static_cast<unsigned char>(line_[at_]))) ++at_;
    // At the end of the line start equals at_, so word comes back empty and Next returns false.
    word = line_.substr(start, at_ - start);
    return !word.empty();
  }
  // Everything left, without the spaces around it.
  std::string Rest() {
    SkipSpace();
    std::string rest = line_.substr(at_);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
    at_ = line_.size();
    return rest;
  }

 private:
  void SkipSpace() {
    while (at_ < line_.size() && std::isspace(static_cast<unsigned char>(line_[at_]))) ++at_;
  }
  // A reference, not a copy: the line must outlive the reader.
  const std::string& line_;
  size_t at_ = 0;
};

bool ReadNumber(Words& in, double& value) {
  std::string word;
  if (!in.Next(word)) return false;
  char* end = nullptr;
  value = std::strtod(word.c_str(), &end);
  // The whole word must be a finite number: "12px" stops strtod at the p and is refused, and so
  // are "inf" and "nan", which strtod itself accepts.
  return end && *end == '\0' && std::isfinite(value);
}
}  // namespace

// On failure events_ keeps the events read before the bad line, still in file order rather than
// sorted by time.
bool InputScript::Parse(const std::string& text, const std::string& fileName, std::string& error) {
  events_.clear();
  next_ = 0;
  int number = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t newline = text.find('\n', start);
    const size_t end = newline == std::string::npos ? text.size() : newline;
    const std::string line = text.substr(start, end - start);
    // For a last line without a newline this lands one past the text's size, which ends the loop.
    // After a closing newline it equals the size, so no extra empty line is counted.
    start = end + 1;
    ++number;
    const auto fail = [&](const std::string& what) {
      error = fileName + ":" + std::to_string(number) + ": " + what;
      return false;
    };
    // The carriage return counts as blank, so empty lines in files with Windows line ends are
    // skipped too.
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    Words in(line);
    InputEvent event;
    event.line = number;
    if (!ReadNumber(in, event.time) || event.time < 0)
      return fail("expected a game time (seconds) first");
    std::string action;
    if (!in.Next(action)) return fail("expected an action after the time");
    double x = 0, y = 0;
    if (action == "down" || action == "move" || action == "tap" || action == "joystick") {
      if (!ReadNumber(in, x) || !ReadNumber(in, y)) return fail(action + " takes two numbers");
      // Each axis is checked by itself, so a deflection of 1 1 passes although its length is about
      // 1.41.
      if (action == "joystick" && (std::abs(x) > 1 || std::abs(y) > 1))
        return fail("joystick deflections lie in -1..1");
      // Far beyond any screen; past the float range the player's position would turn NaN.
      if (std::abs(x) > kFarthestPixel || std::abs(y) > kFarthestPixel)
        return fail(action + " positions lie within -1000000..1000000 pixels");
      event.value = Vec2(static_cast<float>(x), static_cast<float>(y));
      event.action = action == "down"   ? InputEvent::Action::Down
                     : action == "move" ? InputEvent::Action::Move
                     : action == "tap"  ? InputEvent::Action::Tap
                                        : InputEvent::Action::Joystick;
    } else if (action == "up") {
      event.action = InputEvent::Action::Up;
    } else if (action == "key") {
      std::string name;
      if (!in.Next(name)) return fail("key takes a key name");
      const auto key = KeyFromName(name);
      if (!key) return fail("unknown key '" + name + "'");
      event.action = InputEvent::Action::Key;
      event.key = *key;
    } else if (action == "click") {
      // Takes the rest of the line, so a name may contain spaces: "click Front Door" gives "Front
      // Door".
      const std::string name = in.Rest();
      if (name.empty()) return fail("click takes an object name");
      event.action = InputEvent::Action::Click;
      event.name = name;
    } else {
      return fail("unknown action '" + action + "'");
    }
    std::string extra;
    // A click has already consumed the whole line; for the other actions a leftover word is an
    // error, as in "up 5".
    if (event.action != InputEvent::Action::Click && in.Next(extra))
      return fail("unexpected '" + extra + "' after the " + action + " event");
    events_.push_back(event);
  }
  // Events keep their order within the same time.
  std::stable_sort(events_.begin(), events_.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
  return true;
}

bool InputScript::Load(const std::string& path, std::string& error) {
  std::string text;
  std::string why;
  if (!Files::ReadText(path, text, &why)) {
    error = path + ": cannot read the input script (" + why + ")";
    return false;
  }
  return Parse(text, path, error);
}

// Runs before the new events of an Apply call, so a tap or key press stays down from one call to
// the next, and a release never cancels a press made in the same call.
void InputScript::ReleasePending() {
  if (releasePointer_) Input::PointerRelease();
  releasePointer_ = false;
  for (Key key : releaseKeys_) Input::ReleaseKey(key);
  releaseKeys_.clear();
}

void InputScript::ApplyEvent(const InputEvent& event) {
  switch (event.action) {
    case InputEvent::Action::Down:
      Input::PointerPress(event.value);
      break;
    case InputEvent::Action::Move:
      Input::PointerMove(event.value);
      break;
    case InputEvent::Action::Up:
      Input::PointerRelease();
      break;
    case InputEvent::Action::Tap:
      Input::PointerPress(event.value);
      releasePointer_ = true;
      break;
    case InputEvent::Action::Key:
      Input::PressKey(event.key);
      releaseKeys_.push_back(event.key);
      break;
    case InputEvent::Action::Joystick:
      // A zero deflection passes nullopt, no scripted value at all, instead of a zero vector.
      if (event.value == Vec2(0, 0))
        Input::SetScriptedJoystick(std::nullopt);
      else
        Input::SetScriptedJoystick(event.value);
      break;
    // Apply gives clicks to its handler, so none arrive here from it.
    case InputEvent::Action::Click:
      break;
  }
}

}  // namespace platform
