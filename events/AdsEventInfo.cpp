// The daily ads topic: the local-day reset of the watched count, the per-frame condition and the
// time left until the end of the day (see AdsEventInfo.h).
#include "events/AdsEventInfo.h"

#include <new>

#include "common/SaturatingMath.h"
#include "platform/clock.h"
#include "platform/kvstore.h"
#include "savedata/EventCalendar.h"
#include "savedata/EventTimeText.h"
#include "savedata/SavedRange.h"
#include "ui/EventManager.h"

namespace {

// Counts the videos watched on the current local day and derives from that count and the end of
// the day whether more can be watched. Start-up loads the saved count and date; from then on each
// frame first handles a change of date and then recomputes the condition. The setters save at once
// but leave the condition to the next frame. The text getters read the same members and keep their
// last result as a cache.
const char* const kCountKey = "AdsWatchCount";
const char* const kYearKey = "AdsEvnet_Year";
const char* const kMonthKey = "AdsEvnet_Month";
const char* const kDayKey = "AdsEvnet_Day";
// Videos a day.
constexpr int kDailyLimit = 3;
constexpr int kConditionNotComputed = 0;
constexpr int kConditionVideosLeft = 1;
constexpr int kConditionNoneLeft = 2;
// The text while the condition has not been computed yet.
const char* const kNoTimeText = "00:00:00";
constexpr SavedRange kDateFieldRange{0, 100000};
// The local clock counts years from this one and months from 0.
constexpr int kLocalYearBase = 1900;

std::int32_t nowSeconds() { return static_cast<std::int32_t>(platform::clock::nowSeconds()); }

// Without an event manager no event counts as running, so the texts are still rebuilt.
bool homeEventRunning() {
    EventManager* events = EventManager::GetInstance();
    return events && events->IsEventRunning();
}

}  // namespace

DataInfo* AdsEventInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) AdsEventInfo());
}

bool AdsEventInfo::init() {
    if (!DataInfo::init()) return false;
    loadAdsCount();
    loadDate();
    loadTimeStamp();
    return true;
}

// The condition stays 0 until the first update after this, since only the per-frame step computes
// it.
void AdsEventInfo::onEnter() {
    DataInfo::onEnter();
    scheduleUpdate();
}

void AdsEventInfo::onExit() {
    unscheduleUpdate();
    DataInfo::onExit();
}

// The order matters at midnight: the date check first clears the count and moves the end of day
// forward. The other way round, the first frame of a new day would still see the old end as
// reached and report condition 2.
void AdsEventInfo::update(float) {
    initAdsInfo();
    endCheckAdsEvent();
}

void AdsEventInfo::loadAdsCount() { m_nAdsCount = readSavedInt(kCountKey, 0, kSavedCountRange); }

void AdsEventInfo::loadDate() {
    m_nYear = readSavedInt(kYearKey, 0, kDateFieldRange);
    m_nMonth = readSavedInt(kMonthKey, 0, kDateFieldRange);
    m_nDay = readSavedInt(kDayKey, 0, kDateFieldRange);
}

void AdsEventInfo::loadTimeStamp() {
    // The day's last second through the local conversion, corrected onto 23:59:59 when daylight
    // saving moved it; the day ends one second later.
    const platform::clock::LocalTime today = platform::clock::localTime(platform::clock::nowSeconds());
    // The clock's fields are turned into calendar ones: year 124 and month 0 become 2024 and 1.
    const std::int64_t lastSecond =
        eventcalendar::DayEndMoment(today.year + kLocalYearBase, today.month + 1, today.day);
    m_nEndOfDay = static_cast<std::int32_t>(lastSecond + 1);
}

void AdsEventInfo::initAdsInfo() {
    const platform::clock::LocalTime today = platform::clock::localTime(platform::clock::nowSeconds());
    // Compares for equality, not order, so a clock set back also starts a new count. With 124/0/31
    // stored, both 124/1/1 and 124/0/30 reset it.
    if (today.year == m_nYear && today.month == m_nMonth && today.day == m_nDay) return;
    m_nYear = today.year;
    m_nMonth = today.month;
    m_nDay = today.day;
    m_nAdsCount = 0;
    // The end of day belongs to the date just taken over, so it has to move along with it.
    loadTimeStamp();
    platform::KeyValueStore& store = platform::store();
    store.setInt(kCountKey, m_nAdsCount);
    store.setInt(kYearKey, m_nYear);
    store.setInt(kMonthKey, m_nMonth);
    store.setInt(kDayKey, m_nDay);
    store.flush();
}

void AdsEventInfo::endCheckAdsEvent() {
    if (m_nEndOfDay > nowSeconds()) {
        if (m_nAdsCount < kDailyLimit) {
            m_nCondition = kConditionVideosLeft;
        } else {
            m_nCondition = kConditionNoneLeft;
            // Only memory is capped. A count raised from 3 to 4 is saved as 4 and reads 3 after
            // the next frame.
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

// While a home event runs the text built last is returned, even if the count has changed since.
std::string AdsEventInfo::GetStringAdsCount() {
    if (!homeEventRunning()) m_strAdsCount = std::to_string(m_nAdsCount);
    return m_strAdsCount;
}

// Takes the moment the time runs out, not a number of seconds left.
std::string AdsEventInfo::convertTimerToFormat(int endMoment) { return eventtime::LongText(endMoment); }

std::string AdsEventInfo::GetStringAdsLeftTimer() {
    if (homeEventRunning()) return m_strLeftTimer;
    if (m_nCondition == kConditionNotComputed) {
        m_strLeftTimer = kNoTimeText;
    } else if (m_nCondition == kConditionVideosLeft || m_nCondition == kConditionNoneLeft) {
        // Both conditions count down to the end of the day, so once the videos are used up the
        // text shows the time until the next ones.
        m_strLeftTimer = convertTimerToFormat(m_nEndOfDay);
    }
    return m_strLeftTimer;
}
