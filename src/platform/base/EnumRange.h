// The range of values an enumeration declares, so that one read from a file can be checked
// like any other field. Next to an enumeration that a declared field uses:
//   enum class Status : int32_t { Idle = 0, Busy = 1 };
//   SALON_ENUM_RANGE(Status, Idle, Busy)        // inside a class (a friend function)
//   SALON_ENUM_RANGE_FREE(Ease, Linear, OutElastic)  // at namespace scope
// Both are found by argument-dependent lookup as SalonEnumRange(E{}).
#pragma once

#include <cstdint>

namespace platform {

struct EnumBounds {
  int64_t first, last;
};

#define SALON_ENUM_RANGE(E, First, Last)                                       \
  [[maybe_unused]] friend constexpr ::platform::EnumBounds SalonEnumRange(E) { \
    return {static_cast<int64_t>(E::First), static_cast<int64_t>(E::Last)};    \
  }
#define SALON_ENUM_RANGE_FREE(E, First, Last)                               \
  [[maybe_unused]] constexpr ::platform::EnumBounds SalonEnumRange(E) {     \
    return {static_cast<int64_t>(E::First), static_cast<int64_t>(E::Last)}; \
  }

}  // namespace platform
