// Saturating int arithmetic: every operation works in 64 bits, where the sum, difference or
// product of two ints always fits, and holds the result to the int range.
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

int saturatingSub(int a, int b) { return clampToInt(static_cast<std::int64_t>(a) - b); }

int saturatingMul(int a, int b) { return clampToInt(static_cast<std::int64_t>(a) * b); }
