#pragma once
// Whole-number arithmetic that holds its result to the int range instead of overflowing. The
// game keeps its counts and moments in int; a sum of two of them, or a value worked out in 64 bits
// from them, goes through these so that a huge or hostile saved value gives the nearest int
// bound, never undefined behaviour. Each is exact whenever the true result fits an int.
#include <cstdint>

// `value` held to the int range.
int clampToInt(std::int64_t value);

// a + b held to the int range.
int saturatingAdd(int a, int b);
