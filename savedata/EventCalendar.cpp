// The local moments of a day's first and last second (see EventCalendar.h), through the
// platform's local-time conversion.
#include "savedata/EventCalendar.h"

#include "platform/clock.h"

namespace eventcalendar {
namespace {

// The broken-down local time counts years from this one and months from 0.
constexpr int kYearBase = 1900;
constexpr int kLastHour = 23;
constexpr int kLastMinute = 59;
constexpr int kLastSecond = 59;
constexpr std::int64_t kSecondsPerHour = 3600;
constexpr std::int64_t kSecondsPerMinute = 60;
// What the platform's conversion answers for fields it cannot place.
constexpr std::int64_t kOutOfRange = -1;

platform::clock::LocalTime fieldsOf(int year, int month, int day, int hour, int minute, int second) {
    platform::clock::LocalTime t;
    t.year = year - kYearBase;
    t.month = month - 1;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    t.isDst = -1;  // the zone decides
    return t;
}

}  // namespace

std::int64_t DayStartMoment(int year, int month, int day) {
    platform::clock::LocalTime t = fieldsOf(year, month, day, 0, 0, 0);
    return platform::clock::makeLocal(t);
}

std::int64_t DayEndMoment(int year, int month, int day) {
    platform::clock::LocalTime t = fieldsOf(year, month, day, kLastHour, kLastMinute, kLastSecond);
    std::int64_t end = platform::clock::makeLocal(t);
    if (end == kOutOfRange) return kOutOfRange;
    // makeLocal leaves the fields as the moment reads; a skipped hour moved them.
    if (t.hour != kLastHour || t.minute != kLastMinute || t.second != kLastSecond) {
        end += (kLastHour - t.hour) * kSecondsPerHour;
        end += (kLastMinute - t.minute) * kSecondsPerMinute;
        end += kLastSecond - t.second;
    }
    return end;
}

}  // namespace eventcalendar
