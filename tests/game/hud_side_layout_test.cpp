// The side columns' relayout on the running game's HUD: which plates take a slot for each table
// of feature states, the plates hidden before their visibility test (beginner pack not running,
// daily ads used up, special pack bought), the special pack's slot kept while hidden, the ceiling
// plate's rule, the log lines (the propeller plate named by its HUD id), and MovetoDestBtn's
// 0.25 s back-out move of the side group.
//
// Each case starts at home-free rest on level 1 of a first launch; feature states are set through
// the clear count and the unlock topic's finished flags, and the relayout is called directly.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/clock.h"
#include "platform/kvstore.h"
#include "platform/log.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace {

using platform::Vec2;

constexpr float kH = 720.f;
constexpr int kFps = 60;
// A y no relayout writes: a plate that keeps it took no slot.
constexpr float kUntouchedY = -1234.f;

struct Column {
    DataInfo::eOpenInfo feature;
    eUI_TYPE plate;
};
const Column kLeft[] = {
    {DataInfo::OPEN_DAILY_ADS, UI_TYPE_DAILY_ADS_BTN},
    {DataInfo::OPEN_SPECIAL_PACK, UI_TYPE_SPECIAL_PACK_BTN},
    {DataInfo::OPEN_PIGGY_BANK, UI_TYPE_PIGGY_BANK_BTN},
    {DataInfo::OPEN_BASKET, UI_TYPE_SPECIAL_BASKET_BTN},
};
const Column kRight[] = {
    {DataInfo::OPEN_BEGINNERS_PACK, UI_TYPE_BEGINNER_PACK_BTN},
    {DataInfo::OPEN_MAGIC_PASS, UI_TYPE_MAGIC_PASS_BTN},
    {DataInfo::OPEN_PROPELLER, UI_TYPE_PROPELLER_BTN},
};

class SideLayoutTest : public velmora::test::GameFixture {
protected:
    void SetUp() override { bootHome(velmora::test::GameBootOptions()); }

    void bootHome(const velmora::test::GameBootOptions& options) {
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
        step(kFps * 8);
        ui()->CloseAllPopup();
        step(kFps * 2);
        ASSERT_NE(hud(), nullptr);
        // Every side feature reached (the highest open level is 35), none introduced yet.
        UserSaveData::PeekInstance()->SetGameClearCount(40);
        for (const Column& c : kLeft) unlock()->SetFinishEventInfo(c.feature, false);
        for (const Column& c : kRight) unlock()->SetFinishEventInfo(c.feature, false);
        // The beginner pack's offer runs unless a case says otherwise.
        beginner()->SetBeginnersPackCondition(DataInfo::BEGINNERS_PACK_FIRST_OPEN);
    }

    static UIManager* ui() { return UIManager::GetInstance(); }
    static MainHud* hud() { return ui()->getMainHud(); }
    static DataInfo* unlock() { return UserSaveData::PeekDataInfo(UserSaveData::OPEN_INFO); }
    static DataInfo* beginner() { return UserSaveData::PeekDataInfo(UserSaveData::BEGINNERS_PACK); }
    static UIBaseBtn* plate(eUI_TYPE id) { return hud()->FindUIBtn(id); }

    // Marks every plate of the column untouched and sets its visibility.
    static void prepare(const Column* column, std::size_t n, const std::vector<bool>& visible) {
        for (std::size_t i = 0; i < n; ++i) {
            UIBaseBtn* p = plate(column[i].plate);
            ASSERT_NE(p, nullptr);
            p->setSrcPosition(Vec2(p->getSrcPosition().x, kUntouchedY));
            p->setDestPosition(Vec2(p->getDestPosition().x, kUntouchedY));
            p->setVisible(visible[i]);
        }
    }
    // The slot offset a plate took (its y read back as H - h / 2 - d), or 0 when untouched.
    static float slotOf(eUI_TYPE id) {
        UIBaseBtn* p = plate(id);
        const float y = p->getDestPosition().y;
        EXPECT_FLOAT_EQ(p->getSrcPosition().y, y) << "source and destination y differ for plate " << id;
        if (y == kUntouchedY) return 0.f;
        return kH - p->contentSize().height / 2.f - y;
    }
    static std::vector<std::string> linesSince(std::size_t mark, const std::string& prefix) {
        std::vector<std::string> out;
        const auto& journal = platform::logging::journal();
        for (std::size_t i = mark; i < journal.size(); ++i) {
            if (journal[i].text.compare(0, prefix.size(), prefix) == 0) out.push_back(journal[i].text);
        }
        return out;
    }
    static std::size_t journalMark() { return platform::logging::journal().size(); }
};

// One case: the introduced flags and the visibility of the column's plates, then the slot each
// plate must end with (0: none) and whether it must end visible.
struct ColumnCase {
    const char* name;
    std::vector<bool> introduced;
    std::vector<bool> visible;
    std::vector<float> slots;
    std::vector<bool> visibleAfter;
};

TEST_F(SideLayoutTest, RightColumnPacksTheOpenVisiblePlatesFromTheTop) {
    const std::vector<ColumnCase> cases = {
        {"only the propeller", {false, false, true}, {true, true, true}, {0, 0, 90}, {true, true, true}},
        {"all three", {true, true, true}, {true, true, true}, {90, 200, 310}, {true, true, true}},
        {"pass plate hidden", {true, true, true}, {true, false, true}, {90, 0, 200}, {true, false, true}},
        {"none introduced", {false, false, false}, {true, true, true}, {0, 0, 0}, {true, true, true}},
        {"hidden plates only", {true, true, true}, {false, false, false}, {0, 0, 0}, {false, false, false}},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < 3; ++i) unlock()->SetFinishEventInfo(kRight[i].feature, c.introduced[i]);
        prepare(kRight, 3, c.visible);
        hud()->UpdateRightBtn();
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(slotOf(kRight[i].plate), c.slots[i]) << "plate " << kRight[i].plate;
            EXPECT_EQ(plate(kRight[i].plate)->isVisible(), c.visibleAfter[i]) << "plate " << kRight[i].plate;
        }
    }
}

TEST_F(SideLayoutTest, BeginnerPackWithoutARunningOfferIsHiddenAndTakesNoSlot) {
    for (const Column& c : kRight) unlock()->SetFinishEventInfo(c.feature, true);
    const std::map<DataInfo::eBeginnersPackCondition, bool> running = {
        {DataInfo::BEGINNERS_PACK_INIT, true},       {DataInfo::BEGINNERS_PACK_NONE, false},
        {DataInfo::BEGINNERS_PACK_FIRST_OPEN, true}, {DataInfo::BEGINNERS_PACK_WAIT_REOPEN, false},
        {DataInfo::BEGINNERS_PACK_SECOND_OPEN, true}, {DataInfo::BEGINNERS_PACK_END, false},
    };
    for (const auto& [condition, runs] : running) {
        SCOPED_TRACE(condition);
        beginner()->SetBeginnersPackCondition(condition);
        prepare(kRight, 3, {true, true, true});
        hud()->UpdateRightBtn();
        EXPECT_EQ(plate(UI_TYPE_BEGINNER_PACK_BTN)->isVisible(), runs);
        EXPECT_FLOAT_EQ(slotOf(UI_TYPE_BEGINNER_PACK_BTN), runs ? 90.f : 0.f);
        EXPECT_FLOAT_EQ(slotOf(UI_TYPE_MAGIC_PASS_BTN), runs ? 200.f : 90.f);
        EXPECT_FLOAT_EQ(slotOf(UI_TYPE_PROPELLER_BTN), runs ? 310.f : 200.f);
    }
    // A beginner pack not yet introduced is not hidden by its offer state.
    unlock()->SetFinishEventInfo(DataInfo::OPEN_BEGINNERS_PACK, false);
    beginner()->SetBeginnersPackCondition(DataInfo::BEGINNERS_PACK_END);
    prepare(kRight, 3, {true, true, true});
    hud()->UpdateRightBtn();
    EXPECT_TRUE(plate(UI_TYPE_BEGINNER_PACK_BTN)->isVisible());
}

TEST_F(SideLayoutTest, LeftColumnHidesUsedUpAdsAndABoughtPackAndKeepsAHiddenPacksSlot) {
    const std::vector<ColumnCase> cases = {
        {"all four", {true, true, true, true}, {true, true, true, true}, {90, 200, 310, 420},
         {true, true, true, true}},
        {"only the basket", {false, false, false, true}, {true, true, true, true}, {0, 0, 0, 90},
         {true, true, true, true}},
        // Hidden by other code, the special pack still takes its slot and leaves a gap.
        {"special pack hidden", {true, true, true, true}, {true, false, true, true}, {90, 200, 310, 420},
         {true, false, true, true}},
        {"piggy bank hidden", {true, true, true, true}, {true, true, false, true}, {90, 200, 0, 310},
         {true, true, false, true}},
        {"daily ads hidden", {true, true, true, true}, {false, true, true, true}, {0, 90, 200, 310},
         {false, true, true, true}},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < 4; ++i) unlock()->SetFinishEventInfo(kLeft[i].feature, c.introduced[i]);
        prepare(kLeft, 4, c.visible);
        hud()->UpdateLeftBtn();
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(slotOf(kLeft[i].plate), c.slots[i]) << "plate " << kLeft[i].plate;
            EXPECT_EQ(plate(kLeft[i].plate)->isVisible(), c.visibleAfter[i]) << "plate " << kLeft[i].plate;
        }
    }

    // A bought special pack is hidden and takes no slot.
    DataInfo* pack = UserSaveData::PeekDataInfo(UserSaveData::SPECIAL_PACK_INFO);
    pack->SetSpecialPackCondition(DataInfo::SPECIAL_PACK_BOUGHT);
    for (const Column& c : kLeft) unlock()->SetFinishEventInfo(c.feature, true);
    prepare(kLeft, 4, {true, true, true, true});
    hud()->UpdateLeftBtn();
    EXPECT_FALSE(plate(UI_TYPE_SPECIAL_PACK_BTN)->isVisible());
    EXPECT_FLOAT_EQ(slotOf(UI_TYPE_SPECIAL_PACK_BTN), 0.f);
    EXPECT_FLOAT_EQ(slotOf(UI_TYPE_PIGGY_BANK_BTN), 200.f);
    EXPECT_FLOAT_EQ(slotOf(UI_TYPE_SPECIAL_BASKET_BTN), 310.f);
    // The bought flag is saved.
    EXPECT_EQ(platform::store().getInt("SpecialPackCondition", 0), 1);
}

TEST_F(SideLayoutTest, DailyAdsWithNoVideoLeftTodayIsHiddenAndTheSpecialPackTakesSlotOne) {
    for (const Column& c : kLeft) unlock()->SetFinishEventInfo(c.feature, true);
    DataInfo* ads = UserSaveData::PeekDataInfo(UserSaveData::ADS_EVENT_INFO);
    ads->SetAdsCount(2);
    step(1);
    ASSERT_EQ(ads->VerifyAdsEventCondition(), 1);
    prepare(kLeft, 4, {true, true, true, true});
    hud()->UpdateLeftBtn();
    EXPECT_TRUE(plate(UI_TYPE_DAILY_ADS_BTN)->isVisible());
    EXPECT_FLOAT_EQ(slotOf(UI_TYPE_DAILY_ADS_BTN), 90.f);

    ads->AddAdsCount(1);
    step(1);
    ASSERT_EQ(ads->VerifyAdsEventCondition(), 2);
    prepare(kLeft, 4, {true, true, true, true});
    hud()->UpdateLeftBtn();
    EXPECT_FALSE(plate(UI_TYPE_DAILY_ADS_BTN)->isVisible());
    EXPECT_FLOAT_EQ(slotOf(UI_TYPE_DAILY_ADS_BTN), 0.f);
    EXPECT_FLOAT_EQ(slotOf(UI_TYPE_SPECIAL_PACK_BTN), 90.f);
    EXPECT_FLOAT_EQ(slotOf(UI_TYPE_PIGGY_BANK_BTN), 200.f);
    EXPECT_FLOAT_EQ(slotOf(UI_TYPE_SPECIAL_BASKET_BTN), 310.f);
    EXPECT_EQ(platform::store().getInt("AdsWatchCount", 0), 3);

    // The next local day gives three videos again.
    platform::clock::advanceMicros(86400LL * 1000000);
    step(1);
    EXPECT_EQ(ads->GetAdsCount(), 0);
    EXPECT_EQ(ads->VerifyAdsEventCondition(), 1);
    EXPECT_EQ(platform::store().getInt("AdsWatchCount", -1), 0);
}

TEST_F(SideLayoutTest, ARelayoutNeverShowsAPlateAndRepeatsTheSameSlots) {
    for (const Column& c : kLeft) unlock()->SetFinishEventInfo(c.feature, true);
    prepare(kLeft, 4, {false, false, false, false});
    hud()->UpdateLeftBtn();
    hud()->UpdateLeftBtn();
    for (const Column& c : kLeft) EXPECT_FALSE(plate(c.plate)->isVisible());
    // Only the special pack, whose slot does not depend on its visibility, moved.
    EXPECT_FLOAT_EQ(slotOf(UI_TYPE_SPECIAL_PACK_BTN), 90.f);
    EXPECT_FLOAT_EQ(slotOf(UI_TYPE_DAILY_ADS_BTN), 0.f);
    // x is kept.
    UIBaseBtn* p = plate(UI_TYPE_SPECIAL_PACK_BTN);
    const float srcX = p->getSrcPosition().x, destX = p->getDestPosition().x;
    hud()->UpdateLeftBtn();
    EXPECT_FLOAT_EQ(p->getSrcPosition().x, srcX);
    EXPECT_FLOAT_EQ(p->getDestPosition().x, destX);
    EXPECT_LT(srcX, destX) << "a left plate hides beyond the left edge";
}

TEST_F(SideLayoutTest, CeilingPlateTakesASlotOnlyInTheLastRoomWithItsTasksDone) {
    UIBaseBtn* ceiling = plate(UI_TYPE_CEILING_SYSTEM_BTN);
    if (!ceiling) GTEST_SKIP() << "no ceiling plate registered";
    DataInfo* tasks = UserSaveData::PeekDataInfo(UserSaveData::TASK_INFO);
    const bool qualifies = tasks->GetLastTaskLevel() == 7 && tasks->IsClearTask(tasks->GetCurrentTaskLevel());
    ceiling->setVisible(true);
    ceiling->setDestPosition(Vec2(ceiling->getDestPosition().x, kUntouchedY));
    ceiling->setSrcPosition(Vec2(ceiling->getSrcPosition().x, kUntouchedY));
    hud()->UpdateRightBtn();
    // A new game is in room 1: the plate keeps its positions.
    EXPECT_FALSE(qualifies);
    EXPECT_FLOAT_EQ(ceiling->getDestPosition().y, kUntouchedY);
}

TEST_F(SideLayoutTest, LogLinesNameThePropellerPlateByItsHudId) {
    struct LogCase {
        bool introduced;
        bool visible;
        std::vector<std::string> lines;
    };
    const std::vector<LogCase> cases = {
        {true, true,
         {"[Propeller Log] UpdateRightBtn, Start", "[Propeller Log] UpdateRightBtn, IsPropellerOpen?: 2",
          "[Propeller Log] UpdateRightBtn, ProPellerBtnAdress: 23",
          "[Propeller Log] UpdateRightBtn, ProPellerBtn IsVisible: 1"}},
        {true, false,
         {"[Propeller Log] UpdateRightBtn, Start", "[Propeller Log] UpdateRightBtn, IsPropellerOpen?: 2",
          "[Propeller Log] UpdateRightBtn, ProPellerBtnAdress: 23",
          "[Propeller Log] UpdateRightBtn, ProPellerBtn IsVisible: 0"}},
        {false, true, {"[Propeller Log] UpdateRightBtn, Start", "[Propeller Log] UpdateRightBtn, IsPropellerOpen?: 1"}},
    };
    for (const LogCase& c : cases) {
        unlock()->SetFinishEventInfo(DataInfo::OPEN_PROPELLER, c.introduced);
        plate(UI_TYPE_PROPELLER_BTN)->setVisible(c.visible);
        const std::size_t mark = journalMark();
        hud()->UpdateRightBtn();
        EXPECT_EQ(linesSince(mark, "[Propeller Log]"), c.lines);
    }
    const std::size_t mark = journalMark();
    hud()->UpdateLeftBtn();
    EXPECT_EQ(linesSince(mark, "[Propeller Log]"), std::vector<std::string>{"[Propeller Log] Seq UpdateLeftBtn Start"});
}

TEST_F(SideLayoutTest, MovetoDestBtnMovesTheSideGroupToItsDestinationsInAQuarterSecond) {
    for (const Column& c : kRight) unlock()->SetFinishEventInfo(c.feature, true);
    prepare(kRight, 3, {true, true, true});
    UIBaseBtn* p = plate(UI_TYPE_PROPELLER_BTN);
    p->setPosition(Vec2(p->getDestPosition().x, 100.f));
    hud()->UpdateRightBtn();
    const Vec2 dest = p->getDestPosition();
    const std::size_t mark = journalMark();
    const int movesBefore = p->getMovetoDestCount();
    hud()->MovetoDestBtn();
    EXPECT_EQ(linesSince(mark, "[Propeller Log] MovetoDestBtn Start").size(), 1u);
    EXPECT_EQ(p->getMovetoDestCount(), movesBefore + 1);
    // Back-out overshoots its end before settling: past the destination a little before 0.25 s.
    step(10);  // about 0.17 s
    const float y = p->position().y;
    EXPECT_GT(std::fabs(y - 100.f), 0.f);
    step(6);  // past 0.25 s
    EXPECT_NEAR(p->position().y, dest.y, 0.01f);
    EXPECT_NEAR(p->position().x, dest.x, 0.01f);
}

// What the side widgets read of the event topics while no event period, season or offer runs.
TEST_F(SideLayoutTest, EventTopicsAnswerTheirIdleForms) {
    // The shipped propeller period runs over the present: only a period that is over leaves the
    // propeller idle.
    velmora::test::GameBootOptions options;
    options.assetOverrides["data/propeller/propeller_period.csv"] =
        "start_year,start_month,start_day,end_year,end_month,end_day,condition,index,popupTitle,popupText\r\n"
        "2023,1,1,2023,12,31,2,1,160,161\r\n";
    bootHome(options);
    DataInfo* propeller = UserSaveData::PeekDataInfo(UserSaveData::PROPELLER_INFO);
    DataInfo* pass = UserSaveData::PeekDataInfo(UserSaveData::MAGIC_PASS_INFO);
    DataInfo* bank = UserSaveData::PeekDataInfo(UserSaveData::PIGGY_BANK_INFO);
    EXPECT_TRUE(propeller->PropellerEventAllClear());
    EXPECT_EQ(propeller->GetPropellerEventInfo(), nullptr);
    EXPECT_EQ(propeller->GetStringPropellerEventLeftTimerShort(), "00:00");
    EXPECT_EQ(pass->GetStringMagicPassLeftTimerShort(), "00:00");
    EXPECT_EQ(pass->fnCurrentMagicPassInfo(), nullptr);

    // The beginner pack's short timer: "00:00" unless an offer runs.
    for (DataInfo::eBeginnersPackCondition c : {DataInfo::BEGINNERS_PACK_INIT, DataInfo::BEGINNERS_PACK_NONE,
                                                DataInfo::BEGINNERS_PACK_WAIT_REOPEN, DataInfo::BEGINNERS_PACK_END}) {
        beginner()->SetBeginnersPackCondition(c);
        EXPECT_EQ(beginner()->GetStringBeginnersPackRemainTimerShort(), "00:00") << c;
    }
    beginner()->SetBeginnersPackCondition(DataInfo::BEGINNERS_PACK_FIRST_OPEN);
    beginner()->SetBeginnersPackRemainTime(259200);
    DataInfo* language = UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
    const std::string threeDays = beginner()->GetStringBeginnersPackRemainTimerShort();
    EXPECT_NE(threeDays, "00:00");
    EXPECT_FALSE(threeDays.empty());
    EXPECT_NE(threeDays.find('3'), std::string::npos) << threeDays << " from " << language->FindLanguageByIndex(121);
    EXPECT_EQ(platform::store().getInt("BeginnersPackCondition", -1), 2);

    // The bank's coin text keeps its last value while a home event runs.
    bank->SetPiggyBankCoin(120);
    EXPECT_EQ(bank->GetStringPiggyBankCoin(), "120");
    EventManager::tEvent hold;
    hold.bHold = true;
    hold.pCallbackAction = platform::act::call([] {});
    EventManager::GetInstance()->AddEvent(hold);
    step(2);
    ASSERT_TRUE(EventManager::GetInstance()->IsEventRunning());
    bank->AddPiggyBankCoin(30);
    EXPECT_EQ(bank->GetPiggyBankCoin(), 150);
    EXPECT_EQ(bank->GetStringPiggyBankCoin(), "120");
    EXPECT_EQ(platform::store().getInt("PiggyBankCoin", 0), 150);
}

}  // namespace
