// Saturating int arithmetic: the sum of two ints is worked out in 64 bits, where it always fits,
// and held to the int range.
#include "common/SaturatingMath.h"

#include <limits>

namespace {

constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

}  // namespace

int clampToInt(std::int64_t value) {
    if (value > kIntMax) return static_cast<int>(kIntMax);
    if (value < kIntMin) return static_cast<int>(kIntMin);
    return static_cast<int>(value);
}

int saturatingAdd(int a, int b) { return clampToInt(static_cast<std::int64_t>(a) + b); }
