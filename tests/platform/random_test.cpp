#include "platform/random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/log.h"

namespace rnd = platform::random;

namespace {

// The first outputs of a 32-bit Mersenne twister with its default seed 5489.
constexpr std::uint32_t kDefaultDraws[] = {3499211612u, 581869302u,  3890346734u, 3586334585u,
                                           545404204u,  4161255391u, 3922919429u, 949333985u,
                                           2715962298u, 1323567403u};
constexpr std::uint32_t kDefaultSeed = 5489;
// A seed whose first draw is 4294967279, within 128 of 2^32: it rounds up to 1 in float.
constexpr std::uint32_t kHighDrawSeed = 14784396;

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override {
        rnd::seed(kDefaultSeed);
        rnd::seedShuffle(kDefaultSeed);
        platform::logging::clearJournal();
        platform::logging::setQuiet(true);
    }
    void TearDown() override { platform::logging::setQuiet(false); }
    // The raw draw the shared engine would give next (consumes it).
    static std::uint32_t nextRaw() { return static_cast<std::uint32_t>(rnd::engine()()); }
};

TEST_F(RandomTest, SeedingGivesTheMersenneTwisterSequence) {
    rnd::seed(kDefaultSeed);
    for (std::uint32_t expected : kDefaultDraws) EXPECT_EQ(nextRaw(), expected);
    rnd::seed(kDefaultSeed);
    rnd::engine().discard(9999);
    EXPECT_EQ(nextRaw(), 4123659995u);  // the 10000th output
}

TEST_F(RandomTest, RandIntMapsDrawsByRemainder) {
    struct Case {
        int a, b;
        std::vector<int> expected;  // from kDefaultDraws, none rejected for these n
    };
    const Case cases[] = {
        {0, 9, {2, 2, 4, 5, 4, 1, 9, 5, 8}},
        {1, 6, {3, 1, 3, 6, 5, 2}},
        {-5, 5, {1, -2, 5, 4, -1, 2}},
        {7, 7, {7, 7, 7}},
        // The whole int range: 2^32 values, nothing rejected, a + draw.
        {INT_MIN, INT_MAX, {INT_MIN + 3499211612LL, INT_MIN + 581869302LL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
        rnd::seed(kDefaultSeed);
        for (int expected : c.expected) EXPECT_EQ(rnd::randInt(c.a, c.b), expected);
        // One draw per value (a == b draws too).
        EXPECT_EQ(nextRaw(), kDefaultDraws[c.expected.size()]);
    }
}

TEST_F(RandomTest, RandIntRedrawsAboveTheLastWholeMultiple) {
    // n = 2^31 + 1: 2^32 mod n = 2^31 - 1, so every draw >= 2^31 + 1 is redrawn. Of the default
    // draws only the 2nd, 5th, 8th and 10th are accepted.
    const std::uint32_t n = (1u << 31) + 1;
    std::mt19937 eng(kDefaultSeed);
    EXPECT_EQ(rnd::randInt(eng, n), 581869302u);
    EXPECT_EQ(rnd::randInt(eng, n), 545404204u);
    EXPECT_EQ(rnd::randInt(eng, n), 949333985u);
    EXPECT_EQ(static_cast<std::uint32_t>(eng()), kDefaultDraws[8]);

    // The same rule through the shared engine and an int range of that size.
    rnd::seed(kDefaultSeed);
    const int a = -(1 << 30);
    EXPECT_EQ(rnd::randInt(a, 1 << 30), a + 581869302);
    EXPECT_EQ(rnd::randInt(a, 1 << 30), a + 545404204);
    EXPECT_EQ(nextRaw(), kDefaultDraws[5]);
}

TEST_F(RandomTest, EmptyRangesDrawNothing) {
    EXPECT_EQ(rnd::randInt(5, 4), 5);
    EXPECT_EQ(rnd::randInt(INT_MAX, INT_MIN), INT_MAX);
    std::mt19937& eng = rnd::engine();
    EXPECT_EQ(rnd::randInt(eng, 0), 0u);
    EXPECT_FALSE(platform::logging::journal().empty());
    EXPECT_EQ(rnd::randReal(2.f, 2.f), 2.f);
    EXPECT_EQ(rnd::randReal(3.f, 1.f), 3.f);
    EXPECT_EQ(nextRaw(), kDefaultDraws[0]);
}

TEST_F(RandomTest, RealsScaleOneDrawAndStayBelowTheUpperBound) {
    // float(3499211612) = 3499211520 (24-bit mantissa), times 2^-32 exactly.
    EXPECT_EQ(rnd::randReal01(), 0x1.a12376p-1f);
    // 10 + 10 * float(581869302) * 2^-32 = 10 + 10 * 0.135477...
    EXPECT_EQ(rnd::randReal(10.f, 20.f), 0x1.6b5a46p+3f);

    // A draw that rounds to 2^32 gives the largest float below 1, and bounds it produces are
    // clamped below b as well (1 + 0.99999994 rounds to 2 in float).
    const float belowOne = std::nextafter(1.f, 0.f);
    struct Case {
        float a, b, expected;
    };
    const Case cases[] = {
        {0.f, 1.f, belowOne},
        {1.f, 2.f, std::nextafter(2.f, 0.f)},
        {-1.f, 0.f, -0x1p-24f},  // no rounding up here: -1 + (1 - 2^-24)
        {100.f, 100.5f, std::nextafter(100.5f, 0.f)},
    };
    rnd::seed(kHighDrawSeed);
    EXPECT_EQ(rnd::randReal01(), belowOne);
    for (const Case& c : cases) {
        rnd::seed(kHighDrawSeed);
        EXPECT_EQ(rnd::randReal(c.a, c.b), c.expected) << c.a << ".." << c.b;
    }

    // A span that overflows float (b - a = inf) still gives finite values inside the range.
    rnd::seed(kHighDrawSeed);
    EXPECT_LT(rnd::randReal(-FLT_MAX, FLT_MAX), FLT_MAX);
    rnd::seed(kDefaultSeed);
    for (int i = 0; i < 1000; ++i) {
        const float v = rnd::randReal(-FLT_MAX, FLT_MAX);
        ASSERT_TRUE(std::isfinite(v) && v < FLT_MAX) << v;
    }
}

TEST_F(RandomTest, ShuffleUsesItsOwnEngineOnly) {
    // Fisher-Yates from the back with randInt(shuffle engine, i + 1): swaps 4<->2, 3<->2,
    // 2<->(3890346734 mod 3 = 2), 1<->(3586334585 mod 2 = 1).
    std::vector<int> v = {0, 1, 2, 3, 4};
    rnd::shuffle(v);
    EXPECT_EQ(v, (std::vector<int>{0, 1, 3, 4, 2}));
    // The game's engine did not move.
    EXPECT_EQ(nextRaw(), kDefaultDraws[0]);
    // And the shuffle engine continues where the shuffle stopped.
    EXPECT_EQ(static_cast<std::uint32_t>(rnd::shuffleEngine()()), kDefaultDraws[4]);

    // Lists of 0 or 1 elements draw nothing.
    std::vector<int> one = {42};
    std::vector<int> none;
    rnd::shuffle(one);
    rnd::shuffle(none);
    EXPECT_EQ(one, std::vector<int>{42});
    EXPECT_EQ(static_cast<std::uint32_t>(rnd::shuffleEngine()()), kDefaultDraws[5]);
}

}  // namespace
