// The magic pass booking of the level-clear screen's go-home tap, on the shipped season and stage
// tables with the feature table set per case: which clears give the current stage a point, when a
// new season resets the stages first, what is saved and the one flight that is queued (read
// straight from the home event queue). Then, at home, the point's flight ending in the HUD ring's
// level-up on the pass (the filled stage done, the next current, the reward-pass flag, the save,
// popup 30), the HUD timer's text, and restarts that keep what was booked.
//
// Clears are driven as the level-clear popup tests do: the popup is opened over level 1 with the
// clear count set, shown to its go-home button, and tapped.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "events/UIMagicPassPopup.h"
#include "game_fixture.h"
#include "queued_events.h"
#include "hud/HudTypes.h"
#include "platform/action.h"
#include "platform/clock.h"
#include "platform/kvstore.h"
#include "platform/progress.h"
#include "platform/text.h"
#include "popups/level/UISuccessPopup.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace {

using velmora::test::Queued;

using velmora::test::GameBootOptions;
using velmora::test::StoreEntry;

constexpr int kFps = 60;
constexpr int kFlightPriority = 3;
constexpr int kGuidePopupPriority = 6;
constexpr int kShippedPassOpenLevel = 3;
// No row for the pass: the empty feature table answers 3 for every feature.
constexpr int kEmptyFeatureTable = -1;
constexpr int kStageCount = 20;
// Stage states.
constexpr int kLocked = 0;
constexpr int kCurrent = 1;
constexpr int kFilled = 2;
constexpr int kDone = 3;
// The season that ships as current and its last day.
constexpr int kSampleSeason = 2;
constexpr int kSeasonEndYear = 2037;
// The time texts of a day or more.
constexpr int kDaysAndHoursText = 121;

const char* const kFeatureTable = "data/open_level/open_level.csv";
const char* const kSeasonTable = "data/magicpass/premium_period.csv";
// The shipped season table without its current season.
const char* const kPastSeasonOnly =
    "index,start_year,start_mon,start_day,end_year,end_mon,end_day\r\n1,2023,1,1,2023,12,31\r\n";

std::string shippedAsset(const std::string& name) {
    std::ifstream in(std::string(VELMORA_ASSETS_DIR) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The shipped feature table with the pass's open level changed, or the empty table.
std::string featureTable(int passOpenLevel) {
    if (passOpenLevel == kEmptyFeatureTable) return "event_index,open_level\r\n";
    std::string table = shippedAsset(kFeatureTable);
    const std::string row = "\n11," + std::to_string(kShippedPassOpenLevel) + "\r";
    const std::size_t at = table.find(row);
    EXPECT_NE(at, std::string::npos) << "the shipped feature table has no row for the pass";
    if (at != std::string::npos) table.replace(at, row.size(), "\n11," + std::to_string(passOpenLevel) + "\r");
    return table;
}

// A saved "MagicPassInfo" with every stage done and both rewards claimed.
std::string everyStageDone() {
    // The shipped conditions: 1 for stages 1-3, 2 for 4-9, 3 for 10-20.
    std::string text;
    for (int order = 1; order <= kStageCount; ++order) {
        const int condition = order <= 3 ? 1 : order <= 9 ? 2 : 3;
        if (!text.empty()) text += "#";
        text += std::to_string(order) + "_" + std::to_string(condition) + "_3_1_1";
    }
    return text;
}

class MagicPassBookingTest : public velmora::test::GameFixture {
protected:
    bool bootLevel(const GameBootOptions& options = GameBootOptions()) {
        if (!bootGame(options)) return false;
        runToTitleEnd();
        step(kFps * 8);
        ui()->CloseAllPopup();
        step(kFps * 2);
        return !ui()->IsOpenPopup();
    }

    static UIManager* ui() { return UIManager::GetInstance(); }
    static UserSaveData* save() { return UserSaveData::PeekInstance(); }
    static DataInfo* unlock() { return UserSaveData::PeekDataInfo(UserSaveData::OPEN_INFO); }
    static DataInfo* pass() { return UserSaveData::PeekDataInfo(UserSaveData::MAGIC_PASS_INFO); }
    static EventManager* events() { return EventManager::GetInstance(); }
    static DataInfo::tagMAGIC_PASS_REWARD* stage(int order) { return pass()->fnGetMagicPassInfo(order); }
    static int stateOf(int order) { return static_cast<int>(stage(order)->eState); }

    // The features that open at the shipped levels up to 5 clears, introduced before the clear,
    // so that the tap reveals nothing but what a case asks for.
    static void introduceOthers() {
        // The task lesson, which the way home would start, is done too.
        for (DataInfo::eOpenInfo f : {DataInfo::OPEN_PIGGY_BANK, DataInfo::OPEN_BASKET, DataInfo::OPEN_BEGINNERS_PACK,
                                      DataInfo::OPEN_DAILY_ADS, DataInfo::OPEN_SPECIAL_PACK, DataInfo::OPEN_TUTO_HOME_TASK_BTN})
            unlock()->SetFinishEventInfo(f, true);
    }

    // One won level after `clearsBefore` clears: the show books it, the queue is emptied, the
    // go-home tap runs, and what it queued is returned (the queue is left empty).
    std::vector<Queued> clearLevel(int clearsBefore) {
        ui()->CloseAllPopup();
        step(kFps);
        UISuccessPopup::ClearBookedFlag();
        save()->SetGameClearCount(clearsBefore);
        auto* p = dynamic_cast<UISuccessPopup*>(ui()->OpenPopup(POPUP_SUCCESS));
        EXPECT_NE(p, nullptr);
        if (!p) return {};
        step(static_cast<int>(5.5 * kFps));
        events()->PopAllEvent();
        m_writesBeforeTap = storeWrites("MagicPassInfo").size();
        m_textBeforeTap = platform::store().getString("MagicPassInfo");
        p->touchEvent(p->getGoHomeBtn(), platform::ui::kTouchEnded);
        return drain();
    }
    // Like clearLevel, but the queued events stay to play at home.
    void clearLevelAndGoHome(int clearsBefore) {
        ui()->CloseAllPopup();
        step(kFps);
        UISuccessPopup::ClearBookedFlag();
        save()->SetGameClearCount(clearsBefore);
        auto* p = dynamic_cast<UISuccessPopup*>(ui()->OpenPopup(POPUP_SUCCESS));
        ASSERT_NE(p, nullptr);
        step(static_cast<int>(5.5 * kFps));
        events()->PopAllEvent();
        p->touchEvent(p->getGoHomeBtn(), platform::ui::kTouchEnded);
    }

    static std::vector<Queued> drain() { return velmora::test::drainQueuedEvents(); }
    static std::vector<Queued> withPriority(const std::vector<Queued>& queued, int priority) {
        std::vector<Queued> out;
        for (const Queued& q : queued) {
            if (q.priority == priority) out.push_back(q);
        }
        return out;
    }

    // The "MagicPassInfo" writes of the last tap.
    std::vector<platform::KeyValueStore::Write> tapWrites() const {
        const auto all = storeWrites("MagicPassInfo");
        return std::vector<platform::KeyValueStore::Write>(all.begin() + static_cast<long>(m_writesBeforeTap),
                                                           all.end());
    }

    // Steps at home until popup 30 opens, closing every other popup that opens on the way;
    // false when it did not open within `seconds`.
    bool playHomeUntilPassPopup(int seconds) {
        for (int frame = 0; frame < kFps * seconds; ++frame) {
            step();
            if (ui()->IsOpenPopup(POPUP_MAGIC_PASS)) return true;
            if (ui()->IsOpenPopup() && frame % 30 == 29) ui()->ClosePopup(false);
        }
        return false;
    }

    std::size_t m_writesBeforeTap = 0;
    std::string m_textBeforeTap;
};

// One clear and what it must leave on the pass.
struct BookingCase {
    const char* name;
    int passOpenLevel;
    bool currentSeason;
    std::vector<StoreEntry> store;  // at launch, when the pass is not yet open
    int clearsBefore;               // the clears before the won level
    bool introducedBefore;          // the pass was introduced before the clear
    int clearsInARow;               // the tap looked at is the last of these
    // After the last tap:
    bool flight;
    int storedSeason;
    const char* savedStart;  // the text the tap saved begins so; null: the tap saved nothing
    int order, progress, state;  // one stage afterwards
};

TEST_F(MagicPassBookingTest, AClearBooksOnePointOnTheCurrentStageOfTheRunningSeason) {
    const std::vector<StoreEntry> oldSeason = {StoreEntry::Int("MagicPassFewTimes", 1),
                                               StoreEntry::String("MagicPassInfo", "1_1_3_1_1#2_1_1_0_0"),
                                               StoreEntry::Bool("GoldTicketBuyCheck", true)};
    const std::vector<StoreEntry> stage4Current = {
        StoreEntry::Int("MagicPassFewTimes", kSampleSeason),
        StoreEntry::String("MagicPassInfo", "1_1_3_1_0#2_1_3_0_0#3_1_3_0_0#4_0_1_0_0")};
    const std::vector<StoreEntry> stage4Half = {
        StoreEntry::Int("MagicPassFewTimes", kSampleSeason),
        StoreEntry::String("MagicPassInfo", "1_1_3_1_0#2_1_3_0_0#3_1_3_0_0#4_1_1_0_0")};
    const std::vector<StoreEntry> passDone = {StoreEntry::Int("MagicPassFewTimes", kSampleSeason),
                                              StoreEntry::String("MagicPassInfo", everyStageDone())};
    const std::vector<BookingCase> cases = {
        {"no current season", 3, false, {}, 5, true, 1, false, 0, nullptr, 1, 0, kLocked},
        {"the first season seen resets, then its first stage counts", 3, true, {}, 5, true, 1, true, kSampleSeason,
         "1_1_2_0_0#2_0_0_0_0#3_0_0_0_0#", 1, 1, kFilled},
        {"another season's stages are reset before the first stage counts", 3, true, oldSeason, 5, true, 1, true,
         kSampleSeason, "1_1_2_0_0#2_0_0_0_0#", 2, 0, kLocked},
        {"a stage below its condition stays current", 3, true, stage4Current, 5, true, 1, true, kSampleSeason,
         "1_1_3_1_0#2_1_3_0_0#3_1_3_0_0#4_1_1_0_0#5_0_0_0_0#", 4, 1, kCurrent},
        {"reaching the condition fills the stage", 3, true, stage4Half, 5, true, 1, true, kSampleSeason,
         "1_1_3_1_0#2_1_3_0_0#3_1_3_0_0#4_2_2_0_0#5_0_0_0_0#", 4, 2, kFilled},
        {"a filled stage whose level-up has not run takes no point", 3, true, {}, 5, true, 2, false, kSampleSeason,
         nullptr, 1, 1, kFilled},
        {"with the last stage done no clear counts", 3, true, passDone, 5, true, 1, false, kSampleSeason, nullptr, 20,
         3, kDone},
        {"the clear that introduces the pass counts too", 3, true, {}, 2, false, 1, true, kSampleSeason, "1_1_2_0_0#",
         1, 1, kFilled},
        {"a pass not yet reached books nothing", 50, true, {}, 5, false, 1, false, 0, nullptr, 1, 0, kLocked},
        {"an empty feature table books nothing", kEmptyFeatureTable, true, {}, 5, false, 1, false, 0, nullptr, 1, 0,
         kLocked},
    };
    for (const BookingCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameBootOptions options;
        options.assetOverrides[kFeatureTable] = featureTable(c.passOpenLevel);
        if (!c.currentSeason) options.assetOverrides[kSeasonTable] = kPastSeasonOnly;
        options.store = c.store;
        ASSERT_TRUE(bootLevel(options));
        introduceOthers();
        if (c.introducedBefore) unlock()->SetFinishEventInfo(DataInfo::OPEN_MAGIC_PASS, true);
        std::vector<Queued> queued;
        for (int i = 0; i < c.clearsInARow; ++i) queued = clearLevel(c.clearsBefore + i);

        const std::vector<Queued> flights = withPriority(queued, kFlightPriority);
        ASSERT_EQ(flights.size(), c.flight ? 1u : 0u);
        if (c.flight) {
            // The second slot, untagged, no delays, not waiting for popups.
            EXPECT_FALSE(flights[0].sequenceSlot);
            EXPECT_EQ(flights[0].tag, -1);
            EXPECT_FLOAT_EQ(flights[0].before, 0.f);
            EXPECT_FLOAT_EQ(flights[0].after, 0.f);
            EXPECT_FALSE(flights[0].waitPopup);
        }
        EXPECT_EQ(pass()->GetMagicPassFewTimes(), c.storedSeason);
        EXPECT_EQ(platform::store().getInt("MagicPassFewTimes", 0), c.storedSeason);
        const auto writes = tapWrites();
        if (c.savedStart) {
            ASSERT_FALSE(writes.empty());
            EXPECT_EQ(writes.back().value.rfind(c.savedStart, 0), 0u) << writes.back().value;
            EXPECT_EQ(platform::store().getString("MagicPassInfo"), writes.back().value);
        } else {
            EXPECT_TRUE(writes.empty());
            EXPECT_EQ(platform::store().getString("MagicPassInfo"), m_textBeforeTap);
        }
        ASSERT_NE(stage(c.order), nullptr);
        EXPECT_EQ(stage(c.order)->nProgress, c.progress);
        EXPECT_EQ(stateOf(c.order), c.state);
    }
}

TEST_F(MagicPassBookingTest, ANewSeasonClearsTheClaimsAndTheGoldTicketBeforeItCounts) {
    GameBootOptions options;
    options.store = {StoreEntry::Int("MagicPassFewTimes", 1),
                     StoreEntry::String("MagicPassInfo", "1_1_3_1_1#2_1_3_1_0#3_0_1_0_0"),
                     StoreEntry::Bool("GoldTicketBuyCheck", true)};
    ASSERT_TRUE(bootLevel(options));
    // Loaded as saved: the pass is not open at launch, so nothing was reset yet.
    ASSERT_EQ(stateOf(1), kDone);
    ASSERT_TRUE(stage(1)->bFreeClaimed);
    ASSERT_TRUE(pass()->GetGoldTicketBuyCheck());
    introduceOthers();
    unlock()->SetFinishEventInfo(DataInfo::OPEN_MAGIC_PASS, true);
    ASSERT_EQ(withPriority(clearLevel(5), kFlightPriority).size(), 1u);
    EXPECT_FALSE(pass()->GetGoldTicketBuyCheck());
    EXPECT_FALSE(platform::store().getBool("GoldTicketBuyCheck", true));
    for (int order = 1; order <= kStageCount; ++order) {
        SCOPED_TRACE(testing::Message() << "stage " << order);
        EXPECT_FALSE(stage(order)->bFreeClaimed);
        EXPECT_FALSE(stage(order)->bGoldClaimed);
        EXPECT_EQ(stage(order)->nProgress, order == 1 ? 1 : 0);
        EXPECT_EQ(stateOf(order), order == 1 ? kFilled : kLocked);
    }
}

TEST_F(MagicPassBookingTest, TheIntroducingClearQueuesTheGuideAndThePointTogether) {
    ASSERT_TRUE(bootLevel());
    introduceOthers();
    const std::vector<Queued> queued = clearLevel(2);
    EXPECT_EQ(unlock()->CheckEventInfo(DataInfo::OPEN_MAGIC_PASS), 2);
    // The guide's popup, the button's first flight, then the point.
    EXPECT_EQ(withPriority(queued, kGuidePopupPriority).size(), 1u);
    EXPECT_EQ(withPriority(queued, kFlightPriority).size(), 1u);
    EXPECT_EQ(stateOf(1), kFilled);
}

TEST_F(MagicPassBookingTest, AtHomeThePointFillsTheRingAndTheFilledStageLevelsUp) {
    ASSERT_TRUE(bootLevel());
    introduceOthers();
    unlock()->SetFinishEventInfo(DataInfo::OPEN_MAGIC_PASS, true);
    clearLevelAndGoHome(3);
    // Booked at the tap; the level-up waits for the ring at home.
    ASSERT_EQ(stateOf(1), kFilled);
    EXPECT_FALSE(pass()->GetRewardPass());
    const std::size_t writes = storeWrites("MagicPassInfo").size();
    auto* ring = ui()->FindUIBtn(UI_TYPE_MAGIC_PASS_GAUGE);
    ASSERT_NE(ring, nullptr);

    ASSERT_TRUE(playHomeUntilPassPopup(30));
    EXPECT_EQ(stateOf(1), kDone);
    EXPECT_EQ(stateOf(2), kCurrent);
    EXPECT_EQ(stateOf(3), kLocked);
    EXPECT_EQ(stage(1)->nProgress, 1);
    // The ring set the reward-pass flag; popup 30's fill took it and plays the level-up.
    EXPECT_FALSE(pass()->GetRewardPass());
    auto* passPopup = dynamic_cast<UIMagicPassPopup*>(ui()->FindPopup(POPUP_MAGIC_PASS));
    ASSERT_NE(passPopup, nullptr);
    step(2 * kFps);
    EXPECT_TRUE(passPopup->getLevelUpPD());
    const auto after = storeWrites("MagicPassInfo");
    ASSERT_EQ(after.size(), writes + 1);
    EXPECT_EQ(after.back().value.rfind("1_1_3_0_0#2_0_1_0_0#3_0_0_0_0#", 0), 0u) << after.back().value;
    // The fill ended empty, ready for the next stage.
    platform::ProgressNode* bar = nullptr;
    for (platform::Node* child : ring->children()) {
        if ((bar = dynamic_cast<platform::ProgressNode*>(child))) break;
    }
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->percentage(), 0.f);

    // The next clear counts on stage 2; the one level-up ran once.
    ui()->CloseAllPopup();
    step(kFps);
    ASSERT_EQ(withPriority(clearLevel(4), kFlightPriority).size(), 1u);
    EXPECT_EQ(stateOf(1), kDone);
    EXPECT_EQ(stage(2)->nProgress, 1);
    EXPECT_EQ(stateOf(2), kFilled);

    // A restart keeps the done stage and, with the saved filled stage, finishes its level-up.
    ASSERT_TRUE(restartGame());
    runToTitleEnd();
    EXPECT_EQ(pass()->GetMagicPassFewTimes(), kSampleSeason);
    EXPECT_EQ(stateOf(1), kDone);
    EXPECT_EQ(stateOf(2), kDone);
    EXPECT_EQ(stage(2)->nProgress, 1);
    EXPECT_EQ(stateOf(3), kCurrent);
    EXPECT_EQ(platform::store().getString("MagicPassInfo").rfind("1_1_3_0_0#2_1_3_0_0#3_0_1_0_0#", 0), 0u);
}

TEST_F(MagicPassBookingTest, ARestartKeepsAStageThatIsHalfway) {
    GameBootOptions options;
    options.store = {StoreEntry::Int("MagicPassFewTimes", kSampleSeason),
                     StoreEntry::String("MagicPassInfo", "1_1_3_0_0#2_1_3_0_0#3_1_3_0_0#4_0_1_0_0")};
    ASSERT_TRUE(bootLevel(options));
    introduceOthers();
    unlock()->SetFinishEventInfo(DataInfo::OPEN_MAGIC_PASS, true);
    ASSERT_EQ(withPriority(clearLevel(5), kFlightPriority).size(), 1u);
    ASSERT_TRUE(restartGame());
    runToTitleEnd();
    // The same season: nothing is reset at start-up.
    EXPECT_EQ(pass()->GetMagicPassFewTimes(), kSampleSeason);
    EXPECT_EQ(stage(4)->nProgress, 1);
    EXPECT_EQ(stateOf(4), kCurrent);
    EXPECT_EQ(stateOf(3), kDone);
    EXPECT_EQ(stateOf(5), kLocked);
}

TEST_F(MagicPassBookingTest, TheHudTimerShowsTheSeasonsTimeLeftAndZeroWithoutASeason) {
    for (bool season : {true, false}) {
        SCOPED_TRACE(testing::Message() << "season " << season);
        GameBootOptions options;
        if (!season) options.assetOverrides[kSeasonTable] = kPastSeasonOnly;
        ASSERT_TRUE(bootLevel(options));
        introduceOthers();
        unlock()->SetFinishEventInfo(DataInfo::OPEN_MAGIC_PASS, true);
        clearLevelAndGoHome(3);
        // Home, once the flights have played.
        for (int frame = 0; frame < kFps * 30 && (events()->GetEventCount() > 0 || events()->IsEventRunning());
             ++frame) {
            step();
            if (ui()->IsOpenPopup() && frame % 30 == 29) ui()->ClosePopup(false);
        }
        ui()->CloseAllPopup();
        step(kFps);
        ASSERT_FALSE(events()->IsEventRunning());
        UIBaseBtn* timer = ui()->FindUIBtn(UI_TYPE_MAGIC_PASS_TIMER);
        ASSERT_NE(timer, nullptr);
        ASSERT_TRUE(timer->isVisible());
        ASSERT_NE(timer->titleLabel(), nullptr);
        std::string expected = "00:00";
        if (season) {
            platform::clock::LocalTime end;
            end.year = kSeasonEndYear - 1900;
            end.month = 11;
            end.day = 31;
            end.hour = 23;
            end.minute = 59;
            end.second = 59;
            end.isDst = -1;
            const long long left = platform::clock::makeLocal(end) - platform::clock::nowSeconds();
            const std::string format =
                UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO)->FindLanguageByIndex(kDaysAndHoursText);
            char text[64];
            std::snprintf(text, sizeof text, format.c_str(), static_cast<int>(left / 86400),
                          static_cast<int>(left % 86400 / 3600));
            expected = text;
        }
        EXPECT_EQ(timer->titleLabel()->string(), expected);
    }
}

}  // namespace
