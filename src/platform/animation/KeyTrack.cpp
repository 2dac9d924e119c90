#include "platform/animation/KeyTrack.h"

#include <cmath>

namespace platform {

float LoopTime(float seconds, float length) {
  if (seconds >= 0 && seconds < length) return seconds;
  if (!(seconds > 0 && seconds < length * 16777216.0f)) return std::fmod(seconds, length);
  // In doubles, the whole loops are the quotient rounded down: a time short of a whole number
  // of loops is short by at least the length's last bit, a 2^-24th of a loop, far more than
  // the division's rounding. Their product with the length is exact, and so is the remainder,
  // a multiple of that last bit below the length.
  const double x = seconds;
  const double y = length;
  return static_cast<float>(x - std::floor(x / y) * y);
}

KeyTrack::KeyTrack(const std::vector<AnimationKey>& keys) {
  constant_ = keys.size() <= 1;
  if (keys.empty()) return;
  first_ = keys.front().value;
  last_ = keys.back().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    const AnimationKey& from = keys[i - 1];
    const AnimationKey& to = keys[i];
    spans_.push_back({from.time, to.time, to.time - from.time, from.value, to.value});
    if (!(from.time <= to.time)) ordered_ = false;
  }
}

Vec3 KeyTrack::Search(float t) {
  if (t <= spans_.front().start) return first_;
  // The first key at or after t ends the span t falls in; with ordered keys, every span up to
  // the remembered one is passed when t is past its end.
  size_t i = ordered_ && t > spans_[cursor_].end ? cursor_ + 1 : 0;
  while (i < spans_.size() && !(t <= spans_[i].end)) ++i;
  if (i == spans_.size()) return last_;
  cursor_ = i;
  return Ease(spans_[i], t);
}

}  // namespace platform
