// The daily ads topic on a booted game: the local-day reset of the watched count (what the first
// frame writes, in which order, and when nothing is written), the condition every frame, the end
// of the day in zones with daylight saving, the time-left text and the saved count.
//
// The game boots as a later launch at home unless a case says otherwise; the wall clock starts at
// the case's moment (2024-01-01 00:00:00 UTC by default) in the case's zone (UTC by default).
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "events/AdsEventInfo.h"
#include "game_fixture.h"
#include "platform/action.h"
#include "platform/clock.h"
#include "platform/kvstore.h"
#include "savedata/DataInfo.h"
#include "savedata/EventCalendar.h"
#include "savedata/EventTimeText.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"

namespace {

using velmora::test::GameBootOptions;
using velmora::test::StoreEntry;

const char* const kCountKey = "AdsWatchCount";
const char* const kYearKey = "AdsEvnet_Year";
const char* const kMonthKey = "AdsEvnet_Month";
const char* const kDayKey = "AdsEvnet_Day";
const std::vector<std::string> kKeysInOrder = {kCountKey, kYearKey, kMonthKey, kDayKey};

// 2024-01-01T00:00:00Z and the local date it reads in UTC.
constexpr std::int64_t kJan1 = 1704067200;
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kHour = 3600;
constexpr int kJan1Year = 124;
constexpr int kJan1Month = 0;
constexpr int kJan1Day = 1;

// The frame the boot runs after the launch.
constexpr std::uint64_t kFirstFrame = 1;
constexpr int kConditionNotComputed = 0;
constexpr int kConditionVideosLeft = 1;
constexpr int kConditionNoneLeft = 2;

const char* const kCet = "CET-1CEST,M3.5.0,M10.5.0/3";
// Summer time from 23:30 on the last Sunday of March: that day's 23:59:59 is skipped.
const char* const kLateSpring = "XST0XDT-1,M3.5.0/23:30,M10.5.0/3";

struct Date {
    int year;
    int month;
    int day;
};

std::vector<StoreEntry> laterLaunch() {
    return {StoreEntry::Bool("IsFirstOpened", true), StoreEntry::Bool("NotFirstLogin", true),
            StoreEntry::Int("GameClearCount", 5)};
}

std::vector<StoreEntry> adsKeys(int count, const Date& date) {
    return {StoreEntry::Int(kCountKey, count), StoreEntry::Int(kYearKey, date.year),
            StoreEntry::Int(kMonthKey, date.month), StoreEntry::Int(kDayKey, date.day)};
}

class AdsEventTopicTest : public velmora::test::GameFixture {
protected:
    void TearDown() override {
        GameFixture::TearDown();
        platform::clock::setZone("UTC0");
    }

    struct Launch {
        std::vector<StoreEntry> ads;  // the topic's keys at launch
        std::int64_t start = kJan1;
        std::string zone = "UTC0";
        bool firstLaunch = false;
    };

    bool boot(const Launch& launch) {
        GameBootOptions options;
        if (!launch.firstLaunch) options.store = laterLaunch();
        options.store.insert(options.store.end(), launch.ads.begin(), launch.ads.end());
        options.clockStartSeconds = launch.start;
        const std::string zone = launch.zone;
        options.beforeLaunch = [zone] { platform::clock::setZone(zone); };
        if (!bootGame(options)) return false;
        EXPECT_NE(ads(), nullptr);
        return ads() != nullptr;
    }

    static DataInfo* ads() { return UserSaveData::PeekDataInfo(UserSaveData::ADS_EVENT_INFO); }
    static int saved(const char* key) { return platform::store().getInt(key, -1); }
    int writesOf(const std::string& key) const { return static_cast<int>(storeWrites(key).size()); }

    // The writes of the topic's four keys from the store's journal, in journal order, with whether
    // they came one right after another.
    static std::vector<std::string> topicWrites(bool* adjacent) {
        std::vector<std::string> keys;
        std::size_t last = 0;
        bool together = true;
        const auto& writes = platform::store().writes();
        for (std::size_t i = 0; i < writes.size(); ++i) {
            const std::string& k = writes[i].key;
            if (k != kCountKey && k != kYearKey && k != kMonthKey && k != kDayKey) continue;
            if (!keys.empty() && i != last + 1) together = false;
            keys.push_back(k);
            last = i;
        }
        if (adjacent) *adjacent = together;
        return keys;
    }

    // A record that keeps the home queue busy for a second.
    void busyHomeQueue() {
        EventManager::tEvent record;
        record.fDelayBefore = 1.f;
        record.pCallbackAction = platform::act::call([] {});
        EventManager::GetInstance()->AddEvent(record);
        step(1);
        ASSERT_TRUE(EventManager::GetInstance()->IsEventRunning());
    }
};

// ---- the daily reset ----------------------------------------------------------------------------

TEST_F(AdsEventTopicTest, AFirstLaunchWritesTheFourKeysInOrderOnItsFirstFrameThenFlushes) {
    // The boot launches the game and runs its first frame.
    ASSERT_TRUE(boot({{}, kJan1, "UTC0", true}));
    bool adjacent = false;
    EXPECT_EQ(topicWrites(&adjacent), kKeysInOrder);
    EXPECT_TRUE(adjacent) << "another key was written among the four";
    const auto& writes = platform::store().writes();
    for (const auto& w : writes) {
        if (w.key == kCountKey || w.key == kYearKey || w.key == kMonthKey || w.key == kDayKey) {
            EXPECT_EQ(w.frame, kFirstFrame) << w.key << " not written by the first frame";
        }
    }
    EXPECT_EQ(saved(kCountKey), 0);
    EXPECT_EQ(saved(kYearKey), kJan1Year);
    EXPECT_EQ(saved(kMonthKey), kJan1Month);
    EXPECT_EQ(saved(kDayKey), kJan1Day);
    EXPECT_EQ(ads()->VerifyAdsEventCondition(), kConditionVideosLeft);
    // The first frame's write reached the save file.
    std::ifstream file(harness().storePath(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("int\tAdsEvnet_Day\t1\n"), std::string::npos) << text;

    // The date is stored now: later frames of the same day write nothing.
    step(60);
    EXPECT_EQ(topicWrites(nullptr).size(), kKeysInOrder.size());
}

TEST_F(AdsEventTopicTest, ATopicWritesNothingUntilItsFirstUpdateThenFlushesTheFourKeysOnce) {
    ASSERT_TRUE(boot({}));
    for (const std::string& key : kKeysInOrder) platform::store().remove(key);
    platform::store().clearJournals();

    DataInfo* fresh = AdsEventInfo::createDataInfo();
    ASSERT_NE(fresh, nullptr);
    fresh->retain();
    EXPECT_TRUE(platform::store().writes().empty()) << "start-up wrote";
    EXPECT_EQ(fresh->VerifyAdsEventCondition(), kConditionNotComputed);
    EXPECT_EQ(fresh->GetStringAdsLeftTimer(), "00:00:00");

    const std::size_t flushes = platform::store().flushCount();
    fresh->update(1.f / 60.f);
    bool adjacent = false;
    EXPECT_EQ(topicWrites(&adjacent), kKeysInOrder);
    EXPECT_TRUE(adjacent);
    EXPECT_EQ(platform::store().writes().size(), kKeysInOrder.size());
    EXPECT_EQ(platform::store().flushCount(), flushes + 1);
    EXPECT_EQ(fresh->VerifyAdsEventCondition(), kConditionVideosLeft);
    fresh->update(1.f / 60.f);
    EXPECT_EQ(platform::store().flushCount(), flushes + 1);
    fresh->release();
}

TEST_F(AdsEventTopicTest, AnyOtherLocalDateResetsTheCountOnTheNextFrame) {
    const struct {
        const char* name;
        Date stored;
        std::int64_t moveBy;  // the wall clock moved after the first frame, 0 for none
        int count;            // the count after the frames
        Date now;             // the stored date after the frames
    } cases[] = {
        {"the same date", {kJan1Year, kJan1Month, kJan1Day}, 0, 2, {kJan1Year, kJan1Month, kJan1Day}},
        {"a stored date before today", {123, 11, 31}, 0, 0, {kJan1Year, kJan1Month, kJan1Day}},
        {"a stored date after today", {124, 0, 2}, 0, 0, {kJan1Year, kJan1Month, kJan1Day}},
        {"the clock moved to the next day", {kJan1Year, kJan1Month, kJan1Day}, kDay, 0, {124, 0, 2}},
        {"the clock moved back a day", {kJan1Year, kJan1Month, kJan1Day}, -kDay, 0, {123, 11, 31}},
        {"the clock moved within the day", {kJan1Year, kJan1Month, kJan1Day}, 20 * kHour, 2,
         {kJan1Year, kJan1Month, kJan1Day}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(boot({adsKeys(2, c.stored), kJan1 + kHour}));
        step(1);
        if (c.moveBy != 0) {
            EXPECT_EQ(ads()->GetAdsCount(), 2) << "the stored date is today's";
            platform::clock::setWallSeconds(platform::clock::nowSeconds() + c.moveBy);
            step(1);
        }
        const bool reset = c.count == 0;
        EXPECT_EQ(ads()->GetAdsCount(), c.count);
        EXPECT_EQ(saved(kCountKey), c.count);
        EXPECT_EQ(saved(kYearKey), c.now.year);
        EXPECT_EQ(saved(kMonthKey), c.now.month);
        EXPECT_EQ(saved(kDayKey), c.now.day);
        bool adjacent = false;
        EXPECT_EQ(topicWrites(&adjacent), reset ? kKeysInOrder : std::vector<std::string>{});
        EXPECT_TRUE(adjacent);
        EXPECT_EQ(ads()->VerifyAdsEventCondition(), kConditionVideosLeft);
        TearDown();
    }
}

// ---- the condition ------------------------------------------------------------------------------

TEST_F(AdsEventTopicTest, TheConditionFollowsTheCountAndTheEndOfTheDay) {
    const Date today{kJan1Year, kJan1Month, kJan1Day};
    const struct {
        const char* name;
        int stored;
        bool dayOver;  // the end of the day passes while the local date stays the stored one
        int condition;
        int count;  // in memory
    } cases[] = {
        {"no video yet", 0, false, kConditionVideosLeft, 0},
        {"two videos", 2, false, kConditionVideosLeft, 2},
        {"three videos", 3, false, kConditionNoneLeft, 3},
        {"more than three stored", 5, false, kConditionNoneLeft, 3},
        {"the day is over", 0, true, kConditionNoneLeft, 0},
        {"the day is over with more than three stored", 5, true, kConditionNoneLeft, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // At 23:00 UTC the day ends in an hour; a zone two hours behind then keeps the local
        // date at the 1st past that end.
        ASSERT_TRUE(boot({adsKeys(c.stored, today), kJan1 + 23 * kHour}));
        if (c.dayOver) {
            ASSERT_TRUE(platform::clock::setZone("XST2"));
            platform::clock::setWallSeconds(kJan1 + 25 * kHour);
        }
        step(1);
        EXPECT_EQ(ads()->VerifyAdsEventCondition(), c.condition);
        EXPECT_EQ(ads()->GetAdsCount(), c.count);
        EXPECT_EQ(saved(kCountKey), c.stored) << "the cap is not saved";
        EXPECT_EQ(writesOf(kCountKey), 0);
        TearDown();
    }
}

TEST_F(AdsEventTopicTest, AddedVideosAreSavedAndTheThirdEndsTheDaysVideos) {
    ASSERT_TRUE(boot({adsKeys(0, {kJan1Year, kJan1Month, kJan1Day})}));
    step(1);
    for (int video = 1; video <= 3; ++video) {
        SCOPED_TRACE(video);
        const std::size_t flushes = platform::store().flushCount();
        ads()->AddAdsCount(1);
        EXPECT_EQ(ads()->GetAdsCount(), video);
        EXPECT_EQ(saved(kCountKey), video);
        EXPECT_GT(platform::store().flushCount(), flushes);
        step(1);
        EXPECT_EQ(ads()->VerifyAdsEventCondition(), video < 3 ? kConditionVideosLeft : kConditionNoneLeft);
    }
    EXPECT_EQ(ads()->GetStringAdsCount(), "3");

    // The count is read back by the next launch of the same day.
    ASSERT_TRUE(restartGame());
    ASSERT_NE(ads(), nullptr);
    EXPECT_EQ(ads()->GetAdsCount(), 3);
    step(1);
    EXPECT_EQ(ads()->VerifyAdsEventCondition(), kConditionNoneLeft);
}

// ---- the end of the day and the time-left text --------------------------------------------------

TEST_F(AdsEventTopicTest, TheTimeLeftIsUntilTheFirstSecondOfTheNextLocalDay) {
    const struct {
        const char* name;
        const char* zone;
        std::int64_t start;
        std::int64_t end;  // the end of the day
    } cases[] = {
        {"UTC at noon", "UTC0", kJan1 + 12 * kHour, kJan1 + kDay},
        {"UTC at midnight", "UTC0", kJan1, kJan1 + kDay},
        {"CET in winter", kCet, kJan1 + 12 * kHour, kJan1 + kDay - kHour},
        // 31 March 2024 (day 90) lasts 23 hours in CET: from 00:30 CET the day ends at 00:00 CEST.
        {"CET on the spring change", kCet, kJan1 + 90 * kDay - kHour / 2, kJan1 + 91 * kDay - 2 * kHour},
        // 27 October 2024 (day 300) lasts 25 hours.
        {"CET on the autumn change", kCet, kJan1 + 300 * kDay - 2 * kHour + kHour / 2, kJan1 + 301 * kDay - kHour},
        // The day's 23:59:59 is skipped: the conversion's shift is taken back onto 23:59:59.
        {"the last second skipped", kLateSpring, kJan1 + 90 * kDay + 12 * kHour, kJan1 + 92 * kDay - kHour},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(boot({{}, c.start, c.zone}));
        step(1);
        const platform::clock::LocalTime today = platform::clock::localTime(platform::clock::nowSeconds());
        EXPECT_EQ(eventcalendar::DayEndMoment(today.year + 1900, today.month + 1, today.day) + 1, c.end);
        EventManager::GetInstance()->PopAllEvent();
        EXPECT_EQ(ads()->GetStringAdsLeftTimer(), eventtime::LongText(static_cast<std::int32_t>(c.end)));
        TearDown();
    }
}

TEST_F(AdsEventTopicTest, TheTimeTextIsKeptWhileAHomeEventRuns) {
    ASSERT_TRUE(boot({adsKeys(1, {kJan1Year, kJan1Month, kJan1Day}), kJan1 + 12 * kHour}));
    step(1);
    EventManager::GetInstance()->PopAllEvent();
    const std::string first = ads()->GetStringAdsLeftTimer();
    EXPECT_EQ(first, eventtime::LongText(static_cast<std::int32_t>(kJan1 + kDay)));
    EXPECT_EQ(ads()->GetStringAdsCount(), "1");

    busyHomeQueue();
    platform::clock::setWallSeconds(platform::clock::nowSeconds() + 2 * kHour);
    ads()->AddAdsCount(1);
    EXPECT_EQ(ads()->GetStringAdsLeftTimer(), first);
    EXPECT_EQ(ads()->GetStringAdsCount(), "1");

    for (int i = 0; i < 120 && EventManager::GetInstance()->IsEventRunning(); ++i) step(1);
    ASSERT_FALSE(EventManager::GetInstance()->IsEventRunning());
    EXPECT_EQ(ads()->GetStringAdsLeftTimer(), eventtime::LongText(static_cast<std::int32_t>(kJan1 + kDay)));
    EXPECT_NE(ads()->GetStringAdsLeftTimer(), first);
    EXPECT_EQ(ads()->GetStringAdsCount(), "2");

    // With no video left the text still counts down to the end of the day.
    ads()->AddAdsCount(1);
    step(1);
    ASSERT_EQ(ads()->VerifyAdsEventCondition(), kConditionNoneLeft);
    EXPECT_EQ(ads()->GetStringAdsLeftTimer(), eventtime::LongText(static_cast<std::int32_t>(kJan1 + kDay)));
}

}  // namespace
