// The long and short time texts of the live events, filled from the language table through the
// one bounded number filler.
#include "savedata/EventTimeText.h"

#include "common/TextFormat.h"
#include "platform/clock.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace eventtime {
namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kMinute = 60;

std::int32_t nowSeconds() { return static_cast<std::int32_t>(platform::clock::nowSeconds()); }

// The language text `index` of the current language (empty without a language topic).
std::string languageText(int index) {
    DataInfo* language = UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
    return language ? language->FindLanguageByIndex(index) : std::string();
}

std::string fill(int index, std::initializer_list<int> numbers) {
    return textformat::FillNumbers(languageText(index), numbers);
}

}  // namespace

TimeLeft SplitTimeLeft(std::int32_t endMoment, std::int32_t now) {
    // Two 32-bit moments differ by less than 2^32: the difference and its parts stay exact.
    const std::int64_t left = static_cast<std::int64_t>(endMoment) - now;
    TimeLeft t;
    t.days = static_cast<int>(left / kDay);
    const std::int64_t afterDays = left - t.days * kDay;
    t.hours = static_cast<int>(afterDays / kHour);
    const std::int64_t afterHours = afterDays - t.hours * kHour;
    t.minutes = static_cast<int>(afterHours / kMinute);
    t.seconds = static_cast<int>(afterHours - t.minutes * kMinute);
    return t;
}

std::string LongTextAt(std::int32_t endMoment, std::int32_t now) {
    if (endMoment <= 0) return std::string();
    const TimeLeft t = SplitTimeLeft(endMoment, now);
    if (t.days != 0) return fill(kTextDaysHours, {t.days, t.hours});
    return fill(kTextHoursMinutesSeconds, {t.hours, t.minutes, t.seconds});
}

std::string ShortTextAt(std::int32_t endMoment, std::int32_t now, ShortSeconds seconds) {
    if (endMoment <= 0) return std::string();
    const TimeLeft t = SplitTimeLeft(endMoment, now);
    if (t.days != 0) return fill(kTextDaysHours, {t.days, t.hours});
    if (seconds == ShortSeconds::Passed) return fill(kTextHoursMinutes, {t.hours, t.minutes, t.seconds});
    return fill(kTextHoursMinutes, {t.hours, t.minutes});
}

std::string LongText(std::int32_t endMoment) { return LongTextAt(endMoment, nowSeconds()); }

std::string ShortText(std::int32_t endMoment, ShortSeconds seconds) {
    return ShortTextAt(endMoment, nowSeconds(), seconds);
}

}  // namespace eventtime
