#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/log.h"

namespace clk = platform::clock;
using clk::LocalTime;

namespace {

constexpr std::int64_t kStart = 1704067200;  // 2024-01-01T00:00:00Z

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        clk::reset();
        platform::logging::clearJournal();
        platform::logging::setQuiet(true);
    }
    void TearDown() override {
        clk::reset();
        platform::logging::setQuiet(false);
    }
    static void ticks(int n) {
        for (int i = 0; i < n; ++i) clk::tick();
    }
    static bool logged(const std::string& fragment) {
        for (const auto& line : platform::logging::journal()) {
            if (line.text.find(fragment) != std::string::npos) return true;
        }
        return false;
    }
};

LocalTime fields(int year, int month1, int day, int h, int m, int s, int isDst = -1) {
    LocalTime t;
    t.year = year - 1900;
    t.month = month1 - 1;
    t.day = day;
    t.hour = h;
    t.minute = m;
    t.second = s;
    t.isDst = isDst;
    return t;
}

std::string show(const LocalTime& t) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d wd=%d yd=%d dst=%d",
                  t.year + 1900, t.month + 1, t.day, t.hour, t.minute, t.second, t.weekday,
                  t.yearDay, t.isDst);
    return buf;
}

// ---- the frame-driven clocks -------------------------------------------------------------

TEST_F(ClockTest, StartsAtTheDefaultMomentAndMonotonicAtOneSecond) {
    EXPECT_EQ(clk::nowSeconds(), kStart);
    EXPECT_EQ(clk::nowMillis(), kStart * 1000);
    EXPECT_EQ(clk::nowMicros(), kStart * 1000000);
    EXPECT_EQ(clk::monotonicMicros(), 1000000);
    EXPECT_EQ(clk::monotonicMillis(), 1000);
    EXPECT_EQ(clk::zone(), "UTC0");
}

TEST_F(ClockTest, TheKthTickIsComputedFromKWithoutDrift) {
    // Adding a rounded 16666 us per tick would drift by 0.67 us a frame; these are exact.
    struct Case {
        int k;
        std::int64_t micros;  // past the start
        std::int64_t millis;
    };
    const Case cases[] = {
        {1, 16666, 16},   {3, 50000, 50},     {6, 100000, 100},       {9, 150000, 150},
        {59, 983333, 983}, {60, 1000000, 1000}, {3601, 60016666, 60016},
    };
    int done = 0;
    for (const Case& c : cases) {
        ticks(c.k - done);
        done = c.k;
        SCOPED_TRACE(c.k);
        EXPECT_EQ(clk::monotonicMicros(), 1000000 + c.micros);
        EXPECT_EQ(clk::monotonicMillis(), 1000 + c.millis);
        EXPECT_EQ(clk::nowMicros(), kStart * 1000000 + c.micros);
        EXPECT_EQ(clk::nowMillis(), kStart * 1000 + c.millis);
    }
}

TEST_F(ClockTest, SettingTheWallRestartsItsStepCountAndLeavesMonotonicAlone) {
    ticks(7);
    const std::int64_t mono = clk::monotonicMicros();
    // Backwards, to a moment that is not a whole frame count from the old start.
    clk::setWallMicros(kStart * 1000000 - 86400LL * 1000000 + 5);
    EXPECT_EQ(clk::nowMicros(), kStart * 1000000 - 86400LL * 1000000 + 5);
    EXPECT_EQ(clk::monotonicMicros(), mono);
    ticks(59);
    EXPECT_EQ(clk::nowMicros(), kStart * 1000000 - 86400LL * 1000000 + 5 + 983333);
    EXPECT_EQ(clk::monotonicMicros(), 1000000 + 66 * 1000000LL / 60);

    clk::setWallSeconds(1000);
    EXPECT_EQ(clk::nowSeconds(), 1000);
    clk::tick();
    EXPECT_EQ(clk::nowMicros(), 1000016666);

    clk::reset();
    EXPECT_EQ(clk::nowSeconds(), kStart);
    EXPECT_EQ(clk::monotonicMillis(), 1000);
}

TEST_F(ClockTest, MillisSplitWholeSecondsAndTruncatedMicros) {
    // Like a (seconds, microseconds) pair with 0 <= us < 1e6: before the epoch the second
    // rounds down.
    struct Case {
        std::int64_t micros, seconds, millis;
    };
    const Case cases[] = {
        {1999999, 1, 1999}, {1000, 0, 1}, {999, 0, 0}, {0, 0, 0}, {-1, -1, -1},
        {-1500, -1, -2},    {-1000000, -1, -1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.micros);
        clk::setWallMicros(c.micros);
        EXPECT_EQ(clk::nowSeconds(), c.seconds);
        EXPECT_EQ(clk::nowMillis(), c.millis);
    }
}

TEST_F(ClockTest, AdvanceMovesBothClocksAndRefusesToGoBack) {
    ticks(2);
    clk::advanceMicros(3600LL * 1000000 + 1);
    EXPECT_EQ(clk::nowMicros(), (kStart + 3600) * 1000000 + 33333 + 1);
    EXPECT_EQ(clk::monotonicMicros(), 1000000 + 3600LL * 1000000 + 33333 + 1);
    // The step count is kept: the next tick still lands on start + k * 1e6 / 60.
    clk::tick();
    EXPECT_EQ(clk::monotonicMicros(), 1000000 + 3600LL * 1000000 + 50000 + 1);

    const std::int64_t wall = clk::nowMicros();
    const std::int64_t mono = clk::monotonicMicros();
    clk::advanceMicros(-5);
    EXPECT_EQ(clk::nowMicros(), wall);
    EXPECT_EQ(clk::monotonicMicros(), mono);
    EXPECT_TRUE(logged("advanceMicros"));
}

TEST_F(ClockTest, OutOfRangeMomentsAreRefusedWithALogLine) {
    clk::setWallSeconds(INT64_MAX / 2);
    EXPECT_EQ(clk::nowSeconds(), kStart);
    clk::setWallMicros(INT64_MIN);
    EXPECT_EQ(clk::nowSeconds(), kStart);
    clk::advanceMicros(INT64_MAX);
    EXPECT_EQ(clk::nowSeconds(), kStart);
    EXPECT_EQ(show(clk::utcTime(INT64_MAX)), show(LocalTime()));
    EXPECT_EQ(show(clk::localTime(INT64_MIN)), show(LocalTime()));
    LocalTime huge = fields(2000, 1, 1, 0, 0, 0);
    huge.year = INT32_MAX;
    EXPECT_EQ(clk::makeLocal(huge), -1);
    EXPECT_EQ(huge.year, INT32_MAX);  // left as given
    EXPECT_TRUE(logged("setWallSeconds"));
    EXPECT_TRUE(logged("setWallMicros"));
    EXPECT_TRUE(logged("makeLocal"));
}

// ---- calendar ----------------------------------------------------------------------------

TEST_F(ClockTest, UtcFieldsOfKnownMoments) {
    struct Case {
        std::int64_t seconds;
        const char* expected;
    };
    const Case cases[] = {
        {0, "1970-01-01 00:00:00 wd=4 yd=0 dst=0"},
        {-1, "1969-12-31 23:59:59 wd=3 yd=364 dst=0"},
        {kStart, "2024-01-01 00:00:00 wd=1 yd=0 dst=0"},
        {951782400, "2000-02-29 00:00:00 wd=2 yd=59 dst=0"},
        {1735689599, "2024-12-31 23:59:59 wd=2 yd=365 dst=0"},
        {4102444800, "2100-01-01 00:00:00 wd=5 yd=0 dst=0"},
        {4107542400, "2100-03-01 00:00:00 wd=1 yd=59 dst=0"},  // 2100 is not a leap year
        {-2208988800, "1900-01-01 00:00:00 wd=1 yd=0 dst=0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(show(clk::utcTime(c.seconds)), c.expected) << c.seconds;
    }
}

// ---- zones -------------------------------------------------------------------------------

TEST_F(ClockTest, ZoneRulesParseOrAreRefusedLeavingTheZoneUnchanged) {
    const char* valid[] = {
        "UTC0",
        "JST-9",
        "CET-1CEST,M3.5.0,M10.5.0/3",
        "EST5EDT,M3.2.0/2:00:00,M11.1.0",
        "<+0530>-5:30",
        "<-03>3",
        "NZST-12NZDT-13,M9.5.0,M4.1.0/3",
        "XXX0YYY,J60/0,300/-1:30",
        "EST5EDT,0/0,J365/25",
        "XXX+3YYY,M3.5.0/-167,M10.5.0/167",
        "AAA-24BBB,M1.1.0,M12.5.6",
    };
    for (const char* rule : valid) {
        EXPECT_TRUE(clk::setZone(rule)) << rule;
        EXPECT_EQ(clk::zone(), rule);
    }

    ASSERT_TRUE(clk::setZone("CET-1CEST,M3.5.0,M10.5.0/3"));
    const char* invalid[] = {
        "",
        "UTC",                          // no offset
        "AB0",                          // name too short
        "<AB>0",                        // quoted name too short
        "<A_B>0",                       // bad character in a quoted name
        "<ABC0",                        // unterminated
        "CET-25",                       // offset past 24 h
        "CET-1:60",                     // minutes past 59
        "CET-1CEST",                    // summer time without rules
        "CET-1,M3.5.0,M10.5.0",         // rules without a summer-time name
        "CET-1CEST,M3.5.0",             // no end rule
        "CET-1CEST,M13.5.0,M10.5.0",    // month 13
        "CET-1CEST,M3.6.0,M10.5.0",     // week 6
        "CET-1CEST,M3.5.7,M10.5.0",     // weekday 7
        "CET-1CEST,J0,M10.5.0",         // Jn starts at 1
        "CET-1CEST,366,M10.5.0",        // n ends at 365
        "CET-1CEST,M3.5.0/168,M10.5.0", // transition time past 167 h
        "CET-1CEST,M3.5.0,M10.5.0/3x",  // trailing text
        ":Europe/Paris",                // zone files are never read
    };
    for (const char* rule : invalid) {
        EXPECT_FALSE(clk::setZone(rule)) << rule;
        EXPECT_EQ(clk::zone(), "CET-1CEST,M3.5.0,M10.5.0/3") << rule;
    }
    EXPECT_TRUE(logged("not a POSIX TZ rule"));
}

struct LocalCase {
    const char* zone;
    std::int64_t seconds;
    const char* expected;
};

TEST_F(ClockTest, LocalFieldsFollowTheRuleZone) {
    const LocalCase cases[] = {
        // Central Europe: 02:00 CET -> 03:00 CEST on the last Sunday of March; 03:00 CEST ->
        // 02:00 CET on the last Sunday of October (October 2024 has only four Sundays).
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1711846799, "2024-03-31 01:59:59 wd=0 yd=90 dst=0"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1711846800, "2024-03-31 03:00:00 wd=0 yd=90 dst=1"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1729990799, "2024-10-27 02:59:59 wd=0 yd=300 dst=1"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1729990800, "2024-10-27 02:00:00 wd=0 yd=300 dst=0"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1720994400, "2024-07-15 00:00:00 wd=1 yd=196 dst=1"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1720994399, "2024-07-14 23:59:59 wd=0 yd=195 dst=1"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1704063600, "2024-01-01 00:00:00 wd=1 yd=0 dst=0"},
        // Southern hemisphere: summer time spans the new year.
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", 1705320000, "2024-01-15 23:00:00 wd=1 yd=14 dst=1"},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", 1719835200, "2024-07-01 22:00:00 wd=1 yd=182 dst=0"},
        // Quoted names and half-hour offsets.
        {"<+0530>-5:30", kStart, "2024-01-01 05:30:00 wd=1 yd=0 dst=0"},
        {"<-03>3", kStart, "2023-12-31 21:00:00 wd=0 yd=364 dst=0"},
        // Jn never counts February 29 (J60 is March 1); n does (59 is February 29 in 2024).
        {"XXX0YYY,J60/0,J300/0", 1709208000, "2024-02-29 12:00:00 wd=4 yd=59 dst=0"},
        {"XXX0YYY,J60/0,J300/0", 1709251200, "2024-03-01 01:00:00 wd=5 yd=60 dst=1"},
        {"XXX0YYY,59/0,300/0", 1709208000, "2024-02-29 13:00:00 wd=4 yd=59 dst=1"},
        // Transition times before midnight and past 24 h: Saturday 23:00 before the last
        // Sunday of March; 02:00 the Monday after the last Sunday of October.
        {"XXX0YYY,M3.5.0/-1,M10.5.0/26", 1711839599, "2024-03-30 22:59:59 wd=6 yd=89 dst=0"},
        {"XXX0YYY,M3.5.0/-1,M10.5.0/26", 1711839600, "2024-03-31 00:00:00 wd=0 yd=90 dst=1"},
        {"XXX0YYY,M3.5.0/-1,M10.5.0/26", 1730077199, "2024-10-28 01:59:59 wd=1 yd=301 dst=1"},
        {"XXX0YYY,M3.5.0/-1,M10.5.0/26", 1730077200, "2024-10-28 01:00:00 wd=1 yd=301 dst=0"},
        // Summer time all year round.
        {"EST5EDT,0/0,J365/25", 1704083400, "2024-01-01 00:30:00 wd=1 yd=0 dst=1"},
        {"EST5EDT,0/0,J365/25", 1735702200, "2024-12-31 23:30:00 wd=2 yd=365 dst=1"},
        {"EST5EDT,0/0,J365/25", 1735702200 + 3600, "2025-01-01 00:30:00 wd=3 yd=0 dst=1"},
    };
    for (const LocalCase& c : cases) {
        ASSERT_TRUE(clk::setZone(c.zone)) << c.zone;
        EXPECT_EQ(show(clk::localTime(c.seconds)), c.expected) << c.zone << " @ " << c.seconds;
    }
}

// ---- makeLocal ---------------------------------------------------------------------------

TEST_F(ClockTest, MakeLocalNormalisesOutOfRangeFieldsLikeTheCLibrary) {
    struct Case {
        LocalTime in;
        const char* expected;
    };
    const Case cases[] = {
        {fields(2024, 13, 1, 0, 0, 0), "2025-01-01 00:00:00 wd=3 yd=0 dst=0"},
        {fields(2024, 0, 15, 0, 0, 0), "2023-12-15 00:00:00 wd=5 yd=348 dst=0"},
        {fields(2024, -11, 1, 0, 0, 0), "2023-01-01 00:00:00 wd=0 yd=0 dst=0"},
        {fields(2024, 3, 0, 0, 0, 0), "2024-02-29 00:00:00 wd=4 yd=59 dst=0"},
        {fields(2023, 2, 29, 0, 0, 0), "2023-03-01 00:00:00 wd=3 yd=59 dst=0"},
        {fields(2024, 1, 1, 0, 0, 60), "2024-01-01 00:01:00 wd=1 yd=0 dst=0"},
        {fields(2024, 1, 1, 0, 0, -1), "2023-12-31 23:59:59 wd=0 yd=364 dst=0"},
        {fields(2024, 1, 1, -1, 0, 0), "2023-12-31 23:00:00 wd=0 yd=364 dst=0"},
        {fields(2024, 1, 1, 0, 0, 86400 * 366), "2025-01-01 00:00:00 wd=3 yd=0 dst=0"},
        {fields(2024, 1, 366, 23, 59, 59), "2024-12-31 23:59:59 wd=2 yd=365 dst=0"},
        {fields(2024, 1, 1, 25, 61, 61), "2024-01-02 02:02:01 wd=2 yd=1 dst=0"},
    };
    for (const Case& c : cases) {
        LocalTime t = c.in;
        const std::int64_t s = clk::makeLocal(t);
        EXPECT_EQ(show(t), c.expected);
        EXPECT_EQ(show(clk::utcTime(s)), c.expected);
    }
}

TEST_F(ClockTest, MakeLocalHonoursTheDstHintAndResolvesGapsAndRepeats) {
    struct Case {
        const char* zone;
        LocalTime in;
        std::int64_t seconds;
        const char* expected;
    };
    const char* cet = "CET-1CEST,M3.5.0,M10.5.0/3";
    const char* aest = "AEST-10AEDT,M10.1.0,M4.1.0/3";
    const Case cases[] = {
        // Midnight and the last second of a summer day, the zone deciding.
        {cet, fields(2024, 7, 15, 0, 0, 0), 1720994400, "2024-07-15 00:00:00 wd=1 yd=196 dst=1"},
        {cet, fields(2024, 7, 14, 23, 59, 59), 1720994399,
         "2024-07-14 23:59:59 wd=0 yd=195 dst=1"},
        {cet, fields(2024, 1, 1, 0, 0, 0), 1704063600, "2024-01-01 00:00:00 wd=1 yd=0 dst=0"},
        // A hint that contradicts the zone reads the fields with the hinted offset, then
        // normalises: noon "standard" in July is 13:00 summer time, and the reverse in January.
        {cet, fields(2024, 7, 1, 12, 0, 0, 0), 1719831600, "2024-07-01 13:00:00 wd=1 yd=182 dst=1"},
        {cet, fields(2024, 1, 1, 12, 0, 0, 1), 1704103200, "2024-01-01 11:00:00 wd=1 yd=0 dst=0"},
        // Skipped hour: read with the offset before the jump, so 02:30 becomes 03:30.
        {cet, fields(2024, 3, 31, 2, 30, 0), 1711848600, "2024-03-31 03:30:00 wd=0 yd=90 dst=1"},
        {aest, fields(2024, 10, 6, 2, 30, 0), 1728145800,
         "2024-10-06 03:30:00 wd=0 yd=279 dst=1"},
        // Repeated hour: the zone deciding takes the first occurrence; a hint picks either.
        {cet, fields(2024, 10, 27, 2, 30, 0), 1729989000,
         "2024-10-27 02:30:00 wd=0 yd=300 dst=1"},
        {cet, fields(2024, 10, 27, 2, 30, 0, 1), 1729989000,
         "2024-10-27 02:30:00 wd=0 yd=300 dst=1"},
        {cet, fields(2024, 10, 27, 2, 30, 0, 0), 1729992600,
         "2024-10-27 02:30:00 wd=0 yd=300 dst=0"},
        {aest, fields(2024, 4, 7, 2, 30, 0), 1712417400, "2024-04-07 02:30:00 wd=0 yd=97 dst=1"},
        // A zone without summer time ignores the hint.
        {"UTC0", fields(2024, 7, 1, 12, 0, 0, 1), 1719835200,
         "2024-07-01 12:00:00 wd=1 yd=182 dst=0"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(clk::setZone(c.zone));
        LocalTime t = c.in;
        EXPECT_EQ(clk::makeLocal(t), c.seconds) << c.zone << " " << show(c.in);
        EXPECT_EQ(show(t), c.expected) << c.zone << " " << show(c.in);
    }
}

TEST_F(ClockTest, LocalTimeAndMakeLocalAreInversesAcrossAYearOfTransitions) {
    const char* zones[] = {
        "UTC0",
        "CET-1CEST,M3.5.0,M10.5.0/3",
        "AEST-10AEDT,M10.1.0,M4.1.0/3",
        "XXX0YYY,M3.5.0/-1,M10.5.0/26",
        "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0",
        "IST-1GMT0,M10.5.0,M3.5.0/1",  // "summer" offset below the standard one
        "EST5EDT,0/0,J365/25",
    };
    // Every 30 minutes 7 seconds through a year and a half, which lands on both sides of every
    // transition and inside every skipped or repeated hour.
    const auto sameWall = [](const LocalTime& a, const LocalTime& b) {
        return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
               a.minute == b.minute && a.second == b.second && a.weekday == b.weekday &&
               a.yearDay == b.yearDay;
    };
    for (const char* z : zones) {
        ASSERT_TRUE(clk::setZone(z));
        for (std::int64_t t = kStart - 86400; t < kStart + 550 * 86400; t += 1807) {
            const LocalTime local = clk::localTime(t);
            LocalTime f = local;
            ASSERT_EQ(clk::makeLocal(f), t) << z << " " << show(local);
            ASSERT_TRUE(sameWall(f, local) && f.isDst == local.isDst) << z << " " << show(local);
            // Letting the zone decide gives the same wall time; only inside a repeated hour may
            // it be the other (earlier) occurrence.
            LocalTime g = local;
            g.isDst = -1;
            const std::int64_t r = clk::makeLocal(g);
            ASSERT_TRUE(sameWall(g, local)) << z << " " << show(local) << " -> " << show(g);
            ASSERT_TRUE(r == t || (r < t && r >= t - 3600)) << z << " " << show(local);
        }
    }
}

}  // namespace
