/*
 * Checks that a text of timed actions becomes a list of input events, and that playing the list
 * drives the Input state. Parse turns each line into an event that remembers its line number and
 * orders the events by time, or fails with a message naming the file and the line. Apply then runs
 * once a frame with the game time and hands the events that are due to Input, while click names go
 * to a callback; Input::EndFrame closes the frame. Input is shared by the whole process, so the
 * playback test resets it before and after.
 */
#include "platform/input/InputScript.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "../support/TestSupport.h"

namespace platform {
namespace {

using Action = InputEvent::Action;

TEST(InputScriptTest, ReadsEveryActionSkippingCommentsAndBlankLines) {
  InputScript script;
  std::string error;
  // The text mixes in a Windows line end, leading spaces and a name with a space in it, none of
  // which may change what is read.
  ASSERT_TRUE(
      script.Parse("# a short shift\n"
                   "\n"
                   "0.5 down 540 1600\r\n"
                   "0.6 move 560.5 1500\n"
                   "  0.7 up\n"
                   "1 tap 100 200\n"
                   "1.25 key Space\n"
                   "1.25 key W\n"
                   "2 joystick -0.5 1\n"
                   "3 click Play Button\n",
                   "shift.txt", error))
      << error;
  const std::vector<InputEvent>& events = script.Events();
  // Ten lines, of which the comment and the blank one give no event.
  ASSERT_EQ(events.size(), 8u);
  struct Expected {
    double time;
    Action action;
    Vec2 value;
    int line;
  };
  const Expected expected[] = {
      {0.5, Action::Down, {540, 1600}, 3},  {0.6, Action::Move, {560.5f, 1500}, 4},
      {0.7, Action::Up, {0, 0}, 5},         {1, Action::Tap, {100, 200}, 6},
      {1.25, Action::Key, {0, 0}, 7},       {1.25, Action::Key, {0, 0}, 8},
      {2, Action::Joystick, {-0.5f, 1}, 9}, {3, Action::Click, {0, 0}, 10},
  };
  for (size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE("event " + std::to_string(i));
    EXPECT_DOUBLE_EQ(events[i].time, expected[i].time);
    EXPECT_EQ(events[i].action, expected[i].action);
    EXPECT_EQ(events[i].value, expected[i].value);
    EXPECT_EQ(events[i].line, expected[i].line);
  }
  // Key names and click names have fields of their own, so they are checked apart from the table.
  EXPECT_EQ(events[4].key, Key::Space);
  EXPECT_EQ(events[5].key, Key::W);
  // A click takes the rest of its line as the name, spaces included.
  EXPECT_EQ(events[7].name, "Play Button");
}

TEST(InputScriptTest, KeepsTheFileOrderOfEventsAtTheSameTimeWhenSorting) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse("2 key B\n1 key A\n2 key C\n1 key D\n", "order.txt", error));
  std::vector<Key> keys;
  for (const InputEvent& e : script.Events()) keys.push_back(e.key);
  // The sort has to be stable: A and D share time 1 and B and C share time 2, and each pair keeps
  // the order of its lines.
  EXPECT_EQ(keys, (std::vector<Key>{Key::A, Key::D, Key::B, Key::C}));
}

struct MalformedCase {
  const char* text;
  const char* error;
};

TEST(InputScriptTest, AMalformedLineIsReportedWithItsLineNumber) {
  // Several cases sit at the edges of number reading. 1e39 is too large for a float but still a
  // number, so it gets the range message; 1e400 overflows even a double and counts as no time at
  // all. nan and inf are not accepted as numbers, and a click followed by only a space has no
  // name.
  const MalformedCase cases[] = {
      {"0 tap 1 2\nsoon tap 1 2\n", "bad.txt:2: expected a game time (seconds) first"},
      {"-1 up\n", "bad.txt:1: expected a game time (seconds) first"},
      {"# c\n\n1\n", "bad.txt:3: expected an action after the time"},
      {"1 tap 5\n", "bad.txt:1: tap takes two numbers"},
      {"1 down x 5\n", "bad.txt:1: down takes two numbers"},
      {"1 up\n2 wave 1 2\n", "bad.txt:2: unknown action 'wave'"},
      {"1 key\n", "bad.txt:1: key takes a key name"},
      {"1 key F13\n", "bad.txt:1: unknown key 'F13'"},
      {"1 joystick 2 0\n", "bad.txt:1: joystick deflections lie in -1..1"},
      {"1 joystick nan 0\n", "bad.txt:1: joystick takes two numbers"},
      {"0.6 move 1e39 1e39\n", "bad.txt:1: move positions lie within -1000000..1000000 pixels"},
      {"0.6 down 540 -2e6\n", "bad.txt:1: down positions lie within -1000000..1000000 pixels"},
      {"1 tap inf 5\n", "bad.txt:1: tap takes two numbers"},
      {"1e400 up\n", "bad.txt:1: expected a game time (seconds) first"},
      {"1 click \n", "bad.txt:1: click takes an object name"},
      {"1 up now\n", "bad.txt:1: unexpected 'now' after the up event"},
      {"1 tap 1 2 3\n", "bad.txt:1: unexpected '3' after the tap event"},
  };
  for (const MalformedCase& c : cases) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(script.Parse(c.text, "bad.txt", error)) << c.text;
    // The whole message is compared, so a change of wording in the parser has to be made here too.
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(InputScriptTest, AScriptThatIsAFifoIsRefusedWithoutWaiting) {
  testsupport::TempDir dir;
  // Opening a FIFO to read normally blocks until someone opens it to write, and nobody does here.
  // Load has to notice the kind of file first, or this test would hang.
  ASSERT_EQ(::mkfifo(dir.PathOf("input.txt").c_str(), 0600), 0);
  InputScript script;
  std::string error;
  EXPECT_FALSE(script.Load(dir.PathOf("input.txt"), error));
  EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
}

TEST(InputScriptTest, ATapPressesForOneFrameAndAKeyLikewise) {
  Input::Reset();
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse("0.1 tap 10 20\n0.1 key Up\n0.2 down 1 2\n0.3 up\n", "t", error));
  std::vector<std::string> clicks;
  // Stands for one frame's input step. EndFrame is left to the test, so that it can look at the
  // one-frame states before they are cleared.
  const auto frame = [&](double now) {
    script.Apply(now, [&](const std::string& name) { clicks.push_back(name); });
  };

  frame(0.05);
  EXPECT_FALSE(Input::PointerHeld());
  // An event is due as soon as the time reaches its own, not only after it. The tap and the key
  // fall due in the same frame.
  frame(0.1);
  EXPECT_TRUE(Input::PointerDown());
  EXPECT_TRUE(Input::PointerHeld());
  EXPECT_EQ(Input::PointerPosition(), Vec2(10, 20));
  EXPECT_TRUE(Input::GetKeyDown(Key::Up));
  Input::EndFrame();
  // No line of the script falls at 0.15: the release comes from the tap and the key themselves,
  // one frame after their press.
  frame(0.15);
  EXPECT_TRUE(Input::PointerUp());
  EXPECT_FALSE(Input::PointerHeld());
  EXPECT_TRUE(Input::GetKeyUp(Key::Up));
  EXPECT_FALSE(Input::GetKey(Key::Up));
  Input::EndFrame();
  frame(0.2);
  Input::EndFrame();
  frame(0.25);
  EXPECT_TRUE(Input::PointerHeld());  // a down holds until its up
  frame(0.3);
  EXPECT_FALSE(Input::PointerHeld());
  EXPECT_TRUE(script.Finished());
  // The callback is for click events only; a tap goes through the pointer.
  EXPECT_TRUE(clicks.empty());
  // Leaves no pointer or key state behind for the tests that run next in this process.
  Input::Reset();
}

}  // namespace
}  // namespace platform
