#pragma once
// Whole-number arithmetic that holds its result to the int range instead of overflowing. The
// game keeps its counts and moments in int; a sum, difference or product of two of them, or a
// wider value made from them, goes through these so that a huge or hostile saved value gives the
// nearest int bound, never undefined behaviour. Each operation is exact whenever the true result
// fits an int.
#include <cstdint>

// `value` held to the int range.
int clampToInt(std::int64_t value);

// a + b, a - b and a x b held to the int range.
int saturatingAdd(int a, int b);
int saturatingSub(int a, int b);
int saturatingMul(int a, int b);
