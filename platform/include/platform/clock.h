#pragma once
// Injectable clocks. Game code never reads the host clock: the virtual wall clock and the
// monotonic clock move only with the frame steps (start + ticks * 1/60 s, kept in integer
// microseconds), and tests may set or jump the wall clock, backwards too.
#include <cstdint>
#include <string>

namespace platform {
namespace clock {

// Broken-down local time, like the C library's struct tm.
struct LocalTime {
    int year = 70;     // years since 1900
    int month = 0;     // 0-11
    int day = 1;       // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 4;   // 0 = Sunday
    int yearDay = 0;   // 0-365
    int isDst = 0;     // 1 in summer time, 0 not, -1 unknown (makeLocal input only)
};

// Wall clock, whole seconds since the epoch (the game keeps the low 32 bits, signed).
std::int64_t nowSeconds();
// s * 1000 + us / 1000, truncated.
std::int64_t nowMillis();
std::int64_t nowMicros();
// Never goes back.
std::int64_t monotonicMillis();
std::int64_t monotonicMicros();

// Local calendar fields of a moment in the configured zone.
LocalTime localTime(std::int64_t seconds);
// Normalises out-of-range fields like mktime (isDst -1 = let the zone decide) and returns the
// moment; the fields are updated in place.
std::int64_t makeLocal(LocalTime& fields);
// UTC calendar fields.
LocalTime utcTime(std::int64_t seconds);

// ---- configuration (boot options, harness) --------------------------------------------------
// A POSIX TZ rule string, e.g. "CET-1CEST,M3.5.0,M10.5.0/3" or "UTC0". False when it does not
// parse (the zone is left unchanged).
bool setZone(const std::string& posixRule);
const std::string& zone();
// Sets the wall clock to a moment (the monotonic clock is untouched).
void setWallMicros(std::int64_t micros);
void setWallSeconds(std::int64_t seconds);
// Moves both clocks by one frame step (called by the runtime at every step, also while the frame
// loop is stopped). The k-th tick after a reset is start + k * 1e6 / 60 us, exactly.
void tick();
// Moves both clocks by whole microseconds (background time).
void advanceMicros(std::int64_t micros);
// Back to the default start 2024-01-01T00:00:00Z, zone UTC, monotonic 0 + 1 s.
void reset();

}  // namespace clock
}  // namespace platform
