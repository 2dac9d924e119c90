// Haptic pulses and sound requests: the player's switches, the bounded record, and the
// snapshot section that shows them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/FeedbackSnapshot.h"
#include "platform/services/Audio.h"
#include "platform/services/Haptics.h"
#include "support/TestSupport.h"

namespace platform {
namespace {

class CountingDevice : public HapticDevice {
 public:
  // The count lives with the caller because the device itself is handed over to Haptics. The
  // variable must outlast every Play that reaches the device.
  explicit CountingDevice(int& played) : played_(played) {}
  void Play(HapticType) override { ++played_; }

 private:
  int& played_;
};

class FeedbackTest : public ::testing::Test {
 protected:
  // Switches, device and histories are static and shared by all tests, so they are reset before
  // each test as well as after it.
  FeedbackTest() { Restore(); }
  ~FeedbackTest() override { Restore(); }
  static void Restore() {
    Haptics::SetEnabled(true);
    Haptics::SetDevice(nullptr);
    Haptics::ClearHistory();
    Audio::SetMuted(false);
    Audio::ClearHistory();
  }
};

TEST_F(FeedbackTest, SwitchedOffHapticsPlayAndRecordNothing) {
  int played = 0;
  Haptics::SetDevice(std::make_unique<CountingDevice>(played));
  Haptics::SetEnabled(false);
  for (HapticType type : {HapticType::Success, HapticType::Failure, HapticType::SoftImpact})
    Haptics::Play(type);
  EXPECT_TRUE(Haptics::Recent().empty());
  EXPECT_EQ(played, 0);

  Haptics::SetEnabled(true);
  Haptics::Play(HapticType::SoftImpact);
  // Exactly one entry also shows that the three refused pulses were dropped, not held until the
  // switch came back on.
  ASSERT_EQ(Haptics::Recent().size(), 1u);
  EXPECT_EQ(Haptics::Recent().back().type, HapticType::SoftImpact);
  EXPECT_EQ(played, 1);
}

TEST_F(FeedbackTest, MutedSoundsAreNotRecorded) {
  Audio::SetMuted(true);
  Audio::Request(0, "Button");
  EXPECT_TRUE(Audio::Recent().empty());
  Audio::SetMuted(false);
  Audio::Request(2, "Cash");
  // The muted "Button" request does not turn up later either.
  ASSERT_EQ(Audio::Recent().size(), 1u);
  EXPECT_EQ(Audio::Recent().back().name, "Cash");
}

TEST_F(FeedbackTest, TheRecordKeepsOnlyTheLatestRequests) {
  // Five more than the sound record holds, so requests 0 to 4 fall out and the oldest one left has
  // kind 5. The haptic check relies on its own limit being no larger than this total.
  const size_t total = Audio::kHistoryLength + 5;
  for (size_t i = 0; i < total; ++i) {
    Audio::Request(static_cast<int>(i), "Tick");
    Haptics::Play(HapticType::SoftImpact);
  }
  EXPECT_EQ(Haptics::Recent().size(), Haptics::kHistoryLength);
  ASSERT_EQ(Audio::Recent().size(), Audio::kHistoryLength);
  EXPECT_EQ(Audio::Recent().front().kind, 5);
  EXPECT_EQ(Audio::Recent().back().kind, static_cast<int>(total - 1));
}

TEST_F(FeedbackTest, SnapshotsShowTheLatestPulsesAndSounds) {
  testsupport::TestEngine game;
  ASSERT_TRUE(game.started);
  // 30 frames of 1/60 s give the 0.5 that each entry below carries as its time.
  game.Frames(30);  // half a second of game time
  Haptics::Play(HapticType::Success);
  Audio::Request(0, "Button");
  // With "Button" this makes 11 sounds, more than the section shows, so the list is cut to its
  // limit and ends with the newest.
  for (int i = 0; i < 10; ++i) Audio::Request(1, "Coin");

  const Json feedback = game.engine.Snapshot()["feedback"];
  ASSERT_EQ(feedback["haptics"].size(), 1u);
  EXPECT_EQ(feedback["haptics"][0], (Json{{"t", 0.5}, {"type", "Success"}}));
  const Json& sounds = feedback["sounds"];
  ASSERT_EQ(sounds.size(), kFeedbackSnapshotLength);
  EXPECT_EQ(sounds.back(), (Json{{"t", 0.5}, {"kind", 1}, {"name", "Coin"}}));
}

}  // namespace
}  // namespace platform
