#pragma once
// The moments at which a calendar day of the local clock begins and ends, as the live events
// read their dates: a season or a period runs from 00:00:00 of its first day to 23:59:59 of its
// last, and the daily events end their day one second after 23:59:59.
//
// Dates are given as people write them: the full year (2024), the month 1 to 12 and the day of
// the month. Fields outside their range carry over into the next field (day 32 of January is
// the 1st of February), as the platform's local-time conversion does. Whether daylight saving is
// in effect is left to the configured zone.
//
// Invariants: the end of a day always reads 23:59:59 on the local clock. When the conversion of
// 23:59:59 lands on another clock reading (the second lies in a skipped hour), the moment is moved
// by the difference in hours, minutes and seconds until it reads 23:59:59 again. The start is
// taken as the zone gives it (a midnight in a skipped hour lands past the jump).
#include <cstdint>

namespace eventcalendar {

// The moment of 00:00:00 local time on the day; -1 when the date lies outside the clock's range.
std::int64_t DayStartMoment(int year, int month, int day);

// The moment of 23:59:59 local time on the day (see above); -1 when the date lies outside the
// clock's range.
std::int64_t DayEndMoment(int year, int month, int day);

}  // namespace eventcalendar
