#include "events/AdsEventInfo.h"

#include <new>

#include "common/SaturatingMath.h"
#include "platform/clock.h"
#include "platform/kvstore.h"
#include "savedata/EventCalendar.h"
#include "savedata/SavedRange.h"
#include "ui/EventManager.h"

namespace {

const char* const kCountKey = "AdsWatchCount";
const char* const kYearKey = "AdsEvnet_Year";
const char* const kMonthKey = "AdsEvnet_Month";
const char* const kDayKey = "AdsEvnet_Day";
// Videos a day.
constexpr int kDailyLimit = 3;
constexpr int kConditionVideosLeft = 1;
constexpr int kConditionNoneLeft = 2;
constexpr SavedRange kDateFieldRange{0, 100000};
// The local clock counts years from this one.
constexpr int kLocalYearBase = 1900;

std::int32_t nowSeconds() { return static_cast<std::int32_t>(platform::clock::nowSeconds()); }

}  // namespace

DataInfo* AdsEventInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) AdsEventInfo());
}

bool AdsEventInfo::init() {
    if (!DataInfo::init()) return false;
    m_nAdsCount = readSavedInt(kCountKey, 0, kSavedCountRange);
    m_nYear = readSavedInt(kYearKey, 0, kDateFieldRange);
    m_nMonth = readSavedInt(kMonthKey, 0, kDateFieldRange);
    m_nDay = readSavedInt(kDayKey, 0, kDateFieldRange);
    computeEndOfDay();
    // A stored date other than today's is replaced now, with the rest of the launch's writes,
    // rather than by a write of its own at the first frame.
    resetOnNewDay();
    return true;
}

void AdsEventInfo::onEnter() {
    DataInfo::onEnter();
    scheduleUpdate();
}

void AdsEventInfo::onExit() {
    unscheduleUpdate();
    DataInfo::onExit();
}

void AdsEventInfo::update(float) {
    resetOnNewDay();
    computeCondition();
}

void AdsEventInfo::computeEndOfDay() {
    const platform::clock::LocalTime today = platform::clock::localTime(platform::clock::nowSeconds());
    const std::int64_t lastSecond =
        eventcalendar::DayEndMoment(today.year + kLocalYearBase, today.month + 1, today.day);
    m_nEndOfDay = static_cast<std::int32_t>(lastSecond + 1);
}

void AdsEventInfo::resetOnNewDay() {
    const platform::clock::LocalTime today = platform::clock::localTime(platform::clock::nowSeconds());
    if (today.year == m_nYear && today.month == m_nMonth && today.day == m_nDay) return;
    m_nYear = today.year;
    m_nMonth = today.month;
    m_nDay = today.day;
    m_nAdsCount = 0;
    computeEndOfDay();
    platform::store().setInt(kCountKey, m_nAdsCount);
    platform::store().setInt(kYearKey, m_nYear);
    platform::store().setInt(kMonthKey, m_nMonth);
    platform::store().setInt(kDayKey, m_nDay);
    platform::store().flush();
}

void AdsEventInfo::computeCondition() {
    if (m_nEndOfDay > nowSeconds()) {
        if (m_nAdsCount < kDailyLimit) {
            m_nCondition = kConditionVideosLeft;
        } else {
            m_nCondition = kConditionNoneLeft;
            m_nAdsCount = kDailyLimit;
        }
    } else {
        m_nCondition = kConditionNoneLeft;
        if (m_nAdsCount >= kDailyLimit) m_nAdsCount = kDailyLimit;
    }
}

void AdsEventInfo::saveCount() {
    platform::store().setInt(kCountKey, m_nAdsCount);
    platform::store().flush();
}

void AdsEventInfo::AddAdsCount(int count) {
    m_nAdsCount = saturatingAdd(m_nAdsCount, count);
    saveCount();
}

void AdsEventInfo::SetAdsCount(int count) {
    m_nAdsCount = count;
    saveCount();
}

std::string AdsEventInfo::GetStringAdsCount() {
    EventManager* events = EventManager::GetInstance();
    if (!(events && events->IsEventRunning())) m_strAdsCount = std::to_string(m_nAdsCount);
    return m_strAdsCount;
}
