#include "platform/random.h"

#include <cmath>
#include <exception>

#include "platform/log.h"

namespace platform {
namespace random {
namespace {

constexpr std::uint64_t kTwoPow32 = std::uint64_t(1) << 32;

// One raw 32-bit draw (the engine's result type may be wider than 32 bits).
std::uint64_t draw(std::mt19937& eng) { return static_cast<std::uint64_t>(eng()) & 0xFFFFFFFFu; }

// 0 .. n-1 for 1 <= n <= 2^32: draws are redrawn while x >= 2^32 - (2^32 mod n), so every
// residue is equally likely; with n = 2^32 nothing is rejected.
std::uint64_t below(std::mt19937& eng, std::uint64_t n) {
    const std::uint64_t limit = kTwoPow32 - kTwoPow32 % n;
    std::uint64_t x = draw(eng);
    while (x >= limit) x = draw(eng);
    return x % n;
}

}  // namespace

std::mt19937& engine() {
    static std::mt19937 eng;
    return eng;
}

std::mt19937& shuffleEngine() {
    static std::mt19937 eng;
    return eng;
}

void seed(std::uint32_t s) { engine().seed(s); }

void seedShuffle(std::uint32_t s) { shuffleEngine().seed(s); }

void seedFromOs() {
    try {
        std::random_device device;
        const std::uint32_t a = device();
        const std::uint32_t b = device();
        seed(a);
        seedShuffle(b);
    } catch (const std::exception& e) {
        log("random::seedFromOs: the OS source failed (%s); seeds unchanged", e.what());
    }
}

int randInt(int a, int b) {
    if (a > b) return a;
    const std::uint64_t n = static_cast<std::uint64_t>(std::int64_t(b) - std::int64_t(a) + 1);
    return static_cast<int>(std::int64_t(a) + static_cast<std::int64_t>(below(engine(), n)));
}

std::uint32_t randInt(std::mt19937& eng, std::uint32_t n) {
    if (n == 0) {
        log("random::randInt: empty range (n = 0); returning 0 without a draw");
        return 0;
    }
    return static_cast<std::uint32_t>(below(eng, n));
}

float randReal01() {
    const float r = static_cast<float>(draw(engine())) * 0x1p-32f;
    // Draws within 128 of 2^32 round up to 1 in float.
    return r < 1.0f ? r : std::nextafter(1.0f, 0.0f);
}

float randReal(float a, float b) {
    if (!(a < b)) return a;
    const float r = randReal01();
    float span = b - a;
    float v;
    if (std::isfinite(span)) {
        v = a + span * r;
    } else {
        // The span overflows float (e.g. -FLT_MAX .. FLT_MAX): interpolate in double instead.
        if (!std::isfinite(a) || !std::isfinite(b)) {
            log("random::randReal: infinite bound (%g, %g); returning the lower bound",
                static_cast<double>(a), static_cast<double>(b));
            return a;
        }
        v = static_cast<float>(double(a) + (double(b) - double(a)) * double(r));
    }
    return v < b ? v : std::nextafter(b, a);
}

}  // namespace random
}  // namespace platform
