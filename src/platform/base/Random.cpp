/*
 * Turns a 64-bit seed into repeatable draws. Every Random method draws from the one generator in
 * Source(), so each call shifts the results of later ones.
 */
#include "platform/base/Random.h"

namespace platform {

void Pcg32::Seed(uint64_t seed) {
  state_ = 0;
  // The low bit keeps the increment odd, which the generator needs for its full period.
  increment_ = (seed << 1u) | 1u;
  Next();
  state_ += 0x853c49e6748fea9bULL ^ seed;
  Next();
}

uint32_t Pcg32::Next() {
  const uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<uint32_t>(old >> 59u);
  // Masking with 31 turns the left shift into 0 when rot is 0; a shift by 32 would be undefined.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

Pcg32& Random::Source() {
  static Pcg32 source(1);
  return source;
}

void Random::Seed(uint64_t seed) {
  Source().Seed(seed);
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, since the span of two int32_t values can overflow 32 signed bits.
  const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps every value equally likely.
  const uint32_t limit = UINT32_MAX - UINT32_MAX % span;
  uint32_t draw;
  // For a span of 6 the limit is 4294967292, so the four draws from there up are redrawn.
  do {
    draw = Source().Next();
  } while (draw >= limit);
  return static_cast<int32_t>(minInclusive + static_cast<int64_t>(draw % span));
}

float Random::Value() {
  return static_cast<float>(Source().Next() / 4294967295.0);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace platform
