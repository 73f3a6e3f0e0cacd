// The propeller booking of the level-clear screen's go-home tap, on the shipped period and reward
// tables (or a case's own period) with the feature table set per case: which clears add the
// level's pending blocks to the period's total, when the one flight home is queued (read straight
// from the home event queue) and what it shows, what is saved and kept over a restart, and, at
// home, the flight ending in the HUD ring's fill and, at a reached stage, popup 28 opened with its
// reward flag.
//
// The board's reports are sent to the topic as the board sends them (block type, special type,
// count); clears are driven as the level-clear popup tests do: the popup is opened over level 1
// with the clear count set, shown to its go-home button, and tapped.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "queued_events.h"
#include "board/PuzzlePlay.h"
#include "events/UIPropellerPopup.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "fx/GetHomeFx.h"
#include "hud/HudTypes.h"
#include "platform/kvstore.h"
#include "platform/progress.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "popups/level/UISuccessPopup.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace {

using velmora::test::GameBootOptions;
using velmora::test::Queued;
using velmora::test::StoreEntry;

constexpr int kFps = 60;
constexpr int kFlightPriority = 4;
constexpr int kGuidePopupPriority = 6;
constexpr int kShippedPropellerOpenLevel = 6;
constexpr int kShippedPassOpenLevel = 3;
// Out of reach of every case, so that the pass books and reveals nothing.
constexpr int kClosedOpenLevel = 50;
// The clears before a booked level: the propeller (open at 6) is reached.
constexpr int kClearsOpen = 6;
// The sample period: colour 2, index 1; its first stage at 20 blocks, 11 stages in all.
constexpr int kSampleIndex = 1;
constexpr int kLastStage = 800;
constexpr int kStageCount = 11;

const char* const kFeatureTable = "data/open_level/open_level.csv";
const char* const kPeriodTable = "data/propeller/propeller_period.csv";
const char* const kPeriodHeader =
    "start_year,start_month,start_day,end_year,end_month,end_day,condition,index,popupTitle,popupText\r\n";
const char* const kBlockFrame = "block_basic0001.png";
const char* const kItemFrame = "a_icon_item_06.png";

std::string shippedAsset(const std::string& name) {
    std::ifstream in(std::string(VELMORA_ASSETS_DIR) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void replaceRow(std::string& table, int feature, int shipped, int level) {
    const std::string row = "\n" + std::to_string(feature) + "," + std::to_string(shipped) + "\r";
    const std::size_t at = table.find(row);
    EXPECT_NE(at, std::string::npos) << "the shipped feature table has no row for feature " << feature;
    if (at != std::string::npos)
        table.replace(at, row.size(), "\n" + std::to_string(feature) + "," + std::to_string(level) + "\r");
}

// The shipped feature table with the propeller's open level changed and the pass out of reach.
std::string featureTable(int propellerOpenLevel) {
    std::string table = shippedAsset(kFeatureTable);
    replaceRow(table, DataInfo::OPEN_PROPELLER, kShippedPropellerOpenLevel, propellerOpenLevel);
    replaceRow(table, DataInfo::OPEN_MAGIC_PASS, kShippedPassOpenLevel, kClosedOpenLevel);
    return table;
}

// A period table of one row over the present with this collect kind.
std::string periodOf(int condition) {
    return std::string(kPeriodHeader) + "2024,1,1,2037,12,31," + std::to_string(condition) + ",1,160,161\r\n";
}
// Only a period that is over.
std::string pastPeriodOnly() { return std::string(kPeriodHeader) + "2023,1,1,2023,12,31,2,1,160,161\r\n"; }

// One report of the board: `count` blocks of this type and special.
struct Report {
    ENUM_BLOCK_TYPE type;
    ENUM_SPECIAL_BLOCK_TYPE special;
    int count;
};

class PropellerBookingTest : public velmora::test::GameFixture {
protected:
    bool bootLevel(const GameBootOptions& options) {
        if (!bootGame(options)) return false;
        runToTitleEnd();
        step(kFps * 8);
        ui()->CloseAllPopup();
        step(kFps * 2);
        return !ui()->IsOpenPopup();
    }
    static GameBootOptions optionsWith(int propellerOpenLevel, const std::string& periods = std::string()) {
        GameBootOptions options;
        options.assetOverrides[kFeatureTable] = featureTable(propellerOpenLevel);
        if (!periods.empty()) options.assetOverrides[kPeriodTable] = periods;
        return options;
    }

    static UIManager* ui() { return UIManager::GetInstance(); }
    static UserSaveData* save() { return UserSaveData::PeekInstance(); }
    static DataInfo* unlock() { return UserSaveData::PeekDataInfo(UserSaveData::OPEN_INFO); }
    static DataInfo* propeller() { return UserSaveData::PeekDataInfo(UserSaveData::PROPELLER_INFO); }
    static EventManager* events() { return EventManager::GetInstance(); }
    static int savedTotal() { return platform::store().getInt("Propeller", 0); }

    // The side features open up to 7 clears, introduced, so that a tap reveals only the propeller.
    static void introduceOthers() {
        // The task lesson, which the way home would start, is done too.
        for (DataInfo::eOpenInfo f : {DataInfo::OPEN_PIGGY_BANK, DataInfo::OPEN_BASKET, DataInfo::OPEN_BEGINNERS_PACK,
                                      DataInfo::OPEN_DAILY_ADS, DataInfo::OPEN_SPECIAL_PACK, DataInfo::OPEN_TUTO_HOME_TASK_BTN})
            unlock()->SetFinishEventInfo(f, true);
    }
    // The propeller reached after `clears` and introduced.
    static void openPropeller(int clears = kClearsOpen) {
        save()->SetGameClearCount(clears);
        introduceOthers();
        unlock()->SetFinishEventInfo(DataInfo::OPEN_PROPELLER, true);
    }
    static void report(const std::vector<Report>& reports) {
        for (const Report& r : reports) propeller()->UpdataCurrentCollectBlock(r.type, r.special, r.count);
    }

    // Opens the level-clear popup after `clearsBefore` clears and shows it to its go-home button,
    // with the queue emptied; null when it did not open.
    UISuccessPopup* showClear(int clearsBefore) {
        ui()->CloseAllPopup();
        step(kFps);
        UISuccessPopup::ClearBookedFlag();
        save()->SetGameClearCount(clearsBefore);
        auto* p = dynamic_cast<UISuccessPopup*>(ui()->OpenPopup(POPUP_SUCCESS));
        EXPECT_NE(p, nullptr);
        if (!p) return nullptr;
        step(static_cast<int>(5.5 * kFps));
        events()->PopAllEvent();
        return p;
    }
    // One won level: the tap runs and what it queued is returned (the queue is left empty).
    std::vector<Queued> clearLevel(int clearsBefore) {
        UISuccessPopup* p = showClear(clearsBefore);
        if (!p) return {};
        p->touchEvent(p->getGoHomeBtn(), platform::ui::kTouchEnded);
        return velmora::test::drainQueuedEvents();
    }
    // Like clearLevel, but the queue keeps only the propeller's flight and what ranks below it, to
    // play at home.
    bool clearLevelAndGoHome(int clearsBefore) {
        UISuccessPopup* p = showClear(clearsBefore);
        if (!p) return false;
        p->touchEvent(p->getGoHomeBtn(), platform::ui::kTouchEnded);
        while (events()->GetEventCount() > 0 && events()->GetTopEvent().nPriority > kFlightPriority)
            events()->PopEvent();
        return events()->GetEventCount() > 0 && events()->GetTopEvent().nPriority == kFlightPriority;
    }

    static std::vector<Queued> flightsIn(const std::vector<Queued>& queued) {
        std::vector<Queued> out;
        for (const Queued& q : queued) {
            if (q.priority == kFlightPriority) out.push_back(q);
        }
        return out;
    }
    static GetHomeFx* flyHome() {
        FxManager* fx = FxManager::PeekInstance();
        return fx ? dynamic_cast<GetHomeFx*>(fx->GetFx(FxManager::FX_GET_HOME)) : nullptr;
    }
    // Steps at home until the propeller's item is on overlay 3; null when it did not come.
    platform::SpriteNode* playUntilTheItemShows(int seconds) {
        for (int frame = 0; frame < kFps * seconds; ++frame) {
            step();
            GetHomeFx* fx = flyHome();
            if (platform::SpriteNode* item = fx ? fx->getHomeItem(BaseFx::GET_HOME_FX_PROPELLER_ITEM) : nullptr)
                return item;
        }
        return nullptr;
    }
    // Steps at home until the home queue is idle, closing any popup that opens on the way.
    void playHomeUntilIdle(int seconds) {
        for (int frame = 0; frame < kFps * seconds; ++frame) {
            step();
            if (ui()->IsOpenPopup() && frame % 30 == 29) ui()->ClosePopup(false);
            if (frame > kFps * 2 && events()->GetEventCount() == 0 && !events()->IsEventRunning()) return;
        }
    }
    static std::string countLabelOf(platform::Node* item) {
        for (platform::Node* child : item->children()) {
            if (auto* label = dynamic_cast<platform::TextItem*>(child)) return label->string();
        }
        return std::string();
    }
    static platform::ProgressNode* ring() {
        UIBaseBtn* gauge = ui()->FindUIBtn(UI_TYPE_PROPELLER_GAUGE);
        if (!gauge) return nullptr;
        for (platform::Node* child : gauge->children()) {
            if (auto* bar = dynamic_cast<platform::ProgressNode*>(child)) return bar;
        }
        return nullptr;
    }
};

// One clear and what it must leave.
struct BookingCase {
    const char* name;
    int propellerOpenLevel;
    std::string periods;            // empty: the shipped table
    std::vector<StoreEntry> store;  // at launch
    std::vector<Report> reports;    // sent while the propeller is introduced
    int clearsAtTap;                // the clears before the tapped level
    bool reintroduce;               // the tapped clear is the one that introduces the propeller
    // After the tap:
    bool flight;
    const char* frame;  // the item that flies home
    int total;          // the period's total, saved as "Propeller"
};

TEST_F(PropellerBookingTest, AClearAddsThePendingBlocksOfThePeriodsKindAndQueuesOneFlight) {
    const Report colour2{BLOCK_COLOR_2, SPECIAL_NONE, 7};
    const Report colour3{BLOCK_COLOR_3, SPECIAL_NONE, 5};
    const std::vector<StoreEntry> everyStage = {StoreEntry::Int("PropellerEventIndex", kSampleIndex),
                                                StoreEntry::Int("Propeller", kLastStage),
                                                StoreEntry::Int("PropellerCompleteCount", kStageCount)};
    const std::vector<BookingCase> cases = {
        {"a clear below the open level books nothing", kShippedPropellerOpenLevel, "", {}, {colour2}, 3, false, false,
         nullptr, 0},
        {"the propeller out of reach books nothing", kClosedOpenLevel, "", {}, {colour2}, kClearsOpen, false, false,
         nullptr, 0},
        {"no current period", kShippedPropellerOpenLevel, pastPeriodOnly(), {}, {colour2}, kClearsOpen, false, false,
         nullptr, 0},
        {"nothing of the period's kind removed", kShippedPropellerOpenLevel, "", {}, {colour3}, kClearsOpen, false,
         false, nullptr, 0},
        {"every stage already reached", kShippedPropellerOpenLevel, "", everyStage, {colour2}, kClearsOpen, false,
         false, nullptr, kLastStage},
        {"a colour flies the block", kShippedPropellerOpenLevel, "", {}, {colour2, colour3}, kClearsOpen, false, true,
         kBlockFrame, 7},
        {"the last colour still flies the block", kShippedPropellerOpenLevel, periodOf(6), {},
         {{BLOCK_COLOR_6, SPECIAL_NONE, 4}, {BLOCK_COLOR_6, SPECIAL_BOTTOM_HIT_1, 1}}, kClearsOpen, false, true,
         kBlockFrame, 5},
        {"clearers fly the item", kShippedPropellerOpenLevel, periodOf(7), {},
         {{BLOCK_COLOR_3, SPECIAL_ROW, 2}, {BLOCK_COLOR_1, SPECIAL_COLUMN, 1}, colour2}, kClearsOpen, false, true,
         kItemFrame, 3},
        {"bombs fly the item", kShippedPropellerOpenLevel, periodOf(8), {}, {{BLOCK_COLOR_2, SPECIAL_BOMB, 2}},
         kClearsOpen, false, true, kItemFrame, 2},
        {"colour clearers fly the item", kShippedPropellerOpenLevel, periodOf(9), {},
         {{BLOCK_COLOR_4, SPECIAL_FIVE_MATCH, 1}}, kClearsOpen, false, true, kItemFrame, 1},
        {"fish missiles fly the item", kShippedPropellerOpenLevel, periodOf(10), {},
         {{BLOCK_EMPTY, SPECIAL_FISH, 1}, {BLOCK_EMPTY, SPECIAL_FISH, 1}, {BLOCK_COLOR_5, SPECIAL_FISH, 1}},
         kClearsOpen, false, true, kItemFrame, 3},
        {"the introducing clear books its blocks", kShippedPropellerOpenLevel, "", {}, {colour2}, kClearsOpen - 1, true,
         true, kBlockFrame, 7},
    };
    for (const BookingCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameBootOptions options = optionsWith(c.propellerOpenLevel, c.periods);
        options.store = c.store;
        ASSERT_TRUE(bootLevel(options));
        // The board reports while the propeller is introduced (or, out of reach, while it is not).
        openPropeller();
        report(c.reports);
        if (c.reintroduce) unlock()->SetFinishEventInfo(DataInfo::OPEN_PROPELLER, false);

        UISuccessPopup* p = showClear(c.clearsAtTap);
        ASSERT_NE(p, nullptr);
        p->touchEvent(p->getGoHomeBtn(), platform::ui::kTouchEnded);
        if (c.reintroduce) {
            EXPECT_EQ(unlock()->CheckEventInfo(DataInfo::OPEN_PROPELLER), 2);
        }
        EXPECT_EQ(savedTotal(), c.total);
        DataInfo::tagPROPELLEREVENTPERIOD* period = propeller()->GetPropellerEventInfo();
        if (c.flight) {
            ASSERT_NE(period, nullptr);
            EXPECT_EQ(period->nHaveCount, c.total);
            EXPECT_EQ(period->nUpdataHaveCount, c.total);
        }

        // Everything but the flight is dropped, so that it plays first.
        std::vector<Queued> flights;
        while (events()->GetEventCount() > 0 && events()->GetTopEvent().nPriority > kFlightPriority)
            events()->PopEvent();
        const bool queued = events()->GetEventCount() > 0 && events()->GetTopEvent().nPriority == kFlightPriority;
        ASSERT_EQ(queued, c.flight);
        if (!c.flight) continue;
        const EventManager::tEvent top = events()->GetTopEvent();
        // The second slot, untagged, no delays, not waiting for popups.
        EXPECT_NE(top.pCallbackAction, nullptr);
        EXPECT_EQ(top.pSeqAction, nullptr);
        EXPECT_EQ(top.pCallbackAction->tag(), -1);
        EXPECT_FLOAT_EQ(top.fDelayBefore, 0.f);
        EXPECT_FLOAT_EQ(top.fDelayAfter, 0.f);
        EXPECT_FALSE(top.bWaitPopup);
        EXPECT_EQ(top.strName, "");
        // At home the flight shows the item of the kind with the count the clear added.
        platform::SpriteNode* item = playUntilTheItemShows(10);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->frameName(), c.frame);
        EXPECT_EQ(countLabelOf(item), "+" + std::to_string(c.total));
    }
}

TEST_F(PropellerBookingTest, TheIntroducingClearQueuesTheRevealBeforeTheFlight) {
    ASSERT_TRUE(bootLevel(optionsWith(kShippedPropellerOpenLevel)));
    openPropeller();
    report({{BLOCK_COLOR_2, SPECIAL_NONE, 3}});
    unlock()->SetFinishEventInfo(DataInfo::OPEN_PROPELLER, false);
    const std::vector<Queued> queued = clearLevel(kClearsOpen - 1);
    // Popup 28's introduction, the button's first flight, then the collectible.
    std::vector<int> order;
    for (const Queued& q : queued) {
        if (q.priority <= kGuidePopupPriority && q.priority >= kFlightPriority) order.push_back(q.priority);
    }
    EXPECT_EQ(order, (std::vector<int>{kGuidePopupPriority, kGuidePopupPriority - 1, kFlightPriority}));
    EXPECT_EQ(savedTotal(), 3);
}

TEST_F(PropellerBookingTest, ALostLevelsBlocksJoinTheNextClearAndTheTotalSurvivesARestart) {
    ASSERT_TRUE(bootLevel(optionsWith(kShippedPropellerOpenLevel)));
    openPropeller();
    // A lost level: the fail popup shows and closes; its blocks stay pending, nothing is booked.
    report({{BLOCK_COLOR_2, SPECIAL_NONE, 3}});
    ASSERT_NE(ui()->OpenPopup(POPUP_FAIL), nullptr);
    step(kFps * 2);
    ui()->CloseAllPopup();
    step(kFps * 2);
    EXPECT_EQ(savedTotal(), 0);
    // The next level is won with four more.
    report({{BLOCK_COLOR_2, SPECIAL_NONE, 4}});
    ASSERT_EQ(flightsIn(clearLevel(kClearsOpen)).size(), 1u);
    EXPECT_EQ(savedTotal(), 7);
    ASSERT_NE(propeller()->GetPropellerEventInfo(), nullptr);
    EXPECT_EQ(propeller()->GetPropellerEventInfo()->nUpdataHaveCount, 7);
    // A later clear adds its own count to the total; the pending count was emptied.
    report({{BLOCK_COLOR_2, SPECIAL_NONE, 5}});
    ASSERT_EQ(flightsIn(clearLevel(kClearsOpen + 1)).size(), 1u);
    EXPECT_EQ(savedTotal(), 12);
    EXPECT_EQ(propeller()->GetPropellerEventInfo()->nUpdataHaveCount, 5);
    EXPECT_EQ(platform::store().getInt("PropellerEventIndex", 0), kSampleIndex);

    ASSERT_TRUE(restartGame());
    runToTitleEnd();
    EXPECT_EQ(savedTotal(), 12);
    EXPECT_EQ(platform::store().getInt("PropellerEventIndex", 0), kSampleIndex);
    DataInfo::tagPROPELLEREVENTPERIOD* period = propeller()->GetCurrentPropellerEventPeriod();
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->nHaveCount, 12);
    EXPECT_EQ(period->nCompleteCount, 0);
}

TEST_F(PropellerBookingTest, AtHomeTheFlightFillsTheRingAndAReachedStageOpensThePopupWithItsReward) {
    ASSERT_TRUE(bootLevel(optionsWith(kShippedPropellerOpenLevel)));
    openPropeller();
    ASSERT_NE(ring(), nullptr);
    // 7 of the first stage's 20.
    report({{BLOCK_COLOR_2, SPECIAL_NONE, 7}});
    ASSERT_TRUE(clearLevelAndGoHome(kClearsOpen));
    playHomeUntilIdle(20);
    EXPECT_FLOAT_EQ(ring()->percentage(), 35.f);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_PROPELLER));
    // The whole addition was shown.
    ASSERT_NE(propeller()->GetPropellerEventInfo(), nullptr);
    EXPECT_EQ(propeller()->GetPropellerEventInfo()->nUpdataHaveCount, 0);

    // 15 more pass the first stage (20): the ring fills to the end and popup 28 opens to hand out
    // the reward.
    ui()->CloseAllPopup();
    step(kFps);
    report({{BLOCK_COLOR_2, SPECIAL_NONE, 15}});
    ASSERT_TRUE(clearLevelAndGoHome(kClearsOpen + 1));
    EXPECT_EQ(savedTotal(), 22);
    bool opened = false;
    for (int frame = 0; frame < kFps * 20 && !opened; ++frame) {
        step();
        opened = ui()->IsOpenPopup(POPUP_PROPELLER);
        if (!opened && ui()->IsOpenPopup() && frame % 30 == 29) ui()->ClosePopup(false);
    }
    ASSERT_TRUE(opened);
    auto* popup = dynamic_cast<UIPropellerPopup*>(ui()->FindPopup(POPUP_PROPELLER));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->getisReward());
}

}  // namespace
