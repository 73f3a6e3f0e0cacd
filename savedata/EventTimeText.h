#pragma once
// The time texts of the live events: how long is left until the end moment of an offer, event or
// season, as the popups (long form) and the HUD timers (short form) show it. Every event topic
// turns its end moment into text here, so all of them read alike.
//
// Both forms split what is left into whole days, then hours, minutes and seconds of the rest
// (each truncated toward zero; a moment already past gives negative parts). From a day on both
// show language text 121 with days and hours; under a day the long form shows text 122 with hours,
// minutes and seconds and the short form text 120 with hours and minutes. An end moment of 0 or
// less (none set) gives an empty text. The language texts are filled only through
// textformat::FillNumbers.
#include <cstdint>
#include <string>

namespace eventtime {

// Language texts of the time left.
constexpr int kTextHoursMinutes = 120;
constexpr int kTextDaysHours = 121;
constexpr int kTextHoursMinutesSeconds = 122;

// What is left until an end moment, split as the texts show it.
struct TimeLeft {
    int days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

// `endMoment` - `now`, split.
TimeLeft SplitTimeLeft(std::int32_t endMoment, std::int32_t now);

// Whether the short form also hands the seconds to text 120, as a third number after hours and
// minutes (a text with two conversions does not show it).
enum class ShortSeconds { Omitted, Passed };

// The texts for an end moment, now being the wall clock in seconds (low 32 bits, signed).
std::string LongText(std::int32_t endMoment);
std::string ShortText(std::int32_t endMoment, ShortSeconds seconds = ShortSeconds::Omitted);

// The same at a given moment, with the language texts of the current language.
std::string LongTextAt(std::int32_t endMoment, std::int32_t now);
std::string ShortTextAt(std::int32_t endMoment, std::int32_t now, ShortSeconds seconds = ShortSeconds::Omitted);

}  // namespace eventtime
