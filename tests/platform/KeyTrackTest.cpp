// Key tracks: the eased offsets between keys, the same whatever times were asked for before,
// and the loop times of looping clips, the very bits std::fmod gives.
#include "platform/animation/KeyTrack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace platform {
namespace {

bool SameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof(float)) == 0;
}
bool SameBits(const Vec3& a, const Vec3& b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

TEST(KeyTrackTest, EasesBetweenKeysAndHoldsTheEnds) {
  const KeyTrack none{std::vector<AnimationKey>{}};
  const std::vector<AnimationKey> one = {{0.5f, Vec3(1, 2, 3)}};
  const std::vector<AnimationKey> three = {
      {0, Vec3(0, 0, 0)}, {1, Vec3(2, -4, 8)}, {3, Vec3(4, 0, 0)}};
  struct Case {
    const char* what;
    const std::vector<AnimationKey>* keys;
    float t;
    Vec3 expected;
  };
  const Case cases[] = {
      {"one key, before it", &one, -5, Vec3(1, 2, 3)},
      {"one key, long after it", &one, 40, Vec3(1, 2, 3)},
      {"before the first key", &three, -1, Vec3(0, 0, 0)},
      {"on the first key", &three, 0, Vec3(0, 0, 0)},
      {"half way to the second", &three, 0.5f, Vec3(1, -2, 4)},
      {"on the second key", &three, 1, Vec3(2, -4, 8)},
      {"half way to the last", &three, 2, Vec3(3, -2, 4)},
      {"past the last key", &three, 7, Vec3(4, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyTrack track(*c.keys);
    const Vec3 value = track.At(c.t);
    EXPECT_TRUE(SameBits(value, c.expected)) << value.x << " " << value.y << " " << value.z;
  }
  // An eased span starts slowly: a quarter of the way in time is less than a quarter of the way.
  KeyTrack track(three);
  EXPECT_GT(track.At(0.25f).x, 0.0f);
  EXPECT_LT(track.At(0.25f).x, 0.5f);
  EXPECT_TRUE(KeyTrack(one).Constant());
  EXPECT_TRUE(none.Constant());
  EXPECT_FALSE(track.Constant());
}

TEST(KeyTrackTest, AnyOrderOfTimesSamplesAsAFreshTrackDoes) {
  // A track asked one time after another remembers its last span; a fresh track at each time
  // has nothing to remember: both must give the same bits, also for keys out of order or on
  // the same time.
  const std::vector<std::vector<AnimationKey>> tracks = {
      {{0, Vec3(30, 0, -4)}, {0.4f, Vec3(-30, 0, -4)}, {0.8f, Vec3(30, 0, -4)}},
      {{0, Vec3(0)},
       {0.125f, Vec3(0, 0.06f, 0)},
       {0.25f, Vec3(0)},
       {0.375f, Vec3(0, 0.06f, 0)},
       {0.5f, Vec3(0)}},
      {{0, Vec3(0)}, {0.3f, Vec3(1)}, {0.3f, Vec3(5)}, {0.6f, Vec3(2)}},  // a step
      {{0.5f, Vec3(1)}, {0.2f, Vec3(2)}, {0.9f, Vec3(3)}},                // out of order
  };
  std::vector<float> times;
  for (int frame = 0; frame < 120; ++frame) times.push_back(static_cast<float>(frame) / 60.0f);
  for (int frame = 60; frame > -10; frame -= 7) times.push_back(static_cast<float>(frame) / 60.0f);
  for (const float t : {0.3f, 0.3f, 0.125f, 0.8f, 0.0f, 0.79f, 0.81f, 0.2f, 0.5f, 0.9f, 100.0f})
    times.push_back(t);
  times.push_back(std::numeric_limits<float>::quiet_NaN());
  times.push_back(0.4f);
  for (size_t k = 0; k < tracks.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "track " << k);
    KeyTrack played(tracks[k]);
    for (const float t : times) {
      const Vec3 value = played.At(t);
      const Vec3 fresh = KeyTrack(tracks[k]).At(t);
      EXPECT_TRUE(SameBits(value, fresh)) << "at " << t;
    }
  }
}

TEST(KeyTrackTest, LoopTimesAreTheRemainderToTheBit) {
  std::vector<std::pair<float, float>> cases = {
      {0.0f, 1.0f},   {-0.0f, 1.0f},    {0.5f, 1.0f},     {1.0f, 1.0f}, {2.0f, 0.8f},
      {1.6f, 0.8f},   {-3.0f, 2.0f},    {-0.25f, 2.0f},   {1e9f, 0.8f}, {3e7f, 2.0f},
      {7.5f, 1e-30f}, {5.0f, INFINITY}, {INFINITY, 1.0f}, {NAN, 1.0f},  {1.0f, NAN}};
  // Frame times summed up as a state plays, and times a hair either side of whole loops.
  for (const float length : {0.5f, 0.8f, 1.6f, 2.0f, 0.3f}) {
    float t = 0;
    for (int frame = 0; frame < 200000; ++frame) {
      t += 1.0f / 60.0f;
      cases.push_back({t, length});
    }
    for (int loops = 1; loops < 5000; loops += 37) {
      const float whole = static_cast<float>(loops) * length;
      cases.push_back({whole, length});
      cases.push_back({std::nextafter(whole, 0.0f), length});
      cases.push_back({std::nextafter(whole, INFINITY), length});
    }
  }
  int wrong = 0;
  for (const auto& [seconds, length] : cases) {
    const float expected = std::fmod(seconds, length);
    const float loop = LoopTime(seconds, length);
    if (SameBits(loop, expected) || (std::isnan(loop) && std::isnan(expected))) continue;
    if (++wrong <= 5) ADD_FAILURE() << seconds << " in loops of " << length << ": " << loop;
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace platform
