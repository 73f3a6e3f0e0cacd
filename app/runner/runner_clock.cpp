// The runner's --clock option (see runner_clock.h): the text read field by field and the calendar
// date turned into days since the epoch by the civil-calendar rule.
//
// Invariants: every field is read from a fixed position as plain decimal digits, so no sign, blank
// or extra digit slips through; the range is checked on the whole moment after the fields, so the
// refusal names the field that is wrong before it names the range.
#include "app/runner/runner_clock.h"

#include <cstdio>

namespace velmora::runner {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kSecondsPerHour = 3600;
constexpr std::int64_t kSecondsPerMinute = 60;
// "YYYY-MM-DD hh:mm:ss": the text's length and where each separator stands.
constexpr std::size_t kClockTextLength = 19;
struct Separator {
    std::size_t at;
    char c;
};
constexpr Separator kSeparators[] = {{4, '-'}, {7, '-'}, {10, ' '}, {13, ':'}, {16, ':'}};
constexpr int kMonths = 12;
constexpr int kMaxHour = 23;
constexpr int kMaxMinute = 59;
constexpr int kMaxSecond = 59;

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static constexpr int kDays[kMonths] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to the date (negative before it), for any year 0 to 9999.
std::int64_t daysFromCivil(int year, int month, int day) {
    const std::int64_t y = month <= 2 ? year - 1 : year;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The digits at [at, at + count) as a number; false when one is not a decimal digit.
bool readDigits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

}  // namespace

bool parseClockStart(std::string_view text, std::int64_t& seconds, std::string& error) {
    error.clear();
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool shaped = text.size() == kClockTextLength;
    for (const Separator& s : kSeparators) shaped = shaped && text[s.at] == s.c;
    shaped = shaped && readDigits(text, 0, 4, year) && readDigits(text, 5, 2, month) && readDigits(text, 8, 2, day) &&
             readDigits(text, 11, 2, hour) && readDigits(text, 14, 2, minute) && readDigits(text, 17, 2, second);
    if (!shaped) {
        error = std::string("takes ") + kClockShape + " in UTC, e.g. \"2030-03-01 10:00:00\"";
        return false;
    }
    if (month < 1 || month > kMonths) {
        error = "month " + twoDigits(month) + " is not one from 01 to 12";
        return false;
    }
    const int lastDay = daysInMonth(year, month);
    if (day < 1 || day > lastDay) {
        error = std::string(text.substr(0, 7)) + " has no day " + twoDigits(day) + " (its days are 01 to " +
                twoDigits(lastDay) + ")";
        return false;
    }
    if (hour > kMaxHour) {
        error = "hour " + twoDigits(hour) + " is not one from 00 to 23";
        return false;
    }
    if (minute > kMaxMinute) {
        error = "minute " + twoDigits(minute) + " is not one from 00 to 59";
        return false;
    }
    if (second > kMaxSecond) {
        error = "second " + twoDigits(second) + " is not one from 00 to 59";
        return false;
    }
    const std::int64_t moment = daysFromCivil(year, month, day) * kSecondsPerDay + hour * kSecondsPerHour +
                                minute * kSecondsPerMinute + second;
    if (moment < kMinClockSeconds) {
        error = std::string("the moment lies before ") + kMinClockText + ", where the game's seconds start";
        return false;
    }
    if (moment > kMaxClockSeconds) {
        error = std::string("the moment lies past ") + kMaxClockText + ", the last one the game's 32-bit seconds hold";
        return false;
    }
    seconds = moment;
    return true;
}

}  // namespace velmora::runner
