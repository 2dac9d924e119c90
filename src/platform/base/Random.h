// Random: the game's one seeded source of random numbers (a PCG32 generator, so the same
// seed gives the same draws on every platform). --seed N sets it.
#pragma once

#include <cstdint>

namespace platform {

class Pcg32 {
 public:
  explicit Pcg32(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t Next();

 private:
  uint64_t state_ = 0;
  uint64_t increment_ = 1;
};

class Random {
 public:
  // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
  // A real number in [minInclusive, maxInclusive], both ends possible.
  static float Range(float minInclusive, float maxInclusive);
  // A real number in [0, 1].
  static float Value();

  static void Seed(uint64_t seed);

 private:
  static Pcg32& Source();
};

}  // namespace platform
