#pragma once
// The runner's --clock option: the moment the platform's wall clock starts at, given as
// "YYYY-MM-DD hh:mm:ss" and read in the runner's time zone (UTC, the zone the runner boots in).
//
// Invariants: a text is either turned into one moment that the game's signed 32-bit seconds hold
// (1970-01-01 00:00:00 to 2038-01-19 03:14:07) or refused with one line saying why, the moment
// then left as it was; the calendar is the proleptic Gregorian one, without leap seconds. Nothing
// here reads the host's clock or zone.
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::runner {

// The shape --clock takes, as the refusals and the help name it.
constexpr const char* kClockShape = "\"YYYY-MM-DD hh:mm:ss\"";
// The first and the last moment --clock takes: the epoch and the last second a signed 32-bit
// count of seconds holds.
constexpr std::int64_t kMinClockSeconds = 0;
constexpr std::int64_t kMaxClockSeconds = 2147483647;
constexpr const char* kMinClockText = "1970-01-01 00:00:00";
constexpr const char* kMaxClockText = "2038-01-19 03:14:07";

// Reads `text` as "YYYY-MM-DD hh:mm:ss" in UTC: four, two and two digits joined by "-", one blank,
// then two digits each joined by ":", nothing before or after. True with the moment in seconds
// since the epoch; false with the reason in `error` (one line, without the option's name) when the
// shape differs, a field is out of its range (month 01-12, the month's days with 29 February in a
// leap year, hour 00-23, minute and second 00-59) or the moment lies outside the range above.
bool parseClockStart(std::string_view text, std::int64_t& seconds, std::string& error);

}  // namespace velmora::runner
