/*
 * Keeps a simulated wall clock and monotonic clock, and converts between UTC seconds and local
 * calendar fields under a POSIX TZ rule. Time moves only when tick or advanceMicros is called, or
 * when the wall clock is set; the system clock is not read. Both clocks and the zone live in one
 * State, which reset replaces whole. A rule string goes through RuleParser into a Zone,
 * ruleDayStart turns its rules into days of a year, and isDstAt compares the resulting moments
 * with a UTC time. localTime and makeLocal build on that answer. State is shared without locking.
 */
#include "platform/clock.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "platform/log.h"

namespace platform {
namespace clock {
namespace {

constexpr std::int64_t kMicrosPerSecond = 1000000;
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kDefaultStartSeconds = 1704067200;  // 2024-01-01T00:00:00Z
// The monotonic clock starts at one second, so monotonicMillis reads 1000 after a reset.
constexpr std::int64_t kMonotonicStartMicros = kMicrosPerSecond;
// Clock values stay far from the int64 edges so that ticks, advances and zone offsets never
// overflow (2^62 us is about 146,000 years).
constexpr std::int64_t kMaxClockMicros = std::int64_t(1) << 62;
// The division rounds down, so any second count within this limit can be multiplied back to
// microseconds without passing kMaxClockMicros.
constexpr std::int64_t kMaxClockSeconds = kMaxClockMicros / kMicrosPerSecond;

// ---- calendar arithmetic (proleptic Gregorian, days since 1970-01-01) ----------------------

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    // C++ division rounds toward zero, so a quotient with a remainder and operands of unlike sign
    // is lowered by one. For example, -1 / 86400 gives 0 and becomes -1: the second before the
    // epoch belongs to day -1.
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// For a positive b the result is in 0 to b - 1, also for negative a: floorMod(-1, 12) is 11.
std::int64_t floorMod(std::int64_t a, std::int64_t b) { return a - floorDiv(a, b) * b; }

bool isLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int monthLength(std::int64_t y, int month0) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month0 == 1 && isLeap(y) ? 29 : kDays[month0];
}

// Days since the epoch of year y, month m (1-12), day d (1-31); d may run past the month.
std::int64_t daysFromCivil(std::int64_t y, int m, std::int64_t d) {
    // Years are counted from March here, which puts the leap day at the very end. January and
    // February therefore belong to the year before.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    // March becomes 0 and February 11. The next line then gives the days before each month without
    // a table: mp 1 (April) gives 155 / 5 = 31, mp 2 (May) gives 308 / 5 = 61.
    const std::int64_t mp = (m + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 moves day 0 from 0000-03-01 to 1970-01-01.
    // For 1970-01-01 the era is 4, yoe 369, doy 306 and doe 135080, and 584388 + 135080 - 719468
    // is 0.
    return era * 146097 + doe - 719468;
}

struct Civil {
    std::int64_t year;
    int month;  // 1-12
    int day;    // 1-31
};

// The inverse of daysFromCivil, with the same March-based years; the two must be changed together.
Civil civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // The terms take out the leap days before dividing by 365. On the last day of an era, doe
    // 146096, this gives 145999 / 365 = 399, where a plain division would give 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return Civil{yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

// Day 0 was a Thursday, which is 4 when Sunday is 0.
int weekdayOfDays(std::int64_t days) { return static_cast<int>(floorMod(days + 4, 7)); }

// Calendar fields of `seconds` read as UTC. False when the year does not fit the fields.
bool fieldsOf(std::int64_t seconds, LocalTime& out) {
    // Rounding down keeps rem in 0 to 86399 before the epoch as well: -1 gives day -1 and rem
    // 86399, which is 23:59:59 on 1969-12-31.
    const std::int64_t days = floorDiv(seconds, kSecondsPerDay);
    const std::int64_t rem = seconds - days * kSecondsPerDay;
    const Civil c = civilFromDays(days);
    const std::int64_t year = c.year - 1900;
    if (year < std::numeric_limits<int>::min() || year > std::numeric_limits<int>::max()) {
        return false;
    }
    // LocalTime counts years from 1900 and months and yearDay from 0, while Civil has the full
    // year and months from 1.
    out.year = static_cast<int>(year);
    out.month = c.month - 1;
    out.day = c.day;
    out.hour = static_cast<int>(rem / 3600);
    out.minute = static_cast<int>(rem / 60 % 60);
    out.second = static_cast<int>(rem % 60);
    out.weekday = weekdayOfDays(days);
    out.yearDay = static_cast<int>(days - daysFromCivil(c.year, 1, 1));
    // This function knows no zone; localTime sets the flag afterwards.
    out.isDst = 0;
    return true;
}

// ---- POSIX TZ rules --------------------------------------------------------------------------

struct TransitionRule {
    enum Kind { Julian1, Zero, MonthWeekDay } kind = MonthWeekDay;
    int day = 0;    // Jn: 1-365; n: 0-365; Mm.w.d: d, 0-6 (0 = Sunday)
    int week = 0;   // 1-5, 5 = last
    int month = 0;  // 1-12
    std::int64_t time = 7200;  // seconds after local midnight, may be negative or past 24 h
};

struct Zone {
    std::string text = "UTC0";
    // East is positive here, the reverse of the sign in the rule text, so local time is UTC plus
    // the offset.
    std::int64_t stdOffset = 0;  // seconds east of UTC
    bool hasDst = false;
    std::int64_t dstOffset = 0;
    TransitionRule start;  // into summer time, given in standard local time
    TransitionRule end;    // back to standard time, given in summer local time
};

// Reads the rule once from left to right. Each helper moves m_pos past what it accepts, so the
// position in an error message is where reading stopped.
class RuleParser {
public:
    explicit RuleParser(const std::string& s) : m_s(s) {}

    // The order is name, offset, then optionally a summer name, its offset and two rules.
    // "EST5EDT,M3.2.0,M11.1.0" gives stdOffset -18000 and dstOffset -14400. A failure can leave z
    // partly filled, so the caller must discard it.
    bool parse(Zone& z, std::string& error) {
        if (m_s.empty()) return fail(error, "empty rule");
        if (!name(error)) return false;
        std::int64_t west = 0;
        if (!offset(west, 24, error)) return false;
        z.stdOffset = -west;
        if (atEnd()) return true;
        if (peek() == ',') return fail(error, "transition rules without a summer-time name");
        if (!name(error)) return false;
        z.hasDst = true;
        // Without an offset of its own, summer time is one hour ahead of standard time.
        z.dstOffset = z.stdOffset + 3600;
        if (!atEnd() && peek() != ',') {
            if (!offset(west, 24, error)) return false;
            z.dstOffset = -west;
        }
        if (atEnd()) {
            return fail(error, "a summer-time zone needs its transition rules (,start,end)");
        }
        // A missing comma leaves error empty and gets the general message; a message already set
        // by rule is kept.
        if (!expect(',') || !rule(z.start, error)) return failIfEmpty(error, "bad start rule");
        if (!expect(',') || !rule(z.end, error)) return failIfEmpty(error, "bad end rule");
        if (!atEnd()) return fail(error, "unexpected text after the end rule");
        return true;
    }

private:
    bool atEnd() const { return m_pos >= m_s.size(); }
    // The '\0' at the end is neither letter nor digit, so loops over those stop there without a
    // check of their own.
    char peek() const { return atEnd() ? '\0' : m_s[m_pos]; }
    bool expect(char c) {
        if (peek() != c) return false;
        ++m_pos;
        return true;
    }
    static bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    bool fail(std::string& error, const char* what) {
        error = format("%s at offset %zu", what, m_pos);
        return false;
    }
    bool failIfEmpty(std::string& error, const char* what) {
        return error.empty() ? fail(error, what) : false;
    }

    // An unquoted name of at least three letters, or <...> of at least three letters, digits,
    // '+' or '-'.
    bool name(std::string& error) {
        std::size_t n = 0;
        if (expect('<')) {
            while (!atEnd() && peek() != '>') {
                const char c = peek();
                if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-') {
                    return fail(error, "bad character in a quoted zone name");
                }
                ++m_pos;
                ++n;
            }
            if (!expect('>')) return fail(error, "unterminated quoted zone name");
        } else {
            while (isAlpha(peek())) {
                ++m_pos;
                ++n;
            }
        }
        if (n < 3) return fail(error, "zone name shorter than three characters");
        return true;
    }

    // The limit is tested after each digit, so a long run of digits fails early instead of
    // overflowing v. On failure out is left as it was.
    bool number(int maxValue, int& out) {
        if (!isDigit(peek())) return false;
        std::int64_t v = 0;
        while (isDigit(peek())) {
            v = v * 10 + (peek() - '0');
            if (v > maxValue) return false;
            ++m_pos;
        }
        out = static_cast<int>(v);
        return true;
    }

    // [+|-]hh[:mm[:ss]] in seconds.
    bool hms(std::int64_t& out, int maxHours) {
        bool negative = false;
        // Either sign is consumed, but only '-' negates.
        if (peek() == '+' || peek() == '-') negative = m_s[m_pos++] == '-';
        int h = 0, m = 0, s = 0;
        if (!number(maxHours, h)) return false;
        if (expect(':')) {
            if (!number(59, m)) return false;
            if (expect(':') && !number(59, s)) return false;
        }
        // The sign covers the whole value, not only the hours: "-5:30" gives -19800.
        out = (negative ? -1 : 1) * (std::int64_t(h) * 3600 + m * 60 + s);
        return true;
    }

    // Offsets are hours west of UTC (POSIX sign), up to 24 h.
    bool offset(std::int64_t& west, int maxHours, std::string& error) {
        if (!hms(west, maxHours)) return fail(error, "bad UTC offset");
        return true;
    }

    bool rule(TransitionRule& r, std::string& error) {
        if (expect('J')) {
            r.kind = TransitionRule::Julian1;
            if (!number(365, r.day) || r.day < 1) return fail(error, "bad Jn day (1-365)");
        } else if (expect('M')) {
            r.kind = TransitionRule::MonthWeekDay;
            // number only checks the upper limit, so a month or week of 0 is refused separately.
            // Day 0 is valid, being Sunday.
            if (!number(12, r.month) || r.month < 1 || !expect('.') || !number(5, r.week) ||
                r.week < 1 || !expect('.') || !number(6, r.day)) {
                return fail(error, "bad Mm.w.d rule");
            }
        } else {
            r.kind = TransitionRule::Zero;
            if (!number(365, r.day)) return fail(error, "bad day-of-year rule (0-365)");
        }
        r.time = 7200;
        if (expect('/')) {
            // Transition times may be negative or exceed a day (up to 167 hours).
            if (!hms(r.time, 167)) return fail(error, "bad transition time");
        }
        return true;
    }

    // Held by reference: the rule string must outlive the parser.
    const std::string& m_s;
    std::size_t m_pos = 0;
};

// Local midnight (as seconds of the local calendar) of the rule's day in year y.
std::int64_t ruleDayStart(const TransitionRule& r, std::int64_t y) {
    std::int64_t days = 0;
    switch (r.kind) {
        case TransitionRule::Julian1:
            // Day 1-365, February 29 is never counted.
            days = daysFromCivil(y, 1, 1) + r.day - 1 + (isLeap(y) && r.day >= 60 ? 1 : 0);
            break;
        case TransitionRule::Zero:
            // February 29 counts here, and day 0 is January 1. Day 365 of a common year falls on
            // January 1 of the next.
            days = daysFromCivil(y, 1, 1) + r.day;
            break;
        case TransitionRule::MonthWeekDay: {
            const std::int64_t first = daysFromCivil(y, r.month, 1);
            // Finds the first such weekday of the month, then adds whole weeks. For M3.2.0 in
            // 2024, March 1 is a Friday (5), so 1 + 2 + 7 gives March 10.
            int mday = 1 + (r.day - weekdayOfDays(first) + 7) % 7 + (r.week - 1) * 7;
            // Week 5 can run past the month and is stepped back to the last such weekday. M10.5.0
            // in 2024 gives 34, then October 27.
            const int len = monthLength(y, r.month - 1);
            while (mday > len) mday -= 7;
            days = first + mday - 1;
            break;
        }
    }
    return days * kSecondsPerDay;
}

// Each clock is a base plus a count of ticks, so the tick count can be converted as a whole.
struct State {
    std::int64_t wallBase = kDefaultStartSeconds * kMicrosPerSecond;
    std::int64_t wallTicks = 0;
    std::int64_t monoBase = kMonotonicStartMicros;
    std::int64_t monoTicks = 0;
    Zone zone;
};

State& state() {
    static State s;
    return s;
}

// A tick is 1/60 s, which is no whole number of microseconds. Converting the total count keeps the
// rounding from adding up: 1, 2 and 3 ticks give 16666, 33333 and 50000.
std::int64_t ticksToMicros(std::int64_t k) { return k * kMicrosPerSecond / 60; }

bool inClockRange(std::int64_t seconds) {
    return seconds >= -kMaxClockSeconds && seconds <= kMaxClockSeconds;
}

// Whether summer time is in effect at the UTC moment t.
bool isDstAt(const Zone& z, std::int64_t t) {
    if (!z.hasDst) return false;
    // Transitions of the neighbouring years are included: rule times may push a transition
    // across a year boundary, and the state at t is that of the latest transition at or before t.
    const std::int64_t y = civilFromDays(floorDiv(t + z.stdOffset, kSecondsPerDay)).year;
    struct Event {
        std::int64_t at;
        bool dst;
    };
    Event events[6];
    int n = 0;
    for (std::int64_t year = y - 1; year <= y + 1; ++year) {
        // Each rule is given in the local time in force just before it, so the start subtracts the
        // standard offset and the end the summer one. With EST5EDT,M3.2.0,M11.1.0 in 2024, the
        // start is March 10 at 07:00 UTC and the end November 3 at 06:00 UTC.
        events[n++] = Event{ruleDayStart(z.start, year) + z.start.time - z.stdOffset, true};
        events[n++] = Event{ruleDayStart(z.end, year) + z.end.time - z.dstOffset, false};
    }
    // At equal instants the end of one period comes before the start of the next, so a rule
    // that covers the whole year stays in summer time.
    std::sort(events, events + n, [](const Event& a, const Event& b) {
        return a.at != b.at ? a.at < b.at : (!a.dst && b.dst);
    });
    bool dst = false;
    bool found = false;
    for (int i = 0; i < n; ++i) {
        // A transition exactly at t already counts.
        if (events[i].at > t) break;
        dst = events[i].dst;
        found = true;
    }
    if (!found) {
        // Before every listed transition: the state that the earliest one ends.
        dst = !events[0].dst;
    }
    return dst;
}

}  // namespace

// ---- readers ---------------------------------------------------------------------------------

std::int64_t nowMicros() {
    const State& s = state();
    return s.wallBase + ticksToMicros(s.wallTicks);
}

std::int64_t nowSeconds() { return floorDiv(nowMicros(), kMicrosPerSecond); }

std::int64_t nowMillis() {
    const std::int64_t us = nowMicros();
    const std::int64_t s = floorDiv(us, kMicrosPerSecond);
    // The rest after rounding down is not negative, so the result is rounded down too: -1 us gives
    // -1000 + 999 = -1 ms.
    return s * 1000 + (us - s * kMicrosPerSecond) / 1000;
}

std::int64_t monotonicMicros() {
    const State& s = state();
    return s.monoBase + ticksToMicros(s.monoTicks);
}

// Plain division is enough, because this clock starts above zero and never goes back.
std::int64_t monotonicMillis() { return monotonicMicros() / 1000; }

LocalTime utcTime(std::int64_t seconds) {
    LocalTime out;
    if (!inClockRange(seconds) || !fieldsOf(seconds, out)) {
        log("clock::utcTime: %lld s is out of range", static_cast<long long>(seconds));
        return LocalTime();
    }
    return out;
}

LocalTime localTime(std::int64_t seconds) {
    LocalTime out;
    if (!inClockRange(seconds)) {
        log("clock::localTime: %lld s is out of range", static_cast<long long>(seconds));
        return LocalTime();
    }
    const Zone& z = state().zone;
    // Summer time is decided from the UTC moment. Only then is the offset added, and fieldsOf
    // reads the shifted seconds as if they were UTC.
    const bool dst = isDstAt(z, seconds);
    if (!fieldsOf(seconds + (dst ? z.dstOffset : z.stdOffset), out)) {
        log("clock::localTime: %lld s is out of range", static_cast<long long>(seconds));
        return LocalTime();
    }
    out.isDst = dst ? 1 : 0;
    return out;
}

std::int64_t makeLocal(LocalTime& fields) {
    // Normalise every field at once by counting from the first of the (carried) month.
    const std::int64_t months = std::int64_t(fields.month);
    // Months past either end carry into the year: month 13 is February of the next year, month -1
    // December of the one before. A day of 0 likewise gives the last day of the previous month.
    const std::int64_t year = std::int64_t(fields.year) + 1900 + floorDiv(months, 12);
    const int month0 = static_cast<int>(floorMod(months, 12));
    const std::int64_t days = daysFromCivil(year, month0 + 1, 1) + std::int64_t(fields.day) - 1;
    const std::int64_t wall = days * kSecondsPerDay + std::int64_t(fields.hour) * 3600 +
                              std::int64_t(fields.minute) * 60 + fields.second;
    if (!inClockRange(wall)) {
        log("clock::makeLocal: the fields are out of range");
        return -1;
    }

    const Zone& z = state().zone;
    std::int64_t t = wall - z.stdOffset;
    if (z.hasDst) {
        const std::int64_t asStd = wall - z.stdOffset;
        const std::int64_t asDst = wall - z.dstOffset;
        // A flag of 0 or more fixes the offset even where the zone disagrees. Noon in January with
        // isDst 1 under EST5EDT becomes 16:00 UTC, and the fields come back as 11:00 standard
        // time.
        if (fields.isDst > 0) {
            t = asDst;
        } else if (fields.isDst == 0) {
            t = asStd;
        } else {
            // With a negative flag, each reading counts only if the zone is in that state at the
            // resulting moment. Both hold in the repeated hour, neither in the skipped one.
            const bool stdValid = !isDstAt(z, asStd);
            const bool dstValid = isDstAt(z, asDst);
            if (stdValid && dstValid) {
                // Repeated hour: the first occurrence.
                t = std::min(asStd, asDst);
            } else if (stdValid) {
                t = asStd;
            } else if (dstValid) {
                t = asDst;
            } else {
                // Skipped hour: read with the offset in effect before the transition, so the
                // result lands that far past it (02:30 in a spring-forward gap gives 03:30).
                const std::int64_t before = std::min(asStd, asDst);
                // For 02:30 on March 10, 2024 under EST5EDT,M3.2.0,M11.1.0, asDst is 06:30 UTC,
                // still before the change at 07:00. So asStd, 07:30 UTC, is taken.
                t = isDstAt(z, before) ? asDst : asStd;
            }
        }
    }

    // Taking off the offset can push a wall time near the limit out of range, so the result is
    // checked again.
    if (!inClockRange(t)) {
        log("clock::makeLocal: the fields are out of range");
        return -1;
    }
    // The fields are rewritten only on success, with the carries done and weekday, yearDay and
    // isDst filled in.
    fields = localTime(t);
    return t;
}

// ---- configuration ---------------------------------------------------------------------------

bool setZone(const std::string& posixRule) {
    // Parsing fills a local Zone, so a rule that fails halfway does not touch the one in use.
    Zone z;
    std::string error;
    RuleParser parser(posixRule);
    if (!parser.parse(z, error)) {
        log("clock::setZone: \"%s\" is not a POSIX TZ rule (%s); zone unchanged",
            posixRule.c_str(), error.c_str());
        return false;
    }
    z.text = posixRule;
    state().zone = z;
    return true;
}

const std::string& zone() { return state().zone.text; }

void setWallMicros(std::int64_t micros) {
    if (micros < -kMaxClockMicros || micros > kMaxClockMicros) {
        log("clock::setWallMicros: %lld us is out of range; wall clock unchanged",
            static_cast<long long>(micros));
        return;
    }
    State& s = state();
    // The wall ticks restart at zero so that the clock reads exactly micros. The monotonic clock
    // is left alone, so measured durations do not jump.
    s.wallBase = micros;
    s.wallTicks = 0;
}

void setWallSeconds(std::int64_t seconds) {
    // Checked before the multiplication below, which could otherwise overflow.
    if (!inClockRange(seconds)) {
        log("clock::setWallSeconds: %lld s is out of range; wall clock unchanged",
            static_cast<long long>(seconds));
        return;
    }
    setWallMicros(seconds * kMicrosPerSecond);
}

void tick() {
    State& s = state();
    ++s.wallTicks;
    ++s.monoTicks;
}

void advanceMicros(std::int64_t micros) {
    State& s = state();
    if (micros < 0) {
        log("clock::advanceMicros: negative step %lld us ignored (the clocks never go back here)",
            static_cast<long long>(micros));
        return;
    }
    // If either clock lacks the room, neither moves.
    if (micros > kMaxClockMicros - nowMicros() || micros > kMaxClockMicros - monotonicMicros()) {
        log("clock::advanceMicros: %lld us would overflow the clocks; ignored",
            static_cast<long long>(micros));
        return;
    }
    // The step goes into the bases and leaves the tick counts alone, so the rounding of later
    // ticks is unaffected.
    s.wallBase += micros;
    s.monoBase += micros;
}

// This also returns the zone to UTC0.
void reset() { state() = State(); }

}  // namespace clock
}  // namespace platform
