#pragma once
// The one shared random generator (a 32-bit Mersenne twister) and our own distributions, which
// give the same draws on every standard library. Seeded from the OS in production and from boot
// options headless; a separate engine serves shuffles.
#include <cstdint>
#include <random>
#include <vector>

namespace platform {
namespace random {

std::mt19937& engine();
std::mt19937& shuffleEngine();
void seed(std::uint32_t s);
void seedShuffle(std::uint32_t s);
// Seeds both from the OS (production default).
void seedFromOs();

// n = b - a + 1; redraw x while x >= 2^32 - (2^32 mod n); return a + x mod n. With a > b: a.
int randInt(int a, int b);
std::uint32_t randInt(std::mt19937& eng, std::uint32_t n);  // 0 .. n-1, same rejection rule
// One draw * 2^-32 in float, clamped below 1.
float randReal01();
// a + (b - a) * randReal01(), clamped below b (a when a >= b).
float randReal(float a, float b);

// Fisher-Yates from the last element down, with randInt(eng, i + 1).
template <class T>
void shuffle(std::vector<T>& v, std::mt19937& eng = shuffleEngine()) {
    for (std::size_t i = v.size(); i > 1; --i) {
        const std::size_t j = randInt(eng, static_cast<std::uint32_t>(i));
        using std::swap;
        swap(v[i - 1], v[j]);
    }
}

}  // namespace random
}  // namespace platform
