// KeyTrack: one animated offset's keys laid out for sampling frame after frame, as the spans
// between neighbouring keys (their times, length and values side by side). The track
// remembers the span its last time fell in: a clip that plays on mostly asks for a time in
// the same span, which then answers without a search. The value at a time is the same as a
// search from the first key would find.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Math.h"

namespace platform {

struct AnimationKey {
  float time = 0;
  Vec3 value{0, 0, 0};

  template <class F>
  static void Declare(F& f) {
    f.Field("time", &AnimationKey::time);
    f.Field("value", &AnimationKey::value);
  }
};

// std::fmod(seconds, length), the time into a looping clip, to the bit; positive times below
// 2^24 loops are worked out without the library call.
float LoopTime(float seconds, float length);

class KeyTrack {
 public:
  KeyTrack() = default;
  explicit KeyTrack(const std::vector<AnimationKey>& keys);

  // The offset at time t: keys are eased in and out between their values.
  Vec3 At(float t) {
    if (constant_) return first_;
    const Span& span = spans_[cursor_];
    // Ordered keys: a time inside the span is past every earlier key and at or before its end.
    if (ordered_ && span.start < t && t <= span.end) return Ease(span, t);
    return Search(t);
  }
  // At most one key: every time samples the same.
  bool Constant() const { return constant_; }

 private:
  // From one key to the next.
  struct Span {
    float start = 0, end = 0;
    float length = 0;  // end - start
    Vec3 from{0, 0, 0}, to{0, 0, 0};
  };

  static Vec3 Ease(const Span& span, float t) {
    float u = span.length > 0 ? (t - span.start) / span.length : 1.0f;
    u = u * u * (3.0f - 2.0f * u);
    return glm::mix(span.from, span.to, u);
  }
  Vec3 Search(float t);

  std::vector<Span> spans_;
  Vec3 first_{0, 0, 0};
  Vec3 last_{0, 0, 0};
  bool constant_ = true;
  // The key times never go down.
  bool ordered_ = true;
  size_t cursor_ = 0;
};

}  // namespace platform
